// The toolkit's own window, once per test process, for the tests that need
// its GL context or its window procedure.
#pragma once

namespace tvx_test {

// Creates the toolkit window on the first call, windowed, with the standard
// arrow cursor and application icon, and leaves its context current. The
// window class registers once per process, so later calls create nothing and
// their arguments are not looked at. True while a GL context is current.
bool open_toolkit_window(const char* title, int width, int height);

}  // namespace tvx_test
