// Files a test's program opened, by path. A test binary that links
// tvx_file_opens with -Wl,--wrap=open routes every open(2) made by the code
// it links (ours, not the C library's own) through a counter.
#pragma once

#include <map>
#include <string>

namespace tvx_test {

std::map<std::string, int>& file_opens();

}  // namespace tvx_test
