// The modal message box on Wayland: a top-level surface of its own, with a
// title bar from libdecor, painted by the layer (msgbox_paint.h), answering
// keys and clicks by the X box's rules.
#include "wayland_common.h"

#include "canvas.h"
#include "msgbox_paint.h"
#include "wm.h"

namespace tvxp::internal::wl {
namespace {

struct WlBox {
  msgbox::Box box;
  const text::Face* face = nullptr;
  wl_surface* surface = nullptr;
  libdecor_frame* frame = nullptr;
  bool configured = false;
  bool needs_paint = true;
  int answer = 0;
  // Keys act on release, and only keys whose press the box saw: a key held
  // as the box came up (the one that raised it) answers nothing.
  bool armed[256] = {};
  bool stale[256] = {};
  ShmBuffer buffers[2];
};

void paint(WlBox& b) {
  if (!b.configured) return;
  ShmBuffer* target = nullptr;
  for (ShmBuffer& buf : b.buffers)
    if (!buf.busy && buf.buffer) target = &buf;
  if (!target)
    for (ShmBuffer& buf : b.buffers)
      if (!buf.busy) {
        if (!make_shm_buffer(buf, b.box.width, b.box.height)) return;
        target = &buf;
        break;
      }
  // Both buffers still shown: painted when one comes back.
  if (!target) return;
  Canvas c{target->pixels, b.box.width, b.box.height, b.box.width};
  msgbox::paint(c, b.box, *b.face);
  target->busy = true;
  wl_surface_attach(b.surface, target->buffer, 0, 0);
  wl_surface_damage(b.surface, 0, 0, b.box.width, b.box.height);
  wl_surface_commit(b.surface);
  b.needs_paint = false;
}

void box_configure(libdecor_frame* frame, libdecor_configuration* configuration, void* data) {
  WlBox& b = *static_cast<WlBox*>(data);
  // The box's size is its text's: whatever the compositor suggests, it
  // keeps it (and is centred when the compositor fills the output).
  libdecor_state* st = libdecor_state_new(b.box.width, b.box.height);
  libdecor_frame_commit(frame, st, configuration);
  libdecor_state_free(st);
  b.configured = true;
  b.needs_paint = true;
}

void box_close(libdecor_frame*, void* data) {
  WlBox& b = *static_cast<WlBox*>(data);
  // A Yes/No box has no Cancel: its close box does nothing.
  if (!b.answer) b.answer = msgbox::close_answer(b.box);
}

void box_commit(libdecor_frame*, void* data) { wl_surface_commit(static_cast<WlBox*>(data)->surface); }

void box_dismiss_popup(libdecor_frame*, const char*, void*) {}

libdecor_frame_interface g_box_frame = {box_configure, box_close, box_commit, box_dismiss_popup,
                                        {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};

void apply(WlBox& b, const msgbox::Outcome& o) {
  if (o.answer && !b.answer) b.answer = o.answer;
  if (o.redraw) b.needs_paint = true;
}

void sink_keyboard(void* data, bool entered, const uint8_t held[32]) {
  WlBox& b = *static_cast<WlBox*>(data);
  for (int k = 0; k < 256; ++k) {
    const bool down = (held[k / 8] >> (k % 8)) & 1;
    if (entered)
      b.stale[k] = down && !b.armed[k];
    else
      b.armed[k] = false;
  }
}

void sink_key(void* data, uint32_t vk, unsigned keycode, bool press) {
  WlBox& b = *static_cast<WlBox*>(data);
  const unsigned k = keycode & 0xFF;
  if (press) {
    if (!b.stale[k]) b.armed[k] = true;
    return;
  }
  if (b.stale[k]) {
    b.stale[k] = false;
    return;
  }
  if (!b.armed[k]) return;
  b.armed[k] = false;
  // As on X, Shift is not read: Shift+Tab moves on as Tab does.
  apply(b, msgbox::key_released(b.box, vk, false));
}

void sink_pointer(void* data, int x, int y, bool left_press, bool left_release) {
  WlBox& b = *static_cast<WlBox*>(data);
  if (left_press) apply(b, msgbox::pointer_pressed(b.box, x, y));
  if (left_release) apply(b, msgbox::pointer_released(b.box, x, y));
}

}  // namespace

int show_message_box(const std::string& utf8_text, const std::string& utf8_caption, UINT style) {
  if (!connect_or_fail()) return 0;
  WlBox b;
  b.box = msgbox::make_box(style);
  b.face = msgbox::lay_out_for_canvas(b.box, utf8_text);
  if (!b.face) return 0;
  Connection& c = conn();
  b.surface = wl_compositor_create_surface(c.compositor);
  b.frame = libdecor_decorate(c.decor, b.surface, &g_box_frame, &b);
  if (!b.frame) {
    wl_surface_destroy(b.surface);
    return 0;
  }
  libdecor_frame_set_title(b.frame, utf8_caption.c_str());
  libdecor_frame_set_app_id(b.frame, wm::program_instance_name());
  libdecor_frame_set_min_content_size(b.frame, b.box.width, b.box.height);
  libdecor_frame_set_max_content_size(b.frame, b.box.width, b.box.height);
  libdecor_frame_unset_capabilities(b.frame, LIBDECOR_ACTION_RESIZE);
  libdecor_frame_unset_capabilities(b.frame, LIBDECOR_ACTION_FULLSCREEN);
  libdecor_frame_map(b.frame);
  InputSink sink;
  sink.surface = b.surface;
  sink.data = &b;
  sink.keyboard = sink_keyboard;
  sink.key = sink_key;
  sink.pointer = sink_pointer;
  set_input_sink(&sink);
  // The box's own loop: the program's windows wait, their input with them.
  while (!b.answer) {
    if (b.needs_paint) paint(b);
    dispatch_wait(-1);
  }
  set_input_sink(nullptr);
  libdecor_frame_unref(b.frame);
  wl_surface_destroy(b.surface);
  for (ShmBuffer& buf : b.buffers) drop_shm_buffer(buf);
  flush();
  return b.answer;
}

}  // namespace tvxp::internal::wl
