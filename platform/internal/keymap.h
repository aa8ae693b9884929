// Keys to virtual-key codes. Needs no display.
#pragma once

#include <cstdint>

namespace tvxp::internal::x11 {

// The virtual-key code of a key, from the keysym of its index 0 (the unshifted
// symbol, so letters give one code whatever Shift and Caps Lock do) and, for
// keypad keys, the keysym of index 1, read only while Num Lock is on (Num Lock
// off gives the navigation codes). A key whose second level is a digit and
// whose first is not gives the digit (the French digit row, labelled "& 1",
// "é 2", ...). 0 when the key has no code.
uint32_t vk_from_keysyms(unsigned long keysym0, unsigned long keysym1, bool num_lock);

// What the layer knows of a pressed key: its X keycode, the symbols of its
// first two levels in the keyboard group in use, and its first-level symbols
// in the keymap's other groups (0 where there is none).
struct KeySymbols {
  unsigned keycode;
  unsigned long keysym0;
  unsigned long keysym1;
  unsigned long other_groups[3];
};

// The virtual-key code of a key. Latin layouts map by the key's label
// (vk_from_keysyms): on AZERTY the key labelled A gives 'A' wherever it sits.
// A key whose symbol is a letter of another script (Cyrillic, Greek, ...) maps
// by position instead: to the Latin letter another group puts on the same key,
// else to the US board's code for that keycode.
uint32_t vk_from_key(const KeySymbols& key, bool num_lock);

// The US board's code of a main-block key (letters, digits, punctuation, the
// 102nd key) by its evdev keycode; 0 for any other keycode.
uint32_t vk_from_us_position(unsigned keycode);

// A keysym that is a letter of a script other than Latin.
bool is_non_latin_letter(unsigned long keysym);

}  // namespace tvxp::internal::x11
