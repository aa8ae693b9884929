// The Wayland side of the layer's calls, for the files that also serve X:
// declared without Wayland headers, so that they need none.
#pragma once

#include <cstdint>
#include <string>

#include <tvxp/gl.h>
#include <tvxp/types.h>

#include "objects.h"

namespace tvxp::internal::wl {

// The connection to the compositor, made on first use; false, with the
// failure cause, when there is none.
bool connect_or_fail();
bool connected();

// The output the toolkit calls the screen, in logical pixels.
int screen_width();
int screen_height();

// A window's surface: a top-level one (with its decorations where its style
// asks for a caption) or a subsurface of its parent's. The record is in the
// window table already.
bool create_surface(HWND wnd);
void destroy_surface(HWND wnd);
// Shows or hides the window; a top-level window waits for its first
// configuration, so that it can be drawn on at once.
void show_surface(HWND wnd, bool show);
// The window's record has a new place or size.
void place_surface(HWND wnd);
void apply_title(HWND wnd);
// The window's cursor (its record's) is shown while the pointer is over it.
void apply_cursor(HWND wnd);

// The picture of a window the layer draws (its client size, 0xAARRGGBB row
// by row, kept between presents); shown by present_pixels.
uint32_t* window_pixels(HWND wnd);
void present_pixels(HWND wnd);
// The window's shape (nullptr: none) becomes its input region, and its
// pixels outside it transparent.
void set_shape(HWND wnd, const RegionRecord* region);

// The top-level window that has the keyboard, or 0.
HWND keyboard_focus();
bool cursor_pos(POINT* pt);
bool set_cursor_pos(int x, int y);
void capture_changed(HWND wnd);

void pump();
bool wait(int timeout_ms);

// A modal message box as its own top-level window (msgbox_wayland.cpp),
// with the X box's layout, texts, icon and keys; its answer, or 0 when no
// box could be shown.
int show_message_box(const std::string& utf8_text, const std::string& utf8_caption, UINT style);

// GL over EGL.
int choose_format(const PIXELFORMATDESCRIPTOR& want);
bool format_exists(int format);
void* create_context(int format);
bool make_current(HWND wnd, void* context);
void release_current();
void delete_context(void* context);
bool context_is_current(void* context);
bool swap(HWND wnd);

}  // namespace tvxp::internal::wl
