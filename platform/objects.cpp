// The one table of the layer's objects, the stock objects that every memory
// surface starts with, and their release through delete_object.
#include <tvxp/bitmap.h>

#include "objects.h"

namespace tvxp {
namespace internal {

Objects g_objects;

namespace {

HBITMAP make_stock_bitmap() {
  DibImage image{};
  image.width = image.height = 1;
  image.bits = 1;
  image.stride = 4;
  image.pixels = static_cast<uint8_t*>(std::calloc(4, 1));
  image.colors[1] = 0xFFFFFF;
  image.color_count = 2;
  return image.pixels ? g_objects.add<BitmapRecord>(image) : 0;
}

}  // namespace

// Here, after the table, so that they are made after it (initialisation
// follows the order within a file) and before any object a program asks for.
const HBITMAP STOCK_BITMAP = make_stock_bitmap();
const HPALETTE STOCK_PALETTE = g_objects.add<PaletteRecord>(uint16_t{16});

}  // namespace internal

using namespace internal;

bool delete_object(HGDIOBJ obj) {
  // Stock objects stay, and a window's shape goes with the window.
  if (obj == STOCK_BITMAP || obj == STOCK_PALETTE) return false;
  const RegionRecord* region = g_objects.get<RegionRecord>(obj);
  if (region && region->owned_by_window) return false;
  return g_objects.release<BitmapRecord>(obj) || g_objects.release<PaletteRecord>(obj) ||
         g_objects.release<RegionRecord>(obj);
}

}  // namespace tvxp
