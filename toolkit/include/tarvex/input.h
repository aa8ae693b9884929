/// @file
/// @brief The window procedure of the toolkit's window, the one-message pump,
/// the table of held keys, the mouse camera, and the named key codes.
///
/// Keys are asked for by virtual-key code: <code>SETGLKEY('W')</code> for a
/// letter (always the upper-case character: <code>'w'</code> is code 119,
/// the code of F8), <code>'0'</code> to <code>'9'</code> for the main
/// block's digits, and the VK_ names of "Named key codes" below for the rest,
/// e.g. <code>SETKEY[VK_LEFT]</code>. Escape is not recorded: it ends the
/// frame loop by itself (ACTIVE becomes false). Keys the platform reports as
/// system keys (F10, VK_MENU, anything with Alt held) are not recorded either.
///
/// Letter keys under layouts other than US:
/// - Latin layouts map by the key's label. On AZERTY the key labelled A (where
///   US has Q) gives 'A', Z gives 'Z', M (US ;) gives 'M'; on QWERTZ the keys
///   labelled Z and Y give 'Z' and 'Y'. A game that wants W/A/S/D by position
///   must offer other keys there. Accented letters (é, ü, ß) have no code;
///   the French digit row, whose keys type digits with Shift, gives '0'..'9'.
/// - Non-Latin layouts (Russian, Greek, ...) map letter keys by position: the
///   key that types Ц on the Russian layout, where US has W, gives 'W'. The
///   Latin letter that another keyboard group of the user's keymap puts on the
///   key is taken first, else the US board's letter at that place. Digits and
///   punctuation there keep their label's code.
///
/// Several names here say less than they do, kept as they are for the
/// programs written against them: SETKEY is the table of held keys (it sets
/// nothing), SETGLKEY reads it, SETGLMSG is the pump, GL_M0 ... GL_MZ are the
/// toolkit's own axis codes (no GL enumerants), and DEPTH is the mouse
/// camera's distance (not OPENGL_INIT's far plane, which has the same name).
///
/// <b>Named key codes.</b> Indices of SETKEY: the platform's codes, brought
/// into this namespace by the using-declarations below.
/// Left and right Shift, Control and Alt share one code each; AltGr gives
/// VK_MENU. The keypad's digit codes need Num Lock on: with it off the keypad
/// gives the navigation codes, and its 5 gives VK_CLEAR.
///
/// | Name | Code | Key |
/// |---|---|---|
/// | VK_BACK, VK_TAB | 8, 9 | Backspace, Tab |
/// | VK_CLEAR | 12 | keypad 5 with Num Lock off |
/// | VK_RETURN | 13 | either Enter key |
/// | VK_SHIFT, VK_CONTROL | 16, 17 | Shift, Control |
/// | VK_MENU | 18 | Alt (the name is historical); a system key, never in SETKEY |
/// | VK_PAUSE | 19 | Pause |
/// | VK_CAPITAL | 20 | Caps Lock (the name is historical) |
/// | VK_ESCAPE | 27 | Escape: ends the loop, never in SETKEY |
/// | VK_SPACE | 32 | Space |
/// | VK_PRIOR, VK_NEXT | 33, 34 | Page Up, Page Down (the names are historical) |
/// | VK_END, VK_HOME | 35, 36 | End, Home |
/// | VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN | 37, 38, 39, 40 | the arrows |
/// | VK_SNAPSHOT | 44 | Print Screen (the name is historical) |
/// | VK_INSERT, VK_DELETE | 45, 46 | Insert, Delete |
/// | VK_LWIN, VK_RWIN, VK_APPS | 91, 92, 93 | left and right Super, the Menu key |
/// | VK_NUMPAD0 ... VK_NUMPAD9 | 96 ... 105 | keypad digits (Num Lock on) |
/// | VK_MULTIPLY, VK_ADD, VK_SEPARATOR, VK_SUBTRACT, VK_DECIMAL, VK_DIVIDE | 106 ... 111 | keypad *, +, separator, -, decimal point, / |
/// | VK_F1 ... VK_F24 | 112 ... 135 | function keys (F10 is a system key, never in SETKEY) |
/// | VK_NUMLOCK, VK_SCROLL | 144, 145 | Num Lock, Scroll Lock |
/// | VK_OEM_1, VK_OEM_PLUS, VK_OEM_COMMA, VK_OEM_MINUS, VK_OEM_PERIOD, VK_OEM_2, VK_OEM_3 | 186 ... 192 | the US board's ; = , - . / and backquote keys |
/// | VK_OEM_4, VK_OEM_5, VK_OEM_6, VK_OEM_7 | 219 ... 222 | the US board's [ \\ ] and ' keys |
/// | VK_OEM_102 | 226 | the extra key beside left Shift on 102-key boards |
///
/// The punctuation names follow the US board's symbols (the names are
/// historical): on other layouts the same codes come from the keys labelled
/// with those symbols.
#pragma once

#include <cstdint>

#include <tarvex/types.h>
#include <tarvex/window.h>

namespace Tarvex {

// The named key codes, documented in the file's description above.
using tvxp::VK_BACK;
using tvxp::VK_TAB;
using tvxp::VK_CLEAR;
using tvxp::VK_RETURN;
using tvxp::VK_SHIFT;
using tvxp::VK_CONTROL;
using tvxp::VK_MENU;
using tvxp::VK_PAUSE;
using tvxp::VK_CAPITAL;
using tvxp::VK_ESCAPE;
using tvxp::VK_SPACE;
using tvxp::VK_PRIOR;
using tvxp::VK_NEXT;
using tvxp::VK_END;
using tvxp::VK_HOME;
using tvxp::VK_LEFT;
using tvxp::VK_UP;
using tvxp::VK_RIGHT;
using tvxp::VK_DOWN;
using tvxp::VK_SNAPSHOT;
using tvxp::VK_INSERT;
using tvxp::VK_DELETE;
using tvxp::VK_LWIN;
using tvxp::VK_RWIN;
using tvxp::VK_APPS;
using tvxp::VK_NUMPAD0;
using tvxp::VK_NUMPAD1;
using tvxp::VK_NUMPAD2;
using tvxp::VK_NUMPAD3;
using tvxp::VK_NUMPAD4;
using tvxp::VK_NUMPAD5;
using tvxp::VK_NUMPAD6;
using tvxp::VK_NUMPAD7;
using tvxp::VK_NUMPAD8;
using tvxp::VK_NUMPAD9;
using tvxp::VK_MULTIPLY;
using tvxp::VK_ADD;
using tvxp::VK_SEPARATOR;
using tvxp::VK_SUBTRACT;
using tvxp::VK_DECIMAL;
using tvxp::VK_DIVIDE;
using tvxp::VK_F1;
using tvxp::VK_F2;
using tvxp::VK_F3;
using tvxp::VK_F4;
using tvxp::VK_F5;
using tvxp::VK_F6;
using tvxp::VK_F7;
using tvxp::VK_F8;
using tvxp::VK_F9;
using tvxp::VK_F10;
using tvxp::VK_F11;
using tvxp::VK_F12;
using tvxp::VK_F13;
using tvxp::VK_F14;
using tvxp::VK_F15;
using tvxp::VK_F16;
using tvxp::VK_F17;
using tvxp::VK_F18;
using tvxp::VK_F19;
using tvxp::VK_F20;
using tvxp::VK_F21;
using tvxp::VK_F22;
using tvxp::VK_F23;
using tvxp::VK_F24;
using tvxp::VK_NUMLOCK;
using tvxp::VK_SCROLL;
using tvxp::VK_OEM_1;
using tvxp::VK_OEM_PLUS;
using tvxp::VK_OEM_COMMA;
using tvxp::VK_OEM_MINUS;
using tvxp::VK_OEM_PERIOD;
using tvxp::VK_OEM_2;
using tvxp::VK_OEM_3;
using tvxp::VK_OEM_4;
using tvxp::VK_OEM_5;
using tvxp::VK_OEM_6;
using tvxp::VK_OEM_7;
using tvxp::VK_OEM_102;

/// @name Set by you: the mouse camera
/// Globals the caller writes; the window procedure changes them too.
/// @{

/// Free mouse look: while true and the window is in the foreground, every
/// mouse move puts the pointer back at screen point (WIDTH / 2, HEIGHT / 2)
/// and its displacement turns the camera (XROT by x, YROT by y, YROT clamped
/// to -60..60 degrees). Default false. Any key release sets it false again.
extern bool MOUSEFREE;
/// Camera angle about X, in degrees, applied by SETGLMOUSEMOVE. A left drag
/// changes it by (y moved) / 2 x MSPEED. Default 0; you may set it.
extern float XROT;
/// Camera angle about Y, in degrees, applied by SETGLMOUSEMOVE. A left drag
/// changes it by (x moved) / 2 x MSPEED. Default 0; you may set it.
extern float YROT;
/// Camera distance, applied by SETGLMOUSEMOVE as a translation of -DEPTH (not
/// OPENGL_INIT's parameter of the same name, the far plane). A
/// right drag down by d pixels lowers it by d / 10 x MSPEED. Default 0; set it
/// before the first frame (0 puts the camera at the origin).
extern float DEPTH;
/// A second camera angle about X: receives every change XROT receives; the
/// toolkit never applies it. Default 0.
extern float XROT2;
/// A second camera angle about Y: receives every change YROT receives
/// (clamps included); never applied. Default 0.
extern float YROT2;
/// A second camera distance: receives every change DEPTH receives; never
/// applied. Default 0.
extern float DEPTH2;
/// @}

/// @name Read by you: keys and mouse
/// Written by the window procedure; you may read them (and reset them).
/// @{

/// Held state of each key, indexed by virtual-key code 0..500: all bits set
/// from the key's key-down message to its key-up message, 0 otherwise. The
/// name is historical: it is a table, and it sets nothing.
extern int32_t SETKEY[501];
/// Left button held (from its press to its release in the window).
extern bool LEFTMOUSEDOWN;
/// Right button held.
extern bool RIGHTMOUSEDOWN;
/// A copy of LEFTMOUSEDOWN kept for callers; the toolkit never reads it.
extern bool LEFTMOUSEDOWN2;
/// A copy of RIGHTMOUSEDOWN kept for callers; the toolkit never reads it.
extern bool RIGHTMOUSEDOWN2;
/// Client x of the last left-button press, in pixels; 0 after the release.
extern int32_t SETMX;
/// Client y of the last left-button press; 0 after the release.
extern int32_t SETMY;
/// Client x of the last mouse move, in pixels (negative left of the window
/// while the mouse is captured by a held button).
extern int32_t SETOMX;
/// Client y of the last mouse move (negative above the window while captured).
extern int32_t SETOMY;
/// The last pointer position read in free mouse look, in screen pixels.
extern tvxp::POINT MPOS;
/// Mouse sensitivity: the SPEED of the last SETGLMOUSEMOVE call. 0 until the
/// first call, so mouse moves before it turn nothing.
extern int32_t MSPEED;
/// The translation SETGLMOUSEMOVE applied last.
extern TGLVERTEX MY;
/// @}

/// @name Internal: the drag anchors and the pump's buffer
/// Internal: do not write.
/// @{

/// Left-drag anchor x, the last x used for the angles; 0 after the release.
/// Internal: do not write.
extern int32_t XCOORD;
/// Left-drag anchor y; 0 after the release. Internal: do not write.
extern int32_t YCOORD;
/// Right-drag anchor, the last y used for the distance. Internal: do not write.
extern int32_t ZCOORD;
/// The pump's message buffer. Internal: do not write. The name is historical.
extern tvxp::MSG MSG_;
/// @}

/// @name Camera axes
/// SETGLMOUSEMOVE's XYZ: which axes the translation and the two rotations use.
/// The names are historical: these are the toolkit's own codes, not GL
/// enumerants.
/// @{
inline constexpr int32_t GL_M0 = 0;  ///< translate (0, 0, -DEPTH), rotate XROT about X, then YROT about Y
inline constexpr int32_t GL_MX = 1;  ///< translate (0, -DEPTH, 0), rotate XROT about X, then YROT about Z
inline constexpr int32_t GL_MY = 2;  ///< translate (-DEPTH, 0, 0), rotate XROT about -Z, then YROT about Y
inline constexpr int32_t GL_MZ = 3;  ///< translate (0, 0, -DEPTH), rotate XROT about Y, then YROT about X
/// @}

/// The window procedure of the toolkit's window ("GLWindow"), called by the
/// platform. Keeps SETKEY and the mouse state; Escape runs the destroy
/// handling at once (ACTIVE false, a quit message queued; the window stays
/// until DELETEOGLWINDOW); the close box and Alt+F4 destroy the window (ACTIVE
/// false); refuses the screen saver and monitor power-down; forwards context
/// menus and commands to CREATEMOUSEMENU and GETINPUTCOMMAND when SHOWMENUBAR
/// is true; on a new size of the drawing area sets WIDTH and HEIGHT to it and
/// passes it on to the status bar. When the window loses the keyboard focus,
/// the platform delivers the releases of the keys and buttons still down, so
/// a key let go in another window is not held for good. Makes no GL call.
/// Call it yourself only to feed it a message.
LRESULT GLWNDPROC(HWND WINDOW, UINT AMESSAGE, WPARAM WPARAM_, LPARAM LPARAM_);
/// The pump (the name is historical: it sets nothing). Lets at most one
/// pending window message through to its window procedure (translated, so a
/// key also queues its character message); never waits. Call once per frame,
/// then test ACTIVE before drawing. A burst of keys and clicks is worked off
/// over as many frames; mouse moves do not pile up, since the queue keeps at
/// most one waiting move and a newer motion updates it. A quit message is
/// taken and dropped. No GL call, no result.
void SETGLMSG();
/// True while the key whose virtual-key code is KEY's character code is held
/// (the name is historical: it reads, and sets nothing):
/// pass an upper-case letter ('W', not 'w'), a digit, or a named code cast to
/// char for codes up to 255. Reads SETKEY only: it does not consume the key,
/// so a key held over many frames reads true in each of them.
bool SETGLKEY(char KEY);
/// Stores SPEED in MSPEED (the sensitivity of later mouse moves; the demo uses
/// 2, one degree per pixel of left drag) and multiplies the mouse camera onto
/// the current GL matrix: glTranslatef by MY, then two glRotatef by XROT and
/// YROT, on the axes XYZ names (GL_M0 ... GL_MZ). Any other XYZ makes no GL
/// call. The caller selects and prepares the matrix (usually the modelview,
/// after glLoadIdentity).
void SETGLMOUSEMOVE(int32_t XYZ, int32_t SPEED);

}  // namespace Tarvex
