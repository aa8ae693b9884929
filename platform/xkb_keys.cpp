// Keys of an xkbcommon keymap as the X side reads keys.
#include "xkb_keys.h"

#include <xkbcommon/xkbcommon.h>

namespace tvxp::internal::wl {

// Unused symbol slots stay 0. Only the first keysym of each level is kept.
x11::KeySymbols xkb_key_symbols(xkb_keymap* keymap, xkb_state* state, unsigned keycode) {
  x11::KeySymbols key{keycode, 0, 0, {0, 0, 0}};
  const xkb_layout_index_t layout = xkb_state_key_get_layout(state, keycode);
  if (layout == XKB_LAYOUT_INVALID) return key;
  const xkb_keysym_t* syms = nullptr;
  // Levels 0 and 1 of the active layout fill keysym0 and keysym1; a level with no symbols leaves
  // its field at 0.
  if (xkb_keymap_key_get_syms_by_level(keymap, keycode, layout, 0, &syms) > 0) key.keysym0 = syms[0];
  if (xkb_keymap_key_get_syms_by_level(keymap, keycode, layout, 1, &syms) > 0) key.keysym1 = syms[0];
  const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, keycode);
  size_t n = 0;
  // Level-0 symbols of the other layouts fill up to three slots, skipping the active one. With 4
  // layouts and layout 1 active, layouts 0, 2 and 3 fill slots 0 to 2.
  for (xkb_layout_index_t l = 0; l < layouts && n < 3; ++l)
    if (l != layout && xkb_keymap_key_get_syms_by_level(keymap, keycode, l, 0, &syms) > 0)
      key.other_groups[n++] = syms[0];
  return key;
}

// Returns -1 when the context or the keymap cannot be built.
int64_t vk_in_layout(const char* layout, const char* variant, unsigned keycode, bool num_lock) {
  xkb_context* ctx = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (!ctx) return -1;
  const xkb_rule_names names{nullptr, nullptr, layout, variant, nullptr};
  xkb_keymap* keymap = xkb_keymap_new_from_names(ctx, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  int64_t vk = -1;
  if (keymap) {
    xkb_state* state = xkb_state_new(keymap);
    if (num_lock) {
      const xkb_mod_index_t num = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_NUM);
      // Num Lock goes in as a locked modifier. If the keymap lacks it, the state stays unlocked,
      // but vk_from_key still receives num_lock.
      if (num != XKB_MOD_INVALID) xkb_state_update_mask(state, 0, 0, 1u << num, 0, 0, 0);
    }
    vk = x11::vk_from_key(xkb_key_symbols(keymap, state, keycode), num_lock);
    xkb_state_unref(state);
    xkb_keymap_unref(keymap);
  }
  xkb_context_unref(ctx);
  return vk;
}

}  // namespace tvxp::internal::wl
