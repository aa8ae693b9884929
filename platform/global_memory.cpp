// Movable memory blocks: a handle over malloc'd memory, so that a buffer can
// grow under its handle. Locks are not counted: a block moves in
// global_realloc alone, whoever holds its address.
#include <tvxp/gdi.h>

#include <cstdlib>
#include <deque>

#include "gdi_internal.h"
#include "window_internal.h"

namespace tvxp {
namespace internal {
namespace {

struct BlockRecord {
  bool alive = false;
  void* memory = nullptr;
};

std::deque<BlockRecord> g_blocks;
size_t g_live_blocks = 0;

BlockRecord* record(HGLOBAL h) {
  if (kind_of(h) != ObjectKind::global) return nullptr;
  const uint32_t i = index_of(h);
  if (i >= g_blocks.size() || !g_blocks[i].alive) return nullptr;
  return &g_blocks[i];
}

}  // namespace

size_t live_global_blocks() { return g_live_blocks; }

}  // namespace internal

using namespace internal;

HGLOBAL global_alloc(UINT, size_t bytes) {
  if (g_blocks.size() >= 0xFFFFFEu) return 0;
  // A block of 0 bytes still has an address, so that lock works on it.
  void* p = std::malloc(bytes ? bytes : 1);
  if (!p) return 0;
  g_blocks.push_back({true, p});
  ++g_live_blocks;
  return make_handle(ObjectKind::global, static_cast<uint32_t>(g_blocks.size() - 1));
}

HGLOBAL global_realloc(HGLOBAL block, size_t bytes, UINT) {
  BlockRecord* rec = record(block);
  void* p = rec ? std::realloc(rec->memory, bytes ? bytes : 1) : nullptr;
  if (!p) return 0;
  rec->memory = p;
  return block;
}

void* global_lock(HGLOBAL block) {
  BlockRecord* rec = record(block);
  return rec ? rec->memory : nullptr;
}

bool global_unlock(HGLOBAL) { return false; }

HGLOBAL global_free(HGLOBAL block) {
  BlockRecord* rec = record(block);
  if (!rec) return block;
  std::free(rec->memory);
  *rec = BlockRecord{};
  --g_live_blocks;
  return 0;
}

}  // namespace tvxp
