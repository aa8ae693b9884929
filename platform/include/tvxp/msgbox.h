// Modal message boxes.
#pragma once

#include <tvxp/types.h>

namespace tvxp {

// When set, every message box is handed to the hook instead of being shown:
// it sees the text and caption (as given, Windows-1252) and the style, and its
// result is the box's answer. Tests set it so that no box ever waits.
using MessageBoxHook = int (*)(const char* text, const char* caption, UINT style);
extern MessageBoxHook message_box_hook;

// When set (and no hook is), every box is written to standard error as it is
// when no box can be shown, and answers 0 without waiting: for runs with
// nobody at the screen. Default false.
extern bool message_boxes_to_stderr;

// Shows a modal box and returns the button pressed (IDOK, IDYES, IDNO). When no
// box can be shown (no display) it returns 0 and writes the caption and text,
// in UTF-8, to standard error. While it is up the box takes the keyboard, so
// keys meant for the program's window answer the box instead: Enter or Space
// press the focused button, Y and N answer a Yes/No box, Escape answers an OK
// box (a Yes/No box has no Cancel), Tab and the arrows move the focus. Keys
// already held when it appears count only from their next press.
int message_box(HWND owner, const char* text, const char* caption, UINT style);

}  // namespace tvxp
