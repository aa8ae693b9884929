/*
 * Creates the toolkit's GL window once per test process and reports whether a GL context is
 * current, so tests can share one window.
 */
#include "toolkit_window.h"

#include <tarvex/window.h>
#include <tvxp/gl.h>

namespace tvx_test {

bool open_toolkit_window(const char* title, int width, int height) {
  // Set before creation, so a second call never creates again, even if the first creation failed.
  static bool created = false;
  if (!created) {
    created = true;
    Tarvex::OGLWINDOWSETTING(Tarvex::ARROW, "", Tarvex::GENERIC, "");
    Tarvex::CREATEOGLWINDOW(title, width, height, 32, false);
  }
  // Checked on every call, so a later call reports a context lost since creation.
  return tvxp::gl_get_current_context() != 0;
}

}  // namespace tvx_test
