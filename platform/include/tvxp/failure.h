// Why a call of the layer failed.
#pragma once

namespace tvxp {

// One line of English, without a newline, naming what the layer's most recent
// failed call could not do: the X display that could not be opened, the
// missing GLX extension, the pixel format that was asked for and found
// nowhere, the GL context that could not be made, the cursor file that could
// not be read. "" before any failure. A call that succeeds leaves it as it
// was, so read it right after the call that failed.
const char* failure_cause();

}  // namespace tvxp
