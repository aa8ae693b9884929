# Read by cpack before it packages (CPACK_PROJECT_CONFIG_FILE). Debian keeps
# packaged files in /usr: a build configured for another prefix (the default
# /usr/local among them) would give packages whose files are in the wrong
# place, and whose libraries miss the multiarch directory.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_PACKAGING_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "Debian packages need a build configured with -DCMAKE_INSTALL_PREFIX=/usr "
                      "(cmake --preset package), not ${CPACK_PACKAGING_INSTALL_PREFIX}")
endif()
