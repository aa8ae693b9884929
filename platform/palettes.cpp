// Logical palettes and their selection into memory surfaces. The display is
// true colour, so a palette never changes how a pixel is shown: colour-table
// images are converted through their own table. All a palette keeps is how
// many entries it has, which realising it reports.
#include <tvxp/gdi.h>

#include <deque>
#include <unordered_map>

#include "gdi_internal.h"
#include "window_internal.h"

namespace tvxp {
namespace internal {
namespace {

struct PaletteRecord {
  bool alive = false;
  uint16_t entries = 0;
};

std::deque<PaletteRecord> g_palettes;
size_t g_live_palettes = 0;
// The palette each surface holds; absent means the stock palette.
std::unordered_map<HDC, HPALETTE> g_selected;

constexpr uint32_t STOCK_PALETTE_INDEX = 0xFFFFFEu;
// The stock palette: the sixteen colours every display can show.
constexpr uint16_t STOCK_ENTRIES = 16;

// The entry count of a palette, 0 for anything else.
uint16_t entries_of(HPALETTE h) {
  if (h == stock_palette()) return STOCK_ENTRIES;
  if (kind_of(h) != ObjectKind::palette) return 0;
  const uint32_t i = index_of(h);
  return i < g_palettes.size() && g_palettes[i].alive ? g_palettes[i].entries : 0;
}

HPALETTE add_palette(uint16_t entries) {
  if (g_palettes.size() >= STOCK_PALETTE_INDEX) return 0;
  g_palettes.push_back({true, entries});
  ++g_live_palettes;
  return make_handle(ObjectKind::palette, static_cast<uint32_t>(g_palettes.size() - 1));
}

}  // namespace

HPALETTE stock_palette() { return make_handle(ObjectKind::palette, STOCK_PALETTE_INDEX); }

HPALETTE selected_palette(HDC h) {
  auto it = g_selected.find(h);
  return it == g_selected.end() ? stock_palette() : it->second;
}

void forget_dc_palette(HDC h) { g_selected.erase(h); }

size_t live_palettes() { return g_live_palettes; }

bool palette_delete(HPALETTE h) {
  if (h == stock_palette() || !entries_of(h)) return false;
  g_palettes[index_of(h)].alive = false;
  --g_live_palettes;
  // Surfaces that still hold it fall back to the stock palette.
  for (auto it = g_selected.begin(); it != g_selected.end();)
    it = it->second == h ? g_selected.erase(it) : std::next(it);
  return true;
}

}  // namespace internal

using namespace internal;

// A halftone palette has 256 entries, whose colours nothing would read.
HPALETTE create_halftone_palette(HDC) { return add_palette(256); }

HPALETTE create_palette(const LOGPALETTE* palette) {
  if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0) return 0;
  return add_palette(palette->palNumEntries);
}

HPALETTE select_palette(HDC h, HPALETTE palette, bool force_background) {
  // Foreground and background differ only on a colormapped display.
  (void)force_background;
  if (!is_memory_dc(h) || !entries_of(palette)) return 0;
  const HPALETTE previous = selected_palette(h);
  if (palette == stock_palette())
    g_selected.erase(h);
  else
    g_selected[h] = palette;
  return previous;
}

UINT realize_palette(HDC h) { return is_memory_dc(h) ? entries_of(selected_palette(h)) : 0; }

}  // namespace tvxp
