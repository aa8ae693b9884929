// Windows drawn by the layer rather than by GL (the status bar, image
// buttons): a picture kept per window, handed to the compositor in
// shared-memory buffers, with the window's shape as its input region and
// transparent pixels outside it.
#include "wayland_common.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace tvxp::internal::wl {
namespace {

// The compositor calls this once it no longer reads the buffer. Clearing busy lets present_pixels
// pick the buffer again. The listener data is the ShmBuffer's own address.
void buffer_release(void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->busy = false; }

const wl_buffer_listener kBufferListener = {buffer_release};

}  // namespace

// Each handle is released only if it is set, so a buffer that was never made passes through.
// Resetting b leaves it with zero size and not busy.
void drop_shm_buffer(ShmBuffer& b) {
  if (b.buffer) wl_buffer_destroy(b.buffer);
  if (b.pixels) munmap(b.pixels, b.bytes);
  b = ShmBuffer{};
}

// Makes an ARGB8888 buffer at 4 bytes per pixel in an anonymous memory file. For example, 200×30
// gives a stride of 800 and 24000 bytes. If the file cannot be created, sized or mapped, the call
// returns false and b keeps its fields.
bool make_shm_buffer(ShmBuffer& b, int width, int height) {
  const size_t stride = static_cast<size_t>(width) * 4;
  const size_t bytes = stride * static_cast<size_t>(height);
  const int fd = memfd_create("tarvex-pixels", MFD_CLOEXEC);
  if (fd < 0) return false;
  if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
    close(fd);
    return false;
  }
  void* map = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (map == MAP_FAILED) {
    close(fd);
    return false;
  }
  // The pool and the descriptor are closed right after the buffer is made. The buffer keeps the
  // memory shared with the compositor, and the mapping stays with b until drop_shm_buffer.
  wl_shm_pool* pool = wl_shm_create_pool(conn().shm, fd, static_cast<int32_t>(bytes));
  b.buffer = wl_shm_pool_create_buffer(pool, 0, width, height, static_cast<int32_t>(stride), WL_SHM_FORMAT_ARGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  b.pixels = static_cast<uint32_t*>(map);
  b.bytes = bytes;
  b.width = width;
  b.height = height;
  b.busy = false;
  wl_buffer_add_listener(b.buffer, &kBufferListener, &b);
  return true;
}

// Returns null for windows without a surface. Checking the width as well as the count catches a
// 100×50 window turning 50×100: the count is the same but the rows differ. Either change refills
// the whole picture with one fixed value, and the old content is lost.
uint32_t* window_pixels(HWND wnd) {
  WindowRecord* rec = window(wnd);
  Surface* s = rec ? rec->wl : nullptr;
  if (!s) return nullptr;
  const size_t n = static_cast<size_t>(rec->width) * static_cast<size_t>(rec->height);
  if (s->picture.size() != n || s->picture_width != rec->width) {
    s->picture.assign(n, 0xFFF0F0F0u);
    s->picture_width = rec->width;
  }
  return s->picture.data();
}

// Nothing is presented until the window has a picture and the compositor has configured it.
void present_pixels(HWND wnd) {
  WindowRecord* rec = window(wnd);
  Surface* s = rec ? rec->wl : nullptr;
  if (!s || s->picture.empty() || !s->configured) return;
  const int w = rec->width, h = rec->height;
  ShmBuffer* target = nullptr;
  // Prefers a free buffer that already has the window's size; the last such buffer found wins.
  for (ShmBuffer& b : s->buffers)
    if (!b.busy && b.width == w && b.height == h) target = &b;
  // Otherwise the first free buffer is remade at the new size. If that fails, this present is
  // dropped.
  if (!target)
    for (ShmBuffer& b : s->buffers)
      if (!b.busy) {
        drop_shm_buffer(b);
        if (!make_shm_buffer(b, w, h)) return;
        target = &b;
        break;
      }
  // Both buffers still shown: this picture waits for the next present.
  if (!target) return;
  std::memcpy(target->pixels, s->picture.data(), s->picture.size() * 4);
  // Pixels outside the shape become 0, which is fully transparent in ARGB8888. The mask applies
  // only when it has exactly as many entries as the picture.
  if (!s->inside.empty() && s->inside.size() == s->picture.size())
    for (size_t i = 0; i < s->inside.size(); ++i)
      if (!s->inside[i]) target->pixels[i] = 0;
  // Stays busy until buffer_release runs.
  target->busy = true;
  wl_surface_attach(s->surface, target->buffer, 0, 0);
  wl_surface_damage_buffer(s->surface, 0, 0, w, h);
  wl_surface_commit(s->surface);
  flush();
}

// Keeps the shape in two forms: as the compositor's input region in logical pixels, and as a
// per-pixel mask in window pixels. A null shape clears the mask and resets the input region to the
// whole surface. The closing present applies the new transparency at once.
void set_shape(HWND wnd, const RegionRecord* shape) {
  const pixman_region32_t* region = shape ? &shape->region : nullptr;
  WindowRecord* rec = window(wnd);
  Surface* s = rec ? rec->wl : nullptr;
  if (!s) return;
  s->inside.clear();
  if (!region) {
    wl_surface_set_input_region(s->surface, nullptr);
  } else {
    wl_region* input = wl_compositor_create_region(conn().compositor);
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(region), &n);
    s->inside.assign(static_cast<size_t>(rec->width) * static_cast<size_t>(rec->height), 0);
    for (int i = 0; i < n; ++i) {
      const pixman_box32_t& b = boxes[i];
      // The input region is in logical pixels.
      const int x1 = to_logical(b.x1, s->scale), y1 = to_logical(b.y1, s->scale);
      wl_region_add(input, x1, y1, to_logical(b.x2, s->scale) - x1, to_logical(b.y2, s->scale) - y1);
      // Box edges are clipped to the window, and negative starts begin at 0.
      for (int y = b.y1 < 0 ? 0 : b.y1; y < b.y2 && y < rec->height; ++y)
        for (int x = b.x1 < 0 ? 0 : b.x1; x < b.x2 && x < rec->width; ++x)
          s->inside[static_cast<size_t>(y) * static_cast<size_t>(rec->width) + static_cast<size_t>(x)] = 1;
    }
    wl_surface_set_input_region(s->surface, input);
    wl_region_destroy(input);
  }
  present_pixels(wnd);
}

// Drops every buffer, the picture and the mask. The next window_pixels call reallocates the
// picture.
void release_pixels(Surface* s) {
  for (ShmBuffer& b : s->buffers) drop_shm_buffer(b);
  s->picture.clear();
  s->inside.clear();
}

}  // namespace tvxp::internal::wl
