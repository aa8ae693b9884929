// The registry of window classes, by name.
#include <tvxp/window.h>

#include <string>
#include <vector>

#include "failure.h"
#include "window_queries.h"

namespace tvxp {
namespace {

// Each record keeps its own copy of the class name, because the caller's WNDCLASS only points at a
// string the caller owns.
struct ClassRecord {
  std::string name;
  WNDCLASS cls;
};

std::vector<ClassRecord> g_classes;

ClassRecord* find_class(const char* name) {
  if (!name) return nullptr;
  for (ClassRecord& c : g_classes)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace

using namespace internal;

uint16_t register_class(const WNDCLASS& cls) {
  if (!cls.name || !*cls.name || !cls.proc) return internal::fail("a window class needs a name and a window procedure");
  // A duplicate name is refused, so each name appears at most once and find_class can stop at the
  // first match.
  if (find_class(cls.name)) return internal::fail("the window class '%s' is already registered", cls.name);
  ClassRecord rec;
  rec.name = cls.name;
  rec.cls = cls;
  // The stored copy drops the caller's name pointer; get_class_info points the name back at the
  // record's own string.
  rec.cls.name = nullptr;
  g_classes.push_back(rec);
  // The returned value is 0xC000 plus the new count of classes, so the first class gets 0xC001 and
  // the third gets 0xC003.
  return static_cast<uint16_t>(0xC000 + g_classes.size());
}

bool internal::get_class_info(const char* name, WNDCLASS* out) {
  ClassRecord* c = find_class(name);
  if (!c) return false;
  if (out) {
    *out = c->cls;
    out->name = c->name.c_str();
  }
  return true;
}

uint16_t register_class_ex(const WNDCLASSEX& cls) {
  // Only style, procedure, icon, cursor, background and name carry over into the plain class;
  // every other WNDCLASSEX field is dropped.
  WNDCLASS plain{cls.style, cls.lpfnWndProc, cls.hIcon, cls.hCursor, cls.hbrBackground, cls.lpszClassName};
  return register_class(plain);
}

bool get_class_info_ex(const char* name, WNDCLASSEX* out) {
  WNDCLASS plain;
  if (!get_class_info(name, &plain)) return false;
  // The rebuilt WNDCLASSEX leaves the remaining fields zero or null and gives the class icon as
  // the small icon too.
  if (out) {
    *out = WNDCLASSEX{48, plain.style, plain.proc, 0, 0, 0, plain.icon, plain.cursor, plain.background, nullptr,
                      plain.name, plain.icon};
  }
  return true;
}

}  // namespace tvxp
