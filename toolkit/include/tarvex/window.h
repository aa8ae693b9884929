/// @file
/// @brief The toolkit's one top-level window with its GL context.
///
/// Order of use: OGLWINDOWSETTING, then CREATEOGLWINDOW (after which GL calls
/// may be made), the frame loop, then DELETEOGLWINDOW:
///
///     while (ACTIVE) {
///       SETGLMSG();             // one message at most (input.h)
///       if (!ACTIVE) break;     // the close box has destroyed the window
///       ...draw...
///       tvxp::swap_buffers(DCWINDOW);
///     }
///
/// Test ACTIVE right after the pump: after the close box the window is gone,
/// and a frame drawn into it can hold up the end. Everything runs on the
/// thread that created the window.
///
/// Losing the X server at any time ends the program at once with exit status
/// 1 and "The connection to the X server was lost." on standard error; no
/// static destructors run then.
///
/// Texts handed to the toolkit (titles, status-bar texts, box messages) are
/// Windows-1252, one byte per character.
#pragma once

#include <cstdint>

#include <tvxp/gl.h>
#include <tvxp/types.h>
#include <tvxp/window.h>

namespace Tarvex {

using tvxp::HDC;
using tvxp::HGLRC;
using tvxp::HWND;
using tvxp::LPARAM;
using tvxp::LRESULT;
using tvxp::UINT;
using tvxp::WPARAM;

/// A file name or status text buffer: 260 characters and the terminating NUL.
using TFILENAME = char[261];

/// @name Set by you: the window's options
/// Globals the caller writes, each before the call that reads it.
/// @{

/// Extra pixel-format flags (`tvxp::PFD_*`) OR-ed into the request.
/// Set before CREATEOGLWINDOW; default 0; read by PIXELFORMATREQUEST.
extern uint32_t PIXEL_FORMAT_FLAGS;
/// Switches the menu hooks on: CREATEMENUBAR at creation, CREATEMOUSEMENU and
/// GETINPUTCOMMAND in the window procedure. Default false. Read by
/// CREATEOGLWINDOW and then by every context-menu and command message, so it
/// may be changed at any time. The name is historical: the toolkit makes no
/// menu bar, and without it image-button clicks reach no hook either.
extern bool SHOWMENUBAR;
/// Called once by CREATEOGLWINDOW right after the window is created (even when
/// creation failed, before the failure is reported) when SHOWMENUBAR is true.
/// Default none. Set before CREATEOGLWINDOW.
extern void (*CREATEMENUBAR)();
/// Called by the window procedure on a context-menu request (right-button
/// release or the Menu key in the window) when SHOWMENUBAR is true. Default none.
extern void (*CREATEMOUSEMENU)();
/// Receives every `WM_COMMAND` the window gets (an image button's click: WPARAM_
/// = the button's child id, LPARAM_ = 0) when SHOWMENUBAR is true; its result
/// is ignored. Default none.
extern int32_t (*GETINPUTCOMMAND)(HWND WND, UINT MSG, WPARAM WPARAM_, LPARAM LPARAM_);
/// Give the window a status bar: a 22-pixel strip over the bottom of the
/// client area (drawn over the picture: the GL viewport is not shortened).
/// Default false. Set before CREATEOGLWINDOW.
extern bool SHOWSTATUSBAR;
/// Right edge of each status-bar part, in client x pixels, indices
/// 1..MAXSTATUSITEM (1-based, unlike SETSTATUSTEXT's 0-based parts); -1 makes a
/// part reach the right end. Default all 0. Set before CREATEOGLWINDOW: the
/// edges are copied when the bar is made.
extern int32_t STATUSITEM[21];
/// Number of status-bar parts in use, 0..20. Default 0 (one part over the
/// whole bar). Set before CREATEOGLWINDOW.
extern int32_t MAXSTATUSITEM;
/// Send every message box to standard error instead of the screen, for
/// headless runs: each box is written as "CAPTION: TEXT" (in UTF-8) and
/// answers 0, the answer of a box that could not be shown, without waiting.
/// THROWERROR still ends the program with status 1; the demo's full-screen
/// question, answered 0, gives full screen. Default false; may be set at any
/// time and covers every box of the process, the program's own through
/// `tvxp::message_box` included. It is the platform's
/// `tvxp::message_boxes_to_stderr` under the toolkit's name. A hook set in
/// `tvxp::message_box_hook` (as tests do) takes precedence over it.
extern bool& BOXESTOSTDERR;
/// @}

/// @name Read by you: the window and its state
/// Globals the toolkit writes and the caller reads. Do not write them.
/// @{

/// The toolkit's main window; 0 until CREATEOGLWINDOW, and it keeps its value
/// after DELETEOGLWINDOW.
extern HWND HWINDOW;
/// The window's drawing surface, set by CREATEOGLWINDOW (WINDOWINIT): present
/// each frame with `tvxp::swap_buffers(DCWINDOW)`. 0 before.
extern HDC DCWINDOW;
/// The GL context, current on DCWINDOW from CREATEOGLWINDOW on. 0 before.
extern HGLRC RCWINDOW;
/// Window width in pixels, set by CREATEOGLWINDOW: windowed, the width asked
/// for, which is the drawing area's (the window manager puts its frame
/// around it); full screen, the primary monitor's. When the drawing area
/// changes size (a window manager that resizes the window or makes it full
/// screen, a new screen size) the window procedure sets it to the new width.
/// Read by OPENGL_INIT and OPENGL_I2D for the viewport, and by free mouse look
/// for the centre. Default 0.
extern int32_t WIDTH;
/// Window height in pixels, as WIDTH. Default 0.
extern int32_t HEIGHT;
/// The colour depth asked for by CREATEOGLWINDOW, also used for the alpha,
/// accumulation, depth, stencil and auxiliary counts of the request. Default 0.
extern int32_t BITS;
/// Whether CREATEOGLWINDOW was asked for full screen. Default false.
extern bool FULLSCREEN;
/// True from the window's creation until its destroy handling (Escape, the
/// close box, Alt+F4, or DELETEOGLWINDOW); run the frame loop while it is true.
/// Default false.
extern bool ACTIVE;
/// The status bar, 0 when there is none (SHOWSTATUSBAR false, or its creation
/// failed). Set by CREATEOGLWINDOW.
extern HWND HSTATUS;
/// The cursor code (ARROW ... HELP, FILECURSOR) stored by OGLWINDOWSETTING;
/// read by WINDOWREGISTER. Default 0 (no cursor). The name is historical: it
/// is a stored value, not a procedure.
extern int32_t SETTYPECURSOR;
/// The icon code (GENERIC, FILEICON) stored by OGLWINDOWSETTING; read by
/// WINDOWREGISTER. Default 0 (no icon). The name is historical, as
/// SETTYPECURSOR's.
extern int32_t SETTYPEICON;
/// The cursor file for FILECURSOR, stored by OGLWINDOWSETTING. The caller's
/// pointer is kept, not a copy: it must stay valid until CREATEOGLWINDOW has run.
extern const char* CURSORFILE;
/// The icon file for FILEICON (read through the cursor-file loader), stored
/// by OGLWINDOWSETTING; the pointer is kept, as CURSORFILE's.
extern const char* ICONFILE;
/// The toolkit's version.
inline constexpr const char TVXVERSION[] = "1.0";
/// @}

/// @name Internal: the window's bookkeeping
/// State the toolkit keeps for itself. Internal: do not write.
/// @{

/// The status window as CREATESTATUSBAR made it (HSTATUS's value once
/// CREATEOGLWINDOW has stored it). Internal: do not write. The name is
/// historical.
extern HWND AWND;
/// The status bar's first text, "Percorso file", copied in by
/// CREATESTATUSBAR. Internal: do not write. The name is historical: it holds
/// no file name.
extern TFILENAME FILENAME;
/// The copy of STATUSITEM handed to the status bar, indices 1..20.
/// Internal: do not write.
extern int32_t EDGES[21];
/// The class record used to register SZHOVERCLASS. Internal: do not write.
extern tvxp::WNDCLASSEX WINDOWCLASSEX;
/// Millisecond tick count taken by OGLWINDOWSETTING when free mouse look is
/// on; nothing reads it. Internal: do not write. The name is historical.
extern uint32_t START;
/// Set to true by OGLWINDOWSETTING; nothing in the toolkit reads it. Internal:
/// do not write. The name is historical: it switches no fog.
extern bool FOGONOFF;
/// An empty GL display list made by OGLWINDOWSETTING, or 0 when no context
/// was current then (the usual order). Internal: do not write.
extern uint32_t OBJNULL;
/// @}

/// @name Cursor codes
/// Values of OGLWINDOWSETTING's TYPECURSOR; any other value gives no cursor.
/// @{
inline constexpr int32_t ARROW = 1;        ///< the standard arrow
inline constexpr int32_t IBEAM = 2;        ///< the text I-beam
inline constexpr int32_t WAIT = 3;         ///< the busy cursor
inline constexpr int32_t CROSS = 4;        ///< crosshair
inline constexpr int32_t UPARROW = 5;      ///< vertical arrow
inline constexpr int32_t SIZE = 6;         ///< four-way move arrow (an older system cursor)
inline constexpr int32_t FILECURSOR = 7;   ///< loaded from CURSORFILE; none if it cannot be loaded
inline constexpr int32_t SIZENWSE = 8;     ///< diagonal resize, north-west to south-east
inline constexpr int32_t SIZENESW = 9;     ///< diagonal resize, north-east to south-west
inline constexpr int32_t SIZEWE = 10;      ///< horizontal resize
inline constexpr int32_t SIZENS = 11;      ///< vertical resize
inline constexpr int32_t SIZEALL = 12;     ///< four-way move arrow
inline constexpr int32_t NOCURSOR = 13;    ///< the "not allowed" sign (the name is historical: a cursor is shown)
inline constexpr int32_t HAND = 14;        ///< pointing hand
inline constexpr int32_t APPSTARTING = 15; ///< arrow with a busy sign
inline constexpr int32_t HELP = 16;        ///< arrow with a question mark
/// @}
/// @name Icon codes
/// Values of OGLWINDOWSETTING's TYPEICON; any other value gives no icon.
/// @{
inline constexpr int32_t GENERIC = 1;   ///< the system's application icon
inline constexpr int32_t FILEICON = 2;  ///< loaded from ICONFILE; none if it cannot be loaded
/// @}

/// The pixel format the window asks for: double-buffered RGBA drawn to a
/// window by OpenGL, with stereo and the generic-format flags
/// (PFD_DOUBLEBUFFER | PFD_STEREO | PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL |
/// PFD_GENERIC_FORMAT | PFD_GENERIC_ACCELERATED) and PIXEL_FORMAT_FLAGS, and
/// BITS_ (as a byte) for the colour, alpha, accumulation, depth, stencil and
/// auxiliary counts alike. The closest format is taken, so a request the
/// display cannot meet (stereo, auxiliary buffers) still succeeds. No GL call.
tvxp::PIXELFORMATDESCRIPTOR PIXELFORMATREQUEST(int32_t BITS_);

/// Stores the cursor and icon choice (SETTYPECURSOR, CURSORFILE, SETTYPEICON,
/// ICONFILE) and does the early set-up: sets FOGONOFF, clears the vertex
/// recording switches GLVERT3FREMOVE and GLVERT3FENABLEEDIT, and, only when a
/// GL context is current, makes the empty list OBJNULL; with free mouse look
/// on it also takes START and puts the pointer at (WIDTH / 2, HEIGHT / 2).
/// Call before CREATEOGLWINDOW. The file texts are kept as pointers. Never fails.
void OGLWINDOWSETTING(int32_t TYPECURSOR, const char* CURFILE, int32_t TYPEICON, const char* ICOFILE);
/// Creates the window (titled APPNAME, a drawing area of APPWIDTH x APPHEIGHT
/// pixels at the screen origin, or the whole screen when APPFULLSCREEN, which ignores the
/// size), its status bar when SHOWSTATUSBAR, calls CREATEMENUBAR when
/// SHOWMENUBAR, and makes a GL context current on it. Sets WIDTH, HEIGHT,
/// BITS, FULLSCREEN, HWINDOW, HSTATUS, DCWINDOW, RCWINDOW and (through the
/// window procedure) ACTIVE. GL state is the context's default: set it up
/// with OPENGL_INIT. Returns true; on any failure it does not return: it
/// writes the platform's cause to standard error, one line in English naming
/// what failed ("rayheight: cannot open the X display ':1'", "... the X
/// server has no GLX extension"), then THROWERROR shows the fixed text and
/// ends the program with exit status 1. A second call in one process fails at
/// class registration.
bool CREATEOGLWINDOW(const char* APPNAME, int32_t APPWIDTH, int32_t APPHEIGHT, int32_t APPBITS, bool APPFULLSCREEN);
/// Releases the GL context (made not current, then deleted) and the surface,
/// and destroys the window, which runs the destroy handling once more. Call
/// once after the frame loop. Failures are silent; the handles keep their values.
void DELETEOGLWINDOW();
/// Shows PCERRORMESSAGE in a box with the caption "Error" and one OK button
/// (or on standard error, see BOXESTOSTDERR), then ends the program with exit
/// status 1 through the normal exit path (static destructors run). Never
/// returns. The name is historical: nothing is thrown, and no handler can
/// catch it.
[[noreturn]] void THROWERROR(const char* PCERRORMESSAGE);
/// Registers the window class "GLWindow" with the cursor and icon of
/// SETTYPECURSOR and SETTYPEICON, and the image-button class SZHOVERCLASS if it
/// is not known yet. Returns whether "GLWindow" was registered: false when it
/// already was (a second window in one process). Step of CREATEOGLWINDOW.
bool WINDOWREGISTER();
/// Creates the window of class "GLWindow" with the given title, from WIDTH,
/// HEIGHT and FULLSCREEN (full screen first replaces WIDTH and HEIGHT by the
/// primary monitor's size), and shows it. Returns the window, 0 on failure (no display).
/// Step of CREATEOGLWINDOW.
HWND WINDOWCREATE(const char* PCAPPLICATIONNAME);
/// Sets DCWINDOW to the window's surface, sets the closest pixel format to
/// PIXELFORMATREQUEST(BITS), creates RCWINDOW and makes it current. Returns
/// false when no format matched or no context could be made (every step is
/// still tried). Step of CREATEOGLWINDOW.
bool WINDOWINIT(HWND HPARENT);
/// Makes the status bar along the bottom of PARENT (id 30482, first text
/// FILENAME = "Percorso file") and gives it the parts of STATUSITEM and
/// MAXSTATUSITEM. Sets AWND and returns it, 0 on failure (then silently no
/// bar). Step of CREATEOGLWINDOW; does not set HSTATUS itself.
HWND CREATESTATUSBAR(HWND PARENT);
/// Sets the text of status-bar part PART, counted from 0 (the first part is 0,
/// although STATUSITEM counts edges from 1), to TEXT (Windows-1252; null
/// means empty). The bar repaints when its paint message comes through the
/// pump. Returns false when there is no status bar (HSTATUS is 0) or PART is
/// outside 0..255; a part beyond MAXSTATUSITEM keeps its text without showing it.
bool SETSTATUSTEXT(int32_t PART, const char* TEXT);

/// The window procedure of the image-button class SZHOVERCLASS (see
/// hover_button.h), called by the platform on the window's thread.
LRESULT HOVERBUTTONHANDLER(HWND WND, UINT IMSG, WPARAM WPARAM_, LPARAM LPARAM_);

}  // namespace Tarvex
