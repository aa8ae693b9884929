// Status-bar texts, and the switch that sends message boxes to standard
// error for runs with nobody to answer them.
#include <tarvex/window.h>

#include <tvxp/msgbox.h>

namespace Tarvex {

// The platform's own switch under the toolkit's name, so that it covers every
// box of the process, the program's own included.
bool& BOXESTOSTDERR = tvxp::message_boxes_to_stderr;

bool SETSTATUSTEXT(int32_t PART, const char* TEXT) {
  if (HSTATUS == 0 || PART < 0 || PART > 255) return false;
  return tvxp::send_message(HSTATUS, tvxp::SB_SETTEXTA, static_cast<WPARAM>(PART),
                            reinterpret_cast<LPARAM>(TEXT ? TEXT : "")) != 0;
}

}  // namespace Tarvex
