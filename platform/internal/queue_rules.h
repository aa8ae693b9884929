// How input joins the message queue, apart from any window system: the rules
// that keep one message a frame abreast of fast mice and key auto-repeat.
// Needs no display.
#pragma once

#include <cstdint>
#include <deque>

#include <tvxp/types.h>

namespace tvxp::internal {

using MessageQueue = std::deque<MSG>;

// Bits of a key message's lParam: the repeat count in the low 16 bits, and
// the key's previous state (set on an auto-repeat key-down).
inline constexpr uint32_t KEY_REPEAT_MASK = 0xFFFFu;
inline constexpr uint32_t KEY_PREVIOUS_DOWN = 1u << 30;
inline uint16_t repeat_count(LPARAM l) { return static_cast<uint16_t>(static_cast<uint64_t>(l) & KEY_REPEAT_MASK); }

// A mouse move joins the newest waiting move of the same window and button
// state (which then carries the new position and time), as long as nothing
// but auto-repeat key-downs was queued after that move; otherwise it is
// appended. So at most one move waits behind each button press or release,
// which a move never passes.
void queue_mouse_move(MessageQueue& queue, const MSG& move);

// An auto-repeat key-down joins the waiting key-down of the same key and
// window, whose repeat count it raises (up to 65535), as long as that key's
// release was not queued after it; otherwise it is appended. A repeat is no
// press: it may join past moves, buttons and other keys, which keeps the
// queue from growing for as long as a key is held during a drag.
void queue_key_repeat(MessageQueue& queue, const MSG& down);

// A key's release is appended, and an auto-repeat key-down of that key still
// waiting goes: the key is held until the release either way, and the two
// frames that key-down and its character would take kept whatever is pressed
// after the release (Escape) waiting. A first press is never dropped, and
// nothing else changes place.
void queue_key_release(MessageQueue& queue, const MSG& up);

}  // namespace tvxp::internal
