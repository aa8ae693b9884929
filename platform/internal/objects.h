// Every object the layer hands out a handle for, windows aside: bitmaps,
// palettes, memory surfaces, the device contexts of windows, regions,
// brushes, cursors, GL contexts and memory blocks. One table holds them all,
// and what each kind holds and frees is written here, so that an object's
// life is read in one file.
#pragma once

#include <GL/glx.h>
#include <pixman.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <tvxp/bmp.h>
#include <tvxp/types.h>

namespace tvxp::internal {

// Handles carry their kind in the top byte and their place in the table
// below it. A place is never given out again, so a released handle stays
// invalid, and a handle of one kind never passes for another.
template <class... Records>
class HandleTable {
 public:
  // A handle for a new record made from `args`; 0 when the table is full.
  template <class R, class... Args>
  Handle add(Args&&... args) {
    static_assert(kind<R>() != 0, "not a kind of this table");
    if (slots_.size() >= PLACE_MASK) return 0;
    slots_.emplace_back(std::unique_ptr<R>(new R{std::forward<Args>(args)...}));
    ++live_[kind<R>()];
    return kind<R>() << PLACE_BITS | static_cast<Handle>(slots_.size());
  }

  // The record behind a live handle of kind R, or nullptr.
  template <class R>
  R* get(Handle h) {
    static_assert(kind<R>() != 0, "not a kind of this table");
    const size_t place = h & PLACE_MASK;
    if (h >> PLACE_BITS != kind<R>() || place == 0 || place > slots_.size()) return nullptr;
    const auto* p = std::get_if<std::unique_ptr<R>>(&slots_[place - 1]);
    return p ? p->get() : nullptr;
  }

  // Destroys the record behind a live handle of kind R; false for anything
  // else.
  template <class R>
  bool release(Handle h) {
    if (!get<R>(h)) return false;
    slots_[(h & PLACE_MASK) - 1] = std::monostate{};
    --live_[kind<R>()];
    return true;
  }

  // Records of kind R not yet released.
  template <class R>
  size_t live() const {
    return live_[kind<R>()];
  }

 private:
  static constexpr unsigned PLACE_BITS = 24;
  static constexpr Handle PLACE_MASK = (Handle{1} << PLACE_BITS) - 1;

  // A kind is the record type's place in the list, from 1.
  template <class R>
  static constexpr Handle kind() {
    Handle k = 0, i = 0;
    ((++i, k = std::is_same_v<R, Records> ? i : k), ...);
    return k;
  }

  std::deque<std::variant<std::monostate, std::unique_ptr<Records>...>> slots_;
  std::array<size_t, sizeof...(Records) + 1> live_{};
};

// A bitmap owns its pixels.
struct BitmapRecord {
  DibImage image;
  explicit BitmapRecord(const DibImage& decoded) : image(decoded) {}
  ~BitmapRecord() { free_dib(&image); }
  BitmapRecord(const BitmapRecord&) = delete;
  BitmapRecord& operator=(const BitmapRecord&) = delete;
};

// A palette never changes how a pixel is shown (the display is true colour),
// so its colours are not kept: only how many it has.
struct PaletteRecord {
  uint16_t entries;
};

// A drawing surface in memory and what is selected into it, which is not
// released with it.
struct SurfaceRecord {
  HBITMAP bitmap;
  HPALETTE palette;
};

// The device context of a window.
struct DcRecord {
  HWND wnd;
};

struct RegionRecord {
  pixman_region32_t region;
  bool owned_by_window = false;  // a window's shape, which only the window releases
  RegionRecord() { pixman_region32_init(&region); }
  ~RegionRecord() { pixman_region32_fini(&region); }
  RegionRecord(const RegionRecord&) = delete;
  RegionRecord& operator=(const RegionRecord&) = delete;
};

struct BrushRecord {
  bool null_brush;
  uint32_t rgb;  // 0x00RRGGBB
};

// A cursor, or an icon: one record serves as either.
struct CursorRecord {
  Cursor xcursor = 0;
  int system_id = 0;  // IDC_* for a system cursor, which Wayland takes from the cursor theme
  int width = 0, height = 0;
  int hot_x = 0, hot_y = 0;
  std::vector<unsigned long> net_wm_icon;  // width, height, then ARGB pixels, as _NET_WM_ICON wants
};

// A GL context. gl_delete_context destroys it before it releases the
// record, not the record itself: at exit, when the table goes, the display
// may be gone already.
struct ContextRecord {
  GLXContext ctx;
  int format;
  void* egl_context = nullptr;  // on Wayland, in place of ctx
};

// A movable memory block, from malloc.
struct BlockRecord {
  void* memory;
  explicit BlockRecord(void* allocated) : memory(allocated) {}
  ~BlockRecord() { std::free(memory); }
  BlockRecord(const BlockRecord&) = delete;
  BlockRecord& operator=(const BlockRecord&) = delete;
};

using Objects = HandleTable<BitmapRecord, PaletteRecord, SurfaceRecord, DcRecord, RegionRecord, BrushRecord,
                            CursorRecord, ContextRecord, BlockRecord>;
extern Objects g_objects;

// The bitmap (1 x 1, monochrome, black) and palette (16 entries) that every
// memory surface starts with. Neither can be deleted.
extern const HBITMAP STOCK_BITMAP;
extern const HPALETTE STOCK_PALETTE;

}  // namespace tvxp::internal
