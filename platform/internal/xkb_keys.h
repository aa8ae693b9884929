// Keys of an xkbcommon keymap (Wayland's) as the X side reads keys, so that
// both map them to virtual-key codes by one rule (keymap.h).
#pragma once

#include <cstdint>

#include "keymap.h"

struct xkb_keymap;
struct xkb_state;

namespace tvxp::internal::wl {

// The key's symbols in the layout the state has in use: its first two
// levels there, and its first level in the keymap's other layouts.
x11::KeySymbols xkb_key_symbols(xkb_keymap* keymap, xkb_state* state, unsigned keycode);

// The virtual-key code of `keycode` in a keymap compiled from a layout and
// variant (as "fr", "" or "ru", "" or "us,ru" for two layouts), in its first
// layout with no modifier but Num Lock when `num_lock`; what a compositor's
// keymap of that layout gives. -1 when no such keymap can be compiled.
int64_t vk_in_layout(const char* layout, const char* variant, unsigned keycode, bool num_lock);

}  // namespace tvxp::internal::wl
