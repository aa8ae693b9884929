#!/usr/bin/env bash
# Builds the demo (preset demo, in build-demo/, which no other script
# configures) and runs it from build-demo/bin, where its images lie.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

ensure_packages $RUNTIME_PACKAGES
build_preset demo
cd build-demo/bin
exec ./rayheight "$@"
