// rayheight-trace: the demo's walking and ray queries frame by frame, under a
// key script, without a window.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "key_script.h"
#include "trace_output.h"
#include "walk_trace.h"

namespace {

using namespace rayheight::trace;

// Printed to standard output for -h or --help; the exit statuses it lists are the ones main
// returns.
const char* const USAGE =
    "usage: rayheight-trace [-o FILE] [--svg FILE] [--] [SCRIPT ENTRY...]\n"
    "\n"
    "Runs the demo's walking and ray queries headless, one frame per script entry\n"
    "frame, and prints one CSV line per frame:\n"
    "  frame,keys,column_x,column_z,p_x,p_y,p_z,eye_x,eye_y,eye_z,checkcoll,debug\n"
    "(the walker's column, its ground point, its eye point, whether the head\n"
    "bumped, whether the debug view is on).\n"
    "\n"
    "The key script is the arguments or, when there are none, standard input:\n"
    "entries separated by white space, '#' comments to the end of the line.\n"
    "  W, S, A, D   a frame with that key held (letters in any case)\n"
    "  SW           a frame with S and W held together\n"
    "  Z            flips the debug view (once per press: on the frame it goes down)\n"
    "  - or .       a frame with no key held\n"
    "  ENTRY*N      N frames of that entry, e.g. W*40, SW*10, .*5\n"
    "At most 1000000 frames in all.\n"
    "\n"
    "Options:\n"
    "  -o FILE      write the CSV to FILE instead of standard output\n"
    "  --svg FILE   also draw the level from above with the walker's path\n"
    "  -h, --help   print this text\n"
    "\n"
    "Example: rayheight-trace A*28 S*70 --svg bump.svg\n"
    "Exit status: 0 done, 1 a file could not be written, 2 bad arguments or script.\n";

// Every argument or script error ends here with status 2, so callers tell bad input apart from a
// failed write (1).
int usage_error(const std::string& message) {
  std::fprintf(stderr, "rayheight-trace: %s\n(rayheight-trace --help for usage)\n", message.c_str());
  return 2;
}

// An idle entry ("-", "-*5") looks like an option, so only these are options.
bool is_idle_entry(const std::string& a) { return a == "-" || a.rfind("-*", 0) == 0; }

// Opens for writing, truncating any existing file; on failure it reports errno's message and
// returns null, leaving the exit status to the caller.
std::FILE* open_output(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) std::fprintf(stderr, "rayheight-trace: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
  return f;
}

// Fails when the write already failed or when fclose, which flushes buffered output, fails; the
// message uses errno after the close, or the value saved before it when that is zero.
bool close_output(std::FILE* f, const std::string& path, bool written) {
  const int saved = errno;
  const bool ok = std::fclose(f) == 0 && written;
  if (!ok)
    std::fprintf(stderr, "rayheight-trace: writing %s failed: %s\n", path.c_str(),
                 std::strerror(errno ? errno : saved));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string csv_path, svg_path;
  std::vector<std::string> entries;
  bool options_done = false;
  // Anything not starting with '-', an empty argument, an idle entry such as "-*5", and everything
  // after "--" is a script entry, so options and entries may be mixed in any order.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (options_done || a.empty() || a[0] != '-' || is_idle_entry(a)) {
      entries.push_back(a);
    } else if (a == "--") {
      options_done = true;
    } else if (a == "-h" || a == "--help") {
      std::fputs(USAGE, stdout);
      return 0;
    } else if (a == "-o" || a == "--output" || a == "--svg") {
      if (i + 1 >= argc) return usage_error(a + " needs a file name");
      (a == "--svg" ? svg_path : csv_path) = argv[++i];
      if ((a == "--svg" ? svg_path : csv_path).empty()) return usage_error(a + " needs a file name");
    } else if (a.rfind("--output=", 0) == 0 || a.rfind("--svg=", 0) == 0) {
      const size_t eq = a.find('=');
      const std::string value = a.substr(eq + 1);
      if (value.empty()) return usage_error(a.substr(0, eq) + " needs a file name");
      (a[2] == 's' ? svg_path : csv_path) = value;
    } else {
      return usage_error("unknown option \"" + a + "\"");
    }
  }
  // The names are compared as text only.
  if (!csv_path.empty() && csv_path == svg_path) return usage_error("-o and --svg name the same file");

  ParseResult parsed;
  // Standard input is read only when no entry was given on the command line, and then parsed as
  // one text in which '#' comments are allowed.
  if (!entries.empty()) {
    parsed = parse_key_script(entries);
  } else {
    // The hint goes to standard error, so the CSV on standard output is untouched, and only when a
    // terminal would otherwise seem to hang.
    if (isatty(STDIN_FILENO))
      std::fputs("rayheight-trace: reading the key script from standard input (end it with Ctrl-D)\n", stderr);
    const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    parsed = parse_key_script(text, ScriptSource::TEXT);
  }
  if (!parsed.ok) return usage_error(parsed.error);

  // Both files are opened before anything is run or written, so a name that
  // cannot be written costs nothing.
  std::FILE* csv = stdout;
  if (!csv_path.empty() && !(csv = open_output(csv_path))) return 1;
  std::FILE* svg = nullptr;
  // When the SVG cannot be opened, the CSV file just created is closed and removed, so the failed
  // run leaves no empty file behind.
  if (!svg_path.empty() && !(svg = open_output(svg_path))) {
    if (csv != stdout) {
      std::fclose(csv);
      std::remove(csv_path.c_str());
    }
    return 1;
  }

  LevelView level;
  // The script runs once and both outputs are drawn from the same records; level is filled in for
  // the SVG drawing.
  const std::vector<FrameRecord> records = run_key_script(parsed.script, &level);

  int status = 0;
  // errno is cleared before each writer, so a failure message reports this write rather than some
  // earlier call.
  errno = 0;
  const bool csv_ok = write_csv(csv, records);
  // Standard output is never closed here, so only write_csv's own result can mark it failed.
  if (csv == stdout) {
    if (!csv_ok) {
      std::fprintf(stderr, "rayheight-trace: writing standard output failed: %s\n", std::strerror(errno));
      status = 1;
    }
  } else if (!close_output(csv, csv_path, csv_ok)) {
    status = 1;
  }
  if (svg) {
    errno = 0;
    const std::string title = "rayheight-trace: " + (parsed.script.runs.empty() ? "(no frames)" : script_text(parsed.script));
    const bool svg_ok = write_svg(svg, records, level, title);
    if (!close_output(svg, svg_path, svg_ok)) status = 1;
  }
  // Both outputs are attempted even when the first fails; status is 1 if either one did.
  return status;
}
