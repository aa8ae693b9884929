// The modal message box drawn with Xlib: its own top-level window, the text
// in lines, an icon made of simple shapes and one or two push buttons.
#include "msgbox_x11.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <string>
#include <vector>

#include "msgbox_layout.h"
#include "text_codec.h"
#include "wm.h"
#include "x11_common.h"

namespace tvxp::internal::x11 {
namespace {

using msgbox::Button;

struct Box {
  Display* dpy = nullptr;
  Window win = 0;
  GC gc = nullptr;
  XFontSet fontset = nullptr;
  XFontStruct* font = nullptr;
  Colormap cmap = 0;
  std::vector<unsigned long> allocated;

  // Its lines are as drawn: UTF-8 for the font set, Latin-1 for the core font.
  msgbox::Box m;

  bool key_armed[256] = {};  // press seen by the box
  bool key_stale[256] = {};  // already down when the box appeared
};

int text_width(const Box& b, const std::string& s) {
  if (s.empty()) return 0;
  if (b.fontset) {
    XRectangle ink, logical;
    Xutf8TextExtents(b.fontset, s.data(), static_cast<int>(s.size()), &ink, &logical);
    return logical.width;
  }
  return XTextWidth(b.font, s.data(), static_cast<int>(s.size()));
}

void draw_text(const Box& b, int x, int baseline, const std::string& s) {
  if (s.empty()) return;
  if (b.fontset)
    Xutf8DrawString(b.dpy, b.win, b.fontset, b.gc, x, baseline, s.data(), static_cast<int>(s.size()));
  else
    XDrawString(b.dpy, b.win, b.gc, x, baseline, s.data(), static_cast<int>(s.size()));
}

unsigned long colour(Box& b, uint32_t rgb) {
  bool allocated = false;
  unsigned long pixel = wm::rgb_pixel(b.dpy, DefaultVisual(b.dpy, screen()), b.cmap, rgb, &allocated);
  if (allocated) b.allocated.push_back(pixel);
  return pixel;
}

struct Palette {
  unsigned long content, strip, strip_line, text, face, face_down, edge, default_edge;
  unsigned long question, error, warning, warning_edge, info, white;
};

void fill_circle(Box& b, int x, int y, int d) { XFillArc(b.dpy, b.win, b.gc, x, y, d, d, 0, 360 * 64); }

// The icon, in a 32-pixel square at (x, y).
void draw_icon(Box& b, const Palette& p) {
  const int x = b.m.icon_x, y = b.m.icon_y;
  switch (b.m.icon) {
    case MB_ICONQUESTION: {
      XSetForeground(b.dpy, b.gc, p.question);
      fill_circle(b, x, y, msgbox::ICON);
      XSetForeground(b.dpy, b.gc, p.white);
      XSetLineAttributes(b.dpy, b.gc, 4, LineSolid, CapRound, JoinRound);
      // The hook of the question mark, then its stem and dot.
      XDrawArc(b.dpy, b.win, b.gc, x + 10, y + 6, 12, 11, 170 * 64, -250 * 64);
      XDrawLine(b.dpy, b.win, b.gc, x + 16, y + 17, x + 16, y + 19);
      fill_circle(b, x + 13, y + 22, 6);
      break;
    }
    case MB_ICONERROR: {
      XSetForeground(b.dpy, b.gc, p.error);
      fill_circle(b, x, y, msgbox::ICON);
      XSetForeground(b.dpy, b.gc, p.white);
      XSetLineAttributes(b.dpy, b.gc, 4, LineSolid, CapRound, JoinRound);
      XDrawLine(b.dpy, b.win, b.gc, x + 10, y + 10, x + 22, y + 22);
      XDrawLine(b.dpy, b.win, b.gc, x + 22, y + 10, x + 10, y + 22);
      break;
    }
    case MB_ICONWARNING: {
      XPoint tri[3] = {{static_cast<short>(x + 16), static_cast<short>(y + 1)},
                       {static_cast<short>(x + 31), static_cast<short>(y + 29)},
                       {static_cast<short>(x + 1), static_cast<short>(y + 29)}};
      XSetForeground(b.dpy, b.gc, p.warning);
      XFillPolygon(b.dpy, b.win, b.gc, tri, 3, Convex, CoordModeOrigin);
      XSetForeground(b.dpy, b.gc, p.warning_edge);
      XSetLineAttributes(b.dpy, b.gc, 1, LineSolid, CapButt, JoinMiter);
      XPoint outline[4] = {tri[0], tri[1], tri[2], tri[0]};
      XDrawLines(b.dpy, b.win, b.gc, outline, 4, CoordModeOrigin);
      XSetForeground(b.dpy, b.gc, p.text);
      XSetLineAttributes(b.dpy, b.gc, 4, LineSolid, CapRound, JoinRound);
      XDrawLine(b.dpy, b.win, b.gc, x + 16, y + 11, x + 16, y + 19);
      fill_circle(b, x + 13, y + 22, 5);
      break;
    }
    case MB_ICONINFORMATION: {
      XSetForeground(b.dpy, b.gc, p.info);
      fill_circle(b, x, y, msgbox::ICON);
      XSetForeground(b.dpy, b.gc, p.white);
      fill_circle(b, x + 13, y + 6, 6);
      XFillRectangle(b.dpy, b.win, b.gc, x + 14, y + 14, 5, 12);
      XFillRectangle(b.dpy, b.win, b.gc, x + 11, y + 14, 4, 2);
      XFillRectangle(b.dpy, b.win, b.gc, x + 11, y + 24, 11, 2);
      break;
    }
    default:
      break;
  }
  XSetLineAttributes(b.dpy, b.gc, 1, LineSolid, CapButt, JoinMiter);
}

void draw(Box& b, const Palette& p) {
  XSetForeground(b.dpy, b.gc, p.content);
  XFillRectangle(b.dpy, b.win, b.gc, 0, 0, static_cast<unsigned>(b.m.width), static_cast<unsigned>(b.m.strip_y));
  XSetForeground(b.dpy, b.gc, p.strip);
  XFillRectangle(b.dpy, b.win, b.gc, 0, b.m.strip_y, static_cast<unsigned>(b.m.width),
                 static_cast<unsigned>(b.m.height - b.m.strip_y));
  XSetForeground(b.dpy, b.gc, p.strip_line);
  XDrawLine(b.dpy, b.win, b.gc, 0, b.m.strip_y, b.m.width, b.m.strip_y);

  if (b.m.icon) draw_icon(b, p);

  XSetForeground(b.dpy, b.gc, p.text);
  for (size_t i = 0; i < b.m.lines.size(); ++i)
    draw_text(b, b.m.text_x, msgbox::line_baseline(b.m, i), b.m.lines[i]);

  for (size_t i = 0; i < b.m.buttons.size(); ++i) {
    const Button& k = b.m.buttons[i];
    bool focused = static_cast<int>(i) == b.m.focus;
    XSetForeground(b.dpy, b.gc, static_cast<int>(i) == b.m.pressed ? p.face_down : p.face);
    XFillRectangle(b.dpy, b.win, b.gc, k.x, k.y, static_cast<unsigned>(k.w), static_cast<unsigned>(k.h));
    XSetForeground(b.dpy, b.gc, focused ? p.default_edge : p.edge);
    XDrawRectangle(b.dpy, b.win, b.gc, k.x, k.y, static_cast<unsigned>(k.w - 1), static_cast<unsigned>(k.h - 1));
    if (focused) {
      // The default button wears a double outline and the focus dots.
      XDrawRectangle(b.dpy, b.win, b.gc, k.x + 1, k.y + 1, static_cast<unsigned>(k.w - 3),
                     static_cast<unsigned>(k.h - 3));
      XSetForeground(b.dpy, b.gc, p.text);
      XSetLineAttributes(b.dpy, b.gc, 1, LineOnOffDash, CapButt, JoinMiter);
      static const char dots[] = {1, 1};
      XSetDashes(b.dpy, b.gc, 0, dots, 2);
      XDrawRectangle(b.dpy, b.win, b.gc, k.x + 4, k.y + 4, static_cast<unsigned>(k.w - 9),
                     static_cast<unsigned>(k.h - 9));
      XSetLineAttributes(b.dpy, b.gc, 1, LineSolid, CapButt, JoinMiter);
    }
    XSetForeground(b.dpy, b.gc, p.text);
    draw_text(b, k.label_x, k.label_baseline, k.label);
  }
  XFlush(b.dpy);
}

bool load_fonts(Box& b) {
  char** missing = nullptr;
  int missing_count = 0;
  char* def = nullptr;
  b.fontset = XCreateFontSet(b.dpy, "-*-*-medium-r-normal--*-120-*-*-*-*-*-*", &missing, &missing_count, &def);
  if (missing) XFreeStringList(missing);
  if (b.fontset) {
    XFontSetExtents* e = XExtentsOfFontSet(b.fontset);
    b.m.ascent = -e->max_logical_extent.y;
    b.m.descent = e->max_logical_extent.height - b.m.ascent;
    if (b.m.ascent > 0) return true;
    XFreeFontSet(b.dpy, b.fontset);
    b.fontset = nullptr;
  }
  b.font = XLoadQueryFont(b.dpy, "fixed");
  if (!b.font) return false;
  b.m.ascent = b.font->ascent;
  b.m.descent = b.font->descent;
  return true;
}

bool create_window(Box& b, const std::string& caption, const Palette& p) {
  Display* dpy = b.dpy;
  // Centred on the primary monitor.
  const Monitor m = primary_monitor();
  int x = m.x + std::max(m.width - b.m.width, 0) / 2;
  int y = m.y + std::max(m.height - b.m.height, 0) / 2;
  XSetWindowAttributes attr;
  attr.background_pixel = p.strip;
  attr.border_pixel = p.edge;
  attr.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                    StructureNotifyMask | FocusChangeMask;
  b.win = XCreateWindow(dpy, root(), x, y, static_cast<unsigned>(b.m.width),
                        static_cast<unsigned>(b.m.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                        CWBackPixel | CWBorderPixel | CWEventMask, &attr);
  if (!b.win) return false;
  own_window(b.win);

  wm::set_title(dpy, b.win, caption);
  wm::set_class_hint(dpy, b.win, "message_box", "MessageBox");

  wm::set_dialog_type(dpy, b.win);

  wm::Placement placement;
  placement.x = x;
  placement.y = y;
  placement.fixed_size = true;
  placement.width = b.m.width;
  placement.height = b.m.height;
  wm::set_size_and_input_hints(dpy, b.win, placement);
  // A box offers only its answers: it can be moved, never resized or
  // maximised, and a Yes/No box has no close button, since closing is no
  // answer to its question. An OK box's close button answers OK.
  wm::set_frame_hints(dpy, b.win, b.m.yes_no ? WS_CAPTION : WS_CAPTION | WS_SYSMENU);
  // NOTE: a window manager kills the client of a window whose protocols lack
  // WM_DELETE_WINDOW when its close action is used anyway, so the Yes/No box
  // takes the request too, and ignores it.
  wm::accept_close_requests(dpy, b.win);

  b.gc = XCreateGC(dpy, b.win, 0, nullptr);
  if (!b.gc) return false;
  if (b.font) XSetFont(dpy, b.gc, b.font->fid);
  return true;
}

Bool for_box(Display*, XEvent* ev, XPointer arg) {
  return ev->xany.window == *reinterpret_cast<Window*>(arg) ? True : False;
}

// NOTE: where the server's XKB lacks detectable auto-repeat, a held key sends
// release/press pairs with one time stamp; the predicate only looks (it never
// takes the event).
struct RepeatProbe {
  Window win;
  unsigned keycode;
  Time time;
  bool found;
};

Bool probe_repeat(Display*, XEvent* ev, XPointer arg) {
  RepeatProbe* r = reinterpret_cast<RepeatProbe*>(arg);
  if (ev->type == KeyPress && ev->xkey.window == r->win && ev->xkey.keycode == r->keycode && ev->xkey.time == r->time)
    r->found = true;
  return False;
}

bool is_auto_repeat(Box& b, const XKeyEvent& ev) {
  RepeatProbe r{b.win, ev.keycode, ev.time, false};
  XEvent unused;
  XEventsQueued(b.dpy, QueuedAfterReading);
  XCheckIfEvent(b.dpy, &unused, probe_repeat, reinterpret_cast<XPointer>(&r));
  return r.found;
}

// The key's code for the box, from the symbol of its first level, so Shift
// and Caps Lock change nothing; only a key whose first level is the backward
// tab moves the focus back.
uint32_t box_key(KeySym sym, bool* shift) {
  *shift = false;
  switch (sym) {
    case XK_Return:
    case XK_KP_Enter:
      return VK_RETURN;
    case XK_space:
      return VK_SPACE;
    case XK_y:
    case XK_Y:
      return 'Y';
    case XK_n:
    case XK_N:
      return 'N';
    case XK_Escape:
      return VK_ESCAPE;
    case XK_ISO_Left_Tab:
      *shift = true;
      return VK_TAB;
    case XK_Tab:
      return VK_TAB;
    case XK_Right:
      return VK_RIGHT;
    case XK_Left:
      return VK_LEFT;
    default:
      return 0;
  }
}

// Keys held when the box appears cannot answer it: they wait for their release.
void mark_held_keys(Box& b) {
  char keys[32];
  XQueryKeymap(b.dpy, keys);
  for (int k = 0; k < 256; ++k)
    if ((keys[k / 8] >> (k % 8)) & 1) b.key_stale[k] = !b.key_armed[k];
}

int run(Box& b, const Palette& p) {
  Display* dpy = b.dpy;
  for (;;) {
    XEvent ev;
    XIfEvent(dpy, &ev, for_box, reinterpret_cast<XPointer>(&b.win));
    switch (ev.type) {
      case Expose:
        if (ev.xexpose.count == 0) draw(b, p);
        break;
      case MapNotify:
        mark_held_keys(b);
        // NOTE: without a window manager the server leaves the focus where it
        // was (often following the pointer), so the box takes it itself.
        trap_begin();
        XSetInputFocus(dpy, b.win, RevertToPointerRoot, CurrentTime);
        trap_end();
        break;
      case KeyPress: {
        unsigned k = ev.xkey.keycode & 0xFF;
        if (!b.key_stale[k]) b.key_armed[k] = true;
        break;
      }
      case KeyRelease: {
        unsigned k = ev.xkey.keycode & 0xFF;
        if (is_auto_repeat(b, ev.xkey)) break;
        if (b.key_stale[k]) {
          b.key_stale[k] = false;
          break;
        }
        if (!b.key_armed[k]) break;
        b.key_armed[k] = false;
        bool shift = false;
        uint32_t vk = box_key(XLookupKeysym(&ev.xkey, 0), &shift);
        msgbox::Outcome o = msgbox::key_released(b.m, vk, shift);
        if (o.answer) return o.answer;
        if (o.redraw) draw(b, p);
        break;
      }
      case ButtonPress:
        if (ev.xbutton.button == Button1 && msgbox::pointer_pressed(b.m, ev.xbutton.x, ev.xbutton.y).redraw)
          draw(b, p);
        break;
      case ButtonRelease:
        if (ev.xbutton.button == Button1) {
          msgbox::Outcome o = msgbox::pointer_released(b.m, ev.xbutton.x, ev.xbutton.y);
          if (o.answer) return o.answer;
          if (o.redraw) draw(b, p);
        }
        break;
      case ClientMessage:
        if (wm::is_close_request(ev)) {
          int answer = msgbox::close_answer(b.m);
          if (answer) return answer;
        }
        break;
      case DestroyNotify:
        // Another client destroyed the box: no answer was given, as when the
        // box cannot be shown at all.
        if (ev.xdestroywindow.window == b.win) {
          note_window_gone(b.win);
          b.win = 0;
          return 0;
        }
        break;
      default:
        break;
    }
  }
}

void destroy(Box& b) {
  Display* dpy = b.dpy;
  trap_begin();
  if (b.win) {
    disown_window(b.win);
    XDestroyWindow(dpy, b.win);
  }
  if (b.gc) XFreeGC(dpy, b.gc);
  if (b.fontset) XFreeFontSet(dpy, b.fontset);
  if (b.font) XFreeFont(dpy, b.font);
  if (!b.allocated.empty())
    XFreeColors(dpy, b.cmap, b.allocated.data(), static_cast<int>(b.allocated.size()), 0);
  XSync(dpy, False);
  trap_end();
  // Events still queued for the destroyed window would only confuse the rest
  // of the layer.
  XEvent ev;
  while (XCheckIfEvent(dpy, &ev, for_box, reinterpret_cast<XPointer>(&b.win))) {
  }
}

// The UTF-8 font set needs a UTF-8 character type while it is made and used;
// the program's own setting comes back afterwards.
struct Utf8Locale {
  std::string saved;
  bool changed = false;

  static bool is_utf8() {
    const char* cs = nl_langinfo(CODESET);
    return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
  }

  Utf8Locale() {
    const char* now = std::setlocale(LC_CTYPE, nullptr);
    if (now) saved = now;
    if (is_utf8() && XSupportsLocale()) return;
    changed = true;
    for (const char* name : {"", "C.UTF-8", "C.utf8", "en_US.UTF-8"})
      if (std::setlocale(LC_CTYPE, name) && is_utf8() && XSupportsLocale()) return;
    std::setlocale(LC_CTYPE, saved.c_str());
    changed = false;
  }
  ~Utf8Locale() {
    if (changed) std::setlocale(LC_CTYPE, saved.c_str());
  }
};

}  // namespace

int show_message_box(const std::string& text, const std::string& caption, UINT style) {
  Display* dpy = display();
  if (!dpy) return 0;
  Utf8Locale locale;

  Box b;
  b.dpy = dpy;
  b.cmap = DefaultColormap(dpy, screen());
  b.m = msgbox::make_box(style);

  trap_begin();
  bool fonts = load_fonts(b);
  trap_end();
  if (!fonts) {
    destroy(b);
    return 0;
  }
  b.m.lines = msgbox::split_lines(b.fontset ? text : text::utf8_to_latin1(text));
  msgbox::layout(b.m, [&b](const std::string& s) { return text_width(b, s); }, b.m.ascent, b.m.descent);

  trap_begin();
  Palette p{colour(b, msgbox::C_CONTENT),  colour(b, msgbox::C_STRIP),        colour(b, msgbox::C_STRIP_LINE),
            colour(b, msgbox::C_TEXT),     colour(b, msgbox::C_FACE),         colour(b, msgbox::C_FACE_DOWN),
            colour(b, msgbox::C_EDGE),     colour(b, msgbox::C_DEFAULT_EDGE), colour(b, msgbox::C_QUESTION),
            colour(b, msgbox::C_ERROR),    colour(b, msgbox::C_WARNING),      colour(b, msgbox::C_WARNING_EDGE),
            colour(b, msgbox::C_INFO),     colour(b, msgbox::C_WHITE)};
  bool made = create_window(b, caption, p);
  int err = trap_end();
  if (!made || err != 0) {
    destroy(b);
    return 0;
  }

  // Held keys must not repeat into the box as fresh presses.
  Bool supported = False;
  Bool detectable_before = XkbGetDetectableAutoRepeat(dpy, &supported);
  XkbSetDetectableAutoRepeat(dpy, True, &supported);

  trap_begin();
  XMapRaised(dpy, b.win);
  err = trap_end();
  int answer = err == 0 ? run(b, p) : 0;

  if (!detectable_before) XkbSetDetectableAutoRepeat(dpy, False, &supported);
  destroy(b);
  return answer;
}

}  // namespace tvxp::internal::x11
