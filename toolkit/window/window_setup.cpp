// The toolkit's window: settings, classes, creation, GL context, teardown.
#include <tarvex/hover_button.h>
#include <tarvex/input.h>
#include <tarvex/vertex.h>
#include <tarvex/window.h>

#include <GL/gl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <tvxp/failure.h>
#include <tvxp/gl.h>
#include <tvxp/msgbox.h>

namespace Tarvex {

HWND HWINDOW = 0;
HDC DCWINDOW = 0;
HGLRC RCWINDOW = 0;
int32_t WIDTH = 0;
int32_t HEIGHT = 0;
int32_t BITS = 0;
bool FULLSCREEN = false;
bool ACTIVE = false;
int32_t SETTYPECURSOR = 0;
int32_t SETTYPEICON = 0;
const char* CURSORFILE = nullptr;
const char* ICONFILE = nullptr;
uint32_t PIXEL_FORMAT_FLAGS = 0;
bool SHOWMENUBAR = false;
void (*CREATEMENUBAR)() = nullptr;
void (*CREATEMOUSEMENU)() = nullptr;
int32_t (*GETINPUTCOMMAND)(HWND, UINT, WPARAM, LPARAM) = nullptr;
bool SHOWSTATUSBAR = false;
HWND HSTATUS = 0;
HWND AWND = 0;
TFILENAME FILENAME = {};
int32_t STATUSITEM[21] = {};
int32_t MAXSTATUSITEM = 0;
int32_t EDGES[21] = {};
tvxp::WNDCLASSEX WINDOWCLASSEX = {};
uint32_t START = 0;
bool FOGONOFF = false;
uint32_t OBJNULL = 0;

namespace {

const char GL_WINDOW_CLASS[] = "GLWindow";
const uint32_t STYLE_WINDOWED = tvxp::WS_POPUP | tvxp::WS_VISIBLE | tvxp::WS_CLIPSIBLINGS | tvxp::WS_CLIPCHILDREN |
                                tvxp::WS_CAPTION | tvxp::WS_SYSMENU | tvxp::WS_MINIMIZEBOX;
const uint32_t STYLE_FULLSCREEN = tvxp::WS_POPUP | tvxp::WS_VISIBLE | tvxp::WS_CLIPSIBLINGS |
                                  tvxp::WS_CLIPCHILDREN | tvxp::WS_BORDER | tvxp::WS_SYSMENU;
const uint32_t STATUS_STYLE = tvxp::WS_CHILD | tvxp::WS_VISIBLE;
// Double-buffered RGBA drawn to a window by OpenGL, asking for stereo and
// the generic-format flags as well.
const uint32_t PIXEL_FORMAT_REQUEST_FLAGS = tvxp::PFD_DOUBLEBUFFER | tvxp::PFD_STEREO | tvxp::PFD_DRAW_TO_WINDOW |
                                            tvxp::PFD_SUPPORT_OPENGL | tvxp::PFD_GENERIC_FORMAT |
                                            tvxp::PFD_GENERIC_ACCELERATED;
// The system ignores the layer type; the request has always carried 1.
const uint8_t PIXEL_FORMAT_LAYER_TYPE = 1;
const int STATUS_ID = 30482;

// The system cursor of each cursor code (ARROW ... HELP); 0 where the code
// names none.
const int SYSTEM_CURSOR[17] = {0,
                               tvxp::IDC_ARROW,    tvxp::IDC_IBEAM,    tvxp::IDC_WAIT,   tvxp::IDC_CROSS,
                               tvxp::IDC_UPARROW,  tvxp::IDC_SIZE,     0,                tvxp::IDC_SIZENWSE,
                               tvxp::IDC_SIZENESW, tvxp::IDC_SIZEWE,   tvxp::IDC_SIZENS, tvxp::IDC_SIZEALL,
                               tvxp::IDC_NO,       tvxp::IDC_HAND,     tvxp::IDC_APPSTARTING, tvxp::IDC_HELP};

tvxp::HCURSOR class_cursor() {
  if (SETTYPECURSOR == FILECURSOR) return tvxp::load_cursor_from_file(CURSORFILE ? CURSORFILE : "");
  if (SETTYPECURSOR >= 1 && SETTYPECURSOR <= 16) return tvxp::load_system_cursor(SYSTEM_CURSOR[SETTYPECURSOR]);
  return 0;
}

// The platform's word on the first creation step that failed, written to
// standard error before the message box, whose fixed text cannot say it.
std::string FAILURECAUSE;

void NOTEFAILURE() {
  if (FAILURECAUSE.empty()) FAILURECAUSE = tvxp::failure_cause();
}

[[noreturn]] void CREATIONFAILED(const char* MESSAGE) {
  if (!FAILURECAUSE.empty()) std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, FAILURECAUSE.c_str());
  THROWERROR(MESSAGE);
}

tvxp::HICON class_icon() {
  if (SETTYPEICON == GENERIC) return tvxp::load_system_icon(tvxp::IDI_APPLICATION);
  // Icon files go through the cursor-file loader.
  if (SETTYPEICON == FILEICON) return tvxp::load_cursor_from_file(ICONFILE ? ICONFILE : "");
  return 0;
}

}  // namespace

void OGLWINDOWSETTING(int32_t TYPECURSOR, const char* CURFILE, int32_t TYPEICON, const char* ICOFILE) {
  if (MOUSEFREE) {
    START = tvxp::get_tick_count();
    tvxp::set_cursor_pos(WIDTH / 2, HEIGHT / 2);
  }
  FOGONOFF = true;
  SETTYPECURSOR = TYPECURSOR;
  CURSORFILE = CURFILE;
  SETTYPEICON = TYPEICON;
  ICONFILE = ICOFILE;
  // A display list needs a current context; before the window exists there
  // is none, and OBJNULL stays 0.
  if (tvxp::gl_get_current_context()) {
    OBJNULL = glGenLists(1);
    glNewList(OBJNULL, GL_COMPILE);
    glEndList();
  }
  GLVERT3FREMOVE = false;
  GLVERT3FENABLEEDIT = false;
}

bool WINDOWREGISTER() {
  tvxp::WNDCLASS cls;
  cls.style = tvxp::CS_VREDRAW | tvxp::CS_HREDRAW;
  cls.proc = GLWNDPROC;
  cls.icon = class_icon();
  cls.cursor = class_cursor();
  cls.background = tvxp::get_sys_color_brush(tvxp::COLOR_BTNFACE);
  cls.name = GL_WINDOW_CLASS;
  bool result = (tvxp::register_class(cls) & 0xFFFF) != 0;

  if (!tvxp::get_class_info_ex(SZHOVERCLASS, &WINDOWCLASSEX)) {
    WINDOWCLASSEX.cbSize = 48;
    WINDOWCLASSEX.style = 0;
    WINDOWCLASSEX.lpfnWndProc = HOVERBUTTONHANDLER;
    WINDOWCLASSEX.cbClsExtra = 0;
    WINDOWCLASSEX.cbWndExtra = 0;
    WINDOWCLASSEX.hInstance = 0;
    WINDOWCLASSEX.hIcon = tvxp::load_system_icon(tvxp::IDI_APPLICATION);
    WINDOWCLASSEX.hCursor = tvxp::load_system_cursor(tvxp::IDC_ARROW);
    // The button paints everything itself.
    WINDOWCLASSEX.hbrBackground = tvxp::get_stock_object(tvxp::NULL_BRUSH);
    WINDOWCLASSEX.lpszMenuName = nullptr;
    WINDOWCLASSEX.lpszClassName = SZHOVERCLASS;
    WINDOWCLASSEX.hIconSm = tvxp::load_system_icon(tvxp::IDI_APPLICATION);
    tvxp::register_class_ex(WINDOWCLASSEX);
  }
  return result;
}

tvxp::PIXELFORMATDESCRIPTOR PIXELFORMATREQUEST(int32_t BITS_) {
  tvxp::PIXELFORMATDESCRIPTOR pfd;
  std::memset(&pfd, 0, sizeof pfd);
  const uint8_t bits = static_cast<uint8_t>(BITS_);
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PIXEL_FORMAT_FLAGS | PIXEL_FORMAT_REQUEST_FLAGS;
  pfd.iPixelType = tvxp::PFD_TYPE_RGBA;
  pfd.cColorBits = bits;
  pfd.cAlphaBits = bits;
  pfd.cAccumBits = bits;
  pfd.cDepthBits = bits;
  pfd.cStencilBits = bits;
  pfd.cAuxBuffers = bits;
  pfd.iLayerType = PIXEL_FORMAT_LAYER_TYPE;
  return pfd;
}

HWND WINDOWCREATE(const char* PCAPPLICATIONNAME) {
  // The window is made with the visual of the format WINDOWINIT will set, so
  // that setting it needs no second window.
  const tvxp::PIXELFORMATDESCRIPTOR request = PIXELFORMATREQUEST(BITS);
  tvxp::set_default_pixel_format(&request);
  uint32_t style = STYLE_WINDOWED;
  if (FULLSCREEN) {
    WIDTH = tvxp::get_system_metrics(tvxp::SM_CXSCREEN);
    HEIGHT = tvxp::get_system_metrics(tvxp::SM_CYSCREEN);
    style = STYLE_FULLSCREEN;
  }
  HWND wnd = tvxp::create_window(GL_WINDOW_CLASS, PCAPPLICATIONNAME, style, tvxp::CW_USEDEFAULT, tvxp::CW_USEDEFAULT,
                                 WIDTH, HEIGHT, 0, 0);
  if (wnd) {
    tvxp::show_window(wnd, tvxp::startup_show_command());
    tvxp::update_window(wnd);
  }
  return wnd;
}

bool WINDOWINIT(HWND HPARENT) {
  tvxp::PIXELFORMATDESCRIPTOR pfd = PIXELFORMATREQUEST(BITS);

  bool failed = false;
  DCWINDOW = tvxp::get_dc(HPARENT);
  int format = tvxp::choose_pixel_format(DCWINDOW, &pfd);
  if (format == 0) {
    failed = true;
    NOTEFAILURE();
  }
  tvxp::set_pixel_format(DCWINDOW, format, &pfd);
  RCWINDOW = tvxp::gl_create_context(DCWINDOW);
  if (RCWINDOW == 0) {
    failed = true;
    NOTEFAILURE();
  }
  tvxp::gl_make_current(DCWINDOW, RCWINDOW);
  return !failed;
}

HWND CREATESTATUSBAR(HWND PARENT) {
  std::strcpy(FILENAME, "Percorso file");
  AWND = tvxp::create_status_window(STATUS_STYLE, FILENAME, PARENT, STATUS_ID);
  if (AWND != 0) {
    for (int32_t i = 1; i <= MAXSTATUSITEM; ++i) EDGES[i] = STATUSITEM[i];
    tvxp::send_message(AWND, tvxp::SB_SETPARTS, static_cast<WPARAM>(MAXSTATUSITEM),
                       reinterpret_cast<LPARAM>(&EDGES[1]));
  }
  return AWND;
}

bool CREATEOGLWINDOW(const char* APPNAME, int32_t APPWIDTH, int32_t APPHEIGHT, int32_t APPBITS, bool APPFULLSCREEN) {
  WIDTH = APPWIDTH;
  HEIGHT = APPHEIGHT;
  BITS = APPBITS;
  FULLSCREEN = APPFULLSCREEN;
  FAILURECAUSE.clear();
  if (!WINDOWREGISTER()) {
    NOTEFAILURE();
    CREATIONFAILED("Errore di registro per la rispettiva applicazione!");
  }
  HWINDOW = WINDOWCREATE(APPNAME);
  // Taken before the status bar, whose creation fails too without a window.
  if (HWINDOW == 0) NOTEFAILURE();
  if (SHOWMENUBAR && CREATEMENUBAR) CREATEMENUBAR();
  if (SHOWSTATUSBAR) HSTATUS = CREATESTATUSBAR(HWINDOW);
  if (HWINDOW == 0) CREATIONFAILED("Impossibile creare la finestra per la rispettiva applicazione!");
  // The message is kept in Windows-1252: "\xE8" is the single byte of its accented e.
  if (!WINDOWINIT(HWINDOW)) CREATIONFAILED("la rispettiva applicazione non \xE8 stata inizilizata!");
  return true;
}

void DELETEOGLWINDOW() {
  tvxp::gl_make_current(DCWINDOW, 0);
  tvxp::gl_delete_context(RCWINDOW);
  tvxp::release_dc(HWINDOW, DCWINDOW);
  tvxp::destroy_window(HWINDOW);
}

void THROWERROR(const char* PCERRORMESSAGE) {
  tvxp::message_box(0, PCERRORMESSAGE, "Error", tvxp::MB_OK);
  // The normal exit path, so that static destructors still run; status 1 so
  // that a script can tell a failed start from a normal end.
  std::exit(1);
}

}  // namespace Tarvex
