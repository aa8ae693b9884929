// Movable memory blocks: a handle over malloc'd memory, so that a buffer can
// grow under its handle. Locks are not counted: a block moves in
// global_realloc alone, whoever holds its address.
#include <tvxp/gdi.h>

#include <cstdlib>

#include "objects.h"

namespace tvxp {

using namespace internal;

HGLOBAL global_alloc(UINT, size_t bytes) {
  // A block of 0 bytes still has an address, so that lock works on it.
  void* p = std::malloc(bytes ? bytes : 1);
  const HGLOBAL h = p ? g_objects.add<BlockRecord>(p) : 0;
  if (!h) std::free(p);
  return h;
}

HGLOBAL global_realloc(HGLOBAL block, size_t bytes, UINT) {
  BlockRecord* rec = g_objects.get<BlockRecord>(block);
  void* p = rec ? std::realloc(rec->memory, bytes ? bytes : 1) : nullptr;
  if (!p) return 0;
  rec->memory = p;
  return block;
}

void* global_lock(HGLOBAL block) {
  const BlockRecord* rec = g_objects.get<BlockRecord>(block);
  return rec ? rec->memory : nullptr;
}

bool global_unlock(HGLOBAL) { return false; }

HGLOBAL global_free(HGLOBAL block) { return g_objects.release<BlockRecord>(block) ? 0 : block; }

}  // namespace tvxp
