// plat_options.cpp -- the command line common to the five programs.
#include "platform.h"

#include <cstdlib>
#include <cstring>
#include <cerrno>

// Turns the command line into the settings held in plat_opt, which the rest of the program can
// read once parsing is done. Arguments are taken left to right, so a repeated folder, size or
// number option leaves its last value. Numbers pass through strict whole-string parsers before
// their range is checked, and a script of input events is loaded during the parse itself. The
// result tells the caller whether to go on or to stop, and with which status.
plat_options_struct plat_opt;

static void print_usage(FILE* to, const char* program, const char* extra)
{
  fprintf(to,
          "usage: %s [options]\n"
          "  --data DIR      program folder (aircraft, airfoils, resources ...)\n"
          "  --prefs DIR     folder of the preference files\n"
          "  --window WxH    windowed size in pixels (default 1024x768)\n"
          "  --fullscreen    cover the whole display\n"
          "  --frames N      run N frames, then quit as the quit command does\n"
          "  --fixed-dt S    count S seconds of time for every frame\n"
          "  --events FILE   play scripted input: one event a line, FRAME WHAT ...\n"
          "                  (frames counted from 1, '#' starts a comment):\n"
          "                    FRAME move X Y      mouse to X Y\n"
          "                    FRAME press X Y     left button down at X Y\n"
          "                    FRAME release X Y   left button up at X Y\n"
          "                    FRAME rpress X Y    right button down (rrelease: up)\n"
          "                    FRAME keydown VK    key down by virtual key (decimal or 0x..)\n"
          "                    FRAME keyup VK      key up\n"
          "                  (Shift, VK 16, and Control, VK 17, are each held from its\n"
          "                  key-down frame to its key-up one)\n"
          "                  X 0..1024, Y 0..768 in program units, Y up from the bottom;\n"
          "                  a bad line stops the program with its number, status 2\n"
          "  --help          show this text\n"
          "  --version       show the version\n",
          program);
  // Written with fputs, not as a format, so a percent sign in a program's own text prints as it
  // stands.
  if (extra && extra[0]) fputs(extra, to);
}

// Sends the message and the usage text to stderr, leaving stdout to requested output. The 2 it
// returns is passed straight on as the parse result; a null arg drops the colon as well.
static int usage_error(const char* program, const char* extra, const char* what,
                       const char* arg)
{
  fprintf(stderr, "%s: %s%s%s\n", program, what, arg ? ": " : "", arg ? arg : "");
  print_usage(stderr, program, extra);
  return 2;
}

// Whole-string integer parse; false on anything left over or out of range.
static bool parse_long(const char* s, long* out)
{
  if (!s || !*s) return false;
  char* end = nullptr;
  // strtol sets errno only on failure, so a stale value would make a good number look out of
  // range.
  errno = 0;
  long v = strtol(s, &end, 10);
  // For "12x" the end pointer stops at the x, so the text is refused.
  if (errno || *end) return false;
  *out = v;
  return true;
}

// Locale-independent decimal parse (the user's locale may use ',').
static bool parse_double(const char* s, double* out)
{
  if (!s || !*s) return false;
  double sign = 1, v = 0, scale = 1;
  const char* p = s;
  if (*p == '+' || *p == '-') { if (*p == '-') sign = -1; p++; }
  bool digits = false, dot = false;
  // For "2.25", v becomes 2, then 2.2 with scale 0.1, then 2.25 with scale 0.01. An exponent such
  // as "1e-3" is refused at the e.
  for (; *p; p++) {
    if (*p >= '0' && *p <= '9') {
      digits = true;
      if (dot) { scale /= 10; v += (*p - '0') * scale; }
      else v = v * 10 + (*p - '0');
    } else if (*p == '.' && !dot) {
      dot = true;
    } else {
      return false;
    }
  }
  // ".5" and "5." pass, but a lone sign or dot holds no digit and fails here.
  if (!digits) return false;
  *out = sign * v;
  return true;
}

// Returns -1 to go on, 0 after --help or --version, 2 on an error. Either stop is immediate: later
// arguments go unread, and options already taken stay in plat_opt.
int plat_parse_options(int argc, char** argv, const char* program, const char* extra)
{
  // Starts from the defaults, so nothing from an earlier parse carries over.
  plat_opt = plat_options_struct();
  plat_clear_event_script();
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) return nullptr;
      (void)name;
      // Steps the loop's own index, so the value is not read again as an option. Whatever follows
      // is taken, even text starting with "--".
      return argv[++i];
    };
    if (!strcmp(a, "--help")) {
      print_usage(stdout, program, extra);
      return 0;
    } else if (!strcmp(a, "--version")) {
      printf("%s %s\n", program, AV_VERSION_TEXT);
      return 0;
    } else if (!strcmp(a, "--data")) {
      const char* v = value(a);
      if (!v || !*v) return usage_error(program, extra, "--data needs a folder", nullptr);
      plat_opt.data_dir = v;
    } else if (!strcmp(a, "--prefs")) {
      const char* v = value(a);
      if (!v || !*v) return usage_error(program, extra, "--prefs needs a folder", nullptr);
      plat_opt.prefs_dir = v;
    } else if (!strcmp(a, "--window")) {
      const char* v = value(a);
      long w = 0, h = 0;
      const char* x = v ? strchr(v, 'x') : nullptr;
      if (!x) return usage_error(program, extra, "--window needs WxH", v);
      // "1024x768" splits at the first x into "1024" and "768"; a second x stays in the height and
      // fails its parse.
      std::string ws(v, x - v);
      if (!parse_long(ws.c_str(), &w) || !parse_long(x + 1, &h) || w < 64 || h < 64 ||
          w > 16384 || h > 16384)
        return usage_error(program, extra, "--window needs WxH", v);
      plat_opt.win_w = (int)w;
      plat_opt.win_h = (int)h;
      plat_opt.window_given = 1;
    } else if (!strcmp(a, "--fullscreen")) {
      plat_opt.fullscreen = 1;
    } else if (!strcmp(a, "--frames")) {
      const char* v = value(a);
      long n = 0;
      if (!parse_long(v, &n) || n < 0)
        return usage_error(program, extra, "--frames needs a count of 0 or more", v);
      plat_opt.frames = n;
    } else if (!strcmp(a, "--fixed-dt")) {
      const char* v = value(a);
      double s = 0;
      if (!parse_double(v, &s) || !(s > 0) || s > 10)
        return usage_error(program, extra, "--fixed-dt needs seconds above 0 and up to 10", v);
      plat_opt.fixed_dt = s;
    } else if (!strcmp(a, "--events")) {
      const char* v = value(a);
      if (!v || !*v) return usage_error(program, extra, "--events needs a file", nullptr);
      std::string why;
      // The script is read now, so a bad one ends the parse with its reason, without the usage
      // text.
      if (!plat_load_event_script(v, &why)) {
        fprintf(stderr, "%s: --events: %s\n", program, why.c_str());
        return 2;
      }
      plat_opt.events_file = v;
    } else {
      return usage_error(program, extra, "unknown option", a);
    }
  }
  return -1;
}
