/// @file
/// @brief Image hover buttons: child windows of the class SZHOVERCLASS drawn
/// from three BMP files (normal, hover, pressed) and shaped by the normal
/// image's non-magenta pixels.
///
/// Use, once CREATEOGLWINDOW has registered the class: set BMPTYPE to the
/// images' path and stem, then
/// `tvxp::create_window(SZHOVERCLASS, "", WS_CHILD | WS_VISIBLE, x, y, w, h, parent, id);`
/// While it is created the button reads BMPTYPE + "N.BMP", BMPTYPE + "H.BMP"
/// and BMPTYPE + "P.BMP" (nothing is added between the stem and the letter),
/// each file once, and takes the normal image's size and shape at (x, y) in
/// the parent's client area.
/// A click (left press and release over it) posts `WM_COMMAND` (wParam = the
/// child id, lParam = 0) to the parent; for the toolkit's window that reaches
/// GETINPUTCOMMAND only when SHOWMENUBAR is true. A missing image is not
/// reported: that state draws nothing, and without the normal image the button
/// has no shape and never shows its hover image. The window procedure is
/// HOVERBUTTONHANDLER (window.h).
#pragma once

#include <cstdint>
#include <string>

#include <tarvex/window.h>

namespace Tarvex {

/// @name Set by you: the next button's images
/// @{

/// Path and stem of the images of the next button created. Default empty. Set
/// it before creating each button; read only while a button handles its
/// creation message, so changing it later leaves existing buttons alone.
extern std::string BMPTYPE;
/// @}

/// The buttons' window class name, "IMAGEBUTTON", registered with every
/// toolkit window by WINDOWREGISTER.
inline constexpr const char SZHOVERCLASS[] = "IMAGEBUTTON";

/// @name The button's window properties
/// Names of the per-button values (`tvxp::get_prop`), for reading a button's
/// state; internal: do not write them.
/// @{
inline constexpr const char NORMALBMP[] = "NORMALBITMAP";       ///< surface of the normal image
inline constexpr const char HOVERBMP[] = "HOVERBITMAP";         ///< surface of the hover image
inline constexpr const char PRESSBMP[] = "PRESSBITMAP";         ///< surface of the pressed image
inline constexpr const char HOVERMODE[] = "HOVERMODEBYTE";      ///< the mode: HOVER_NORMAL, HOVER_HOVER or HOVER_PRESSED; 0 when absent
inline constexpr const char BUTTONRGN[] = "HOVERBUTTONREGION";  ///< hit-test copy of the shape; absent when there is none
/// @}

/// @name Values of the HOVERMODE property
/// @{
inline constexpr uintptr_t HOVER_NORMAL = 1;   ///< the pointer is elsewhere
inline constexpr uintptr_t HOVER_HOVER = 2;    ///< the pointer is over the shape, no button held
inline constexpr uintptr_t HOVER_PRESSED = 3;  ///< pressed, or entered with a button held
/// @}

/// @name Shape of a button
/// BITMAPTOREGION's arguments for the normal image: pixels with red 255, green
/// 0 or 1 and blue 255 are outside the button.
/// @{
inline constexpr uint32_t HOVER_TRANSCOLOR = 0xFF00FF;  ///< magenta, red in the low byte
inline constexpr uint8_t HOVER_TOLERANCE = 1;           ///< how far above each component still counts as magenta
/// @}

}  // namespace Tarvex
