// How input joins the message queue. A backlog is what the rules prevent: the
// pump hands out one message a frame, while a mouse reports up to a thousand
// moves a second and a held key repeats up to fifty times a second, and each
// key-down is followed by its character.
#include "queue_rules.h"

#include <iterator>

namespace tvxp::internal {
namespace {

bool is_key_down(const MSG& m) { return m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN; }

bool is_auto_repeat(const MSG& m) {
  return is_key_down(m) && (static_cast<uint64_t>(m.lParam) & KEY_PREVIOUS_DOWN) != 0;
}

bool is_key_up(const MSG& m) { return m.message == WM_KEYUP || m.message == WM_SYSKEYUP; }

bool same_key(const MSG& a, const MSG& b) { return a.hwnd == b.hwnd && a.wParam == b.wParam; }

}  // namespace

void queue_mouse_move(MessageQueue& queue, const MSG& move) {
  for (auto it = queue.rbegin(); it != queue.rend(); ++it) {
    if (it->message == WM_MOUSEMOVE) {
      if (it->hwnd != move.hwnd || it->wParam != move.wParam) break;
      it->lParam = move.lParam;
      it->time = move.time;
      it->pt = move.pt;
      return;
    }
    if (!is_auto_repeat(*it)) break;
  }
  queue.push_back(move);
}

void queue_key_repeat(MessageQueue& queue, const MSG& down) {
  for (auto it = queue.rbegin(); it != queue.rend(); ++it) {
    if (it->message == down.message && same_key(*it, down)) {
      const uint64_t l = static_cast<uint64_t>(it->lParam);
      const uint32_t count = static_cast<uint32_t>(l & KEY_REPEAT_MASK) + repeat_count(down.lParam);
      const uint32_t merged = count > KEY_REPEAT_MASK ? KEY_REPEAT_MASK : count;
      it->lParam = static_cast<LPARAM>((l & ~uint64_t{KEY_REPEAT_MASK}) | merged);
      it->time = down.time;
      return;
    }
    if ((is_key_up(*it) || is_key_down(*it)) && same_key(*it, down)) break;
  }
  queue.push_back(down);
}

void queue_key_release(MessageQueue& queue, const MSG& up) {
  for (auto it = queue.rbegin(); it != queue.rend(); ++it) {
    if ((is_key_up(*it) || is_key_down(*it)) && same_key(*it, up)) {
      if (is_auto_repeat(*it)) queue.erase(std::next(it).base());
      break;
    }
  }
  queue.push_back(up);
}

}  // namespace tvxp::internal
