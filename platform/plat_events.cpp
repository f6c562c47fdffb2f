// plat_events.cpp -- scripted input: the events file of --events.
//
// A script names, frame by frame, mouse moves, button presses and releases
// at program coordinates and key downs and ups by virtual key.  Each frame's
// lines are pushed into SDL's own event queue just before that frame's
// events are gathered, so they take the same path as a person's input and a
// run that clicks and types is the same every time.
#include "platform.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <sstream>

namespace {

enum script_kind { EV_MOVE, EV_PRESS, EV_RELEASE, EV_RPRESS, EV_RRELEASE, EV_KEYDOWN, EV_KEYUP };

struct script_event {
  long frame;          // frame it belongs to, counted from 1
  int kind;            // script_kind
  float x, y;          // program units (mouse lines)
  int vkey;            // virtual key (key lines)
};

// Words of the file, one row per kind.
const struct { const char* word; int kind; int mouse; } kinds[] = {
  {"move", EV_MOVE, 1},
  {"press", EV_PRESS, 1},          // left button down
  {"release", EV_RELEASE, 1},      // left button up
  {"rpress", EV_RPRESS, 1},        // right button down
  {"rrelease", EV_RRELEASE, 1},    // right button up
  {"keydown", EV_KEYDOWN, 0},
  {"keyup", EV_KEYUP, 0},
};

std::vector<script_event> script;    // sorted by frame, file order within one
size_t next_event;                   // first event not pushed yet
bool pushing;                        // an event of the script is being queued

// While a script plays, the mouse and keyboard are the script's alone: a
// pointer crossing the window on a shared display, or a key pressed by
// someone at it, would otherwise land between a script's move and its
// click and make the run go otherwise.
int SDLCALL script_only(void*, SDL_Event* e)
{
  if (pushing) return 1;
  switch (e->type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
      return 0;
    default:
      return 1;
  }
}

bool whole_long(const std::string& s, int base, long* out)
{
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long v = strtol(s.c_str(), &end, base);
  if (errno || *end) return false;
  *out = v;
  return true;
}

// Decimal number with '.' whatever the locale.
bool whole_float(const std::string& s, float* out)
{
  std::istringstream in(s);
  in.imbue(std::locale::classic());
  double v = 0;
  if (!(in >> v) || !in.eof() || !std::isfinite(v)) return false;
  *out = (float)v;
  return true;
}

// The scancode that stands for a virtual key; SDL_SCANCODE_UNKNOWN for none.
SDL_Scancode scancode_of_vkey(int vk)
{
  for (int sc = 1; sc < SDL_NUM_SCANCODES; sc++)
    if (plat_vkey_of_scancode(sc) == vk) return (SDL_Scancode)sc;
  return SDL_SCANCODE_UNKNOWN;
}

// Reads one line into `ev`; an empty text when it is good, else what is wrong.
std::string parse_line(const std::string& line, script_event* ev)
{
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string t; in >> t;) w.push_back(t);
  long frame = 0;
  if (!whole_long(w[0], 10, &frame) || frame < 1) return "the frame must be a whole number from 1";
  if (w.size() < 2) return "a frame needs an event after it";
  ev->frame = frame;
  for (const auto& k : kinds) {
    if (w[1] != k.word) continue;
    ev->kind = k.kind;
    if (k.mouse) {
      if (w.size() != 4) return w[1] + " needs x and y";
      if (!whole_float(w[2], &ev->x) || !whole_float(w[3], &ev->y) || ev->x < 0 || ev->x > 1024 ||
          ev->y < 0 || ev->y > 768)
        return w[1] + " needs x 0..1024 and y 0..768 in program units";
      return "";
    }
    if (w.size() != 3) return w[1] + " needs one virtual key";
    long vk = 0;
    const bool hex = w[2].size() > 2 && w[2][0] == '0' && (w[2][1] == 'x' || w[2][1] == 'X');
    if (!whole_long(hex ? w[2].substr(2) : w[2], hex ? 16 : 10, &vk) || vk < 1 || vk > 255 ||
        scancode_of_vkey((int)vk) == SDL_SCANCODE_UNKNOWN)
      return "no key has the virtual-key number " + w[2];
    ev->vkey = (int)vk;
    return "";
  }
  return "unknown event \"" + w[1] + "\"";
}

void push_sdl(const script_event& ev, float xy_scale, float xoff, float yres)
{
  SDL_Event e;
  memset(&e, 0, sizeof e);
  SDL_Window* win = SDL_GL_GetCurrentWindow();
  const Uint32 id = win ? SDL_GetWindowID(win) : 0;
  // Program units to window pixels: the inverse of the framework's mouse
  // rule, so the program reads back the script's own numbers.
  const int px = (int)lroundf((ev.x + xoff) * xy_scale);
  const int py = (int)lroundf(yres - ev.y * xy_scale);
  switch (ev.kind) {
    case EV_MOVE:
      e.type = SDL_MOUSEMOTION;
      e.motion.windowID = id;
      e.motion.x = px;
      e.motion.y = py;
      break;
    case EV_PRESS:
    case EV_RELEASE:
    case EV_RPRESS:
    case EV_RRELEASE: {
      const bool down = ev.kind == EV_PRESS || ev.kind == EV_RPRESS;
      e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.windowID = id;
      e.button.button = (ev.kind == EV_PRESS || ev.kind == EV_RELEASE) ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
      e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = px;
      e.button.y = py;
      break;
    }
    default: {
      const bool down = ev.kind == EV_KEYDOWN;
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.windowID = id;
      e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = scancode_of_vkey(ev.vkey);
      e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
      // A queued key does not move the keyboard's modifier state, which is
      // where the framework reads Shift and Control: a script's Shift or
      // Control is held from the frame of its key down to the frame of its
      // key up.
      const int held = ev.vkey == 0x10 ? KMOD_LSHIFT : ev.vkey == 0x11 ? KMOD_LCTRL : 0;
      const int both = ev.vkey == 0x10 ? KMOD_SHIFT : KMOD_CTRL;
      if (held) {
        const int mod = SDL_GetModState();
        SDL_SetModState((SDL_Keymod)(down ? (mod | held) : (mod & ~both)));
      }
      break;
    }
  }
  pushing = true;
  SDL_PushEvent(&e);
  pushing = false;
}

}  // namespace

int plat_load_event_script(const std::string& path, std::string* error)
{
  script.clear();
  next_event = 0;
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    *error = path + ": cannot be read";
    return 0;
  }
  std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // LF, CRLF and CR all end a line.
  int number = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (end < text.size())
      at = (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? end + 2 : end + 1;
    else
      at = end;
    number++;
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    script_event ev = {};
    std::string what = parse_line(line, &ev);
    if (!what.empty()) {
      *error = path + ":" + std::to_string(number) + ": " + what;
      script.clear();
      return 0;
    }
    script.push_back(ev);
  }
  std::stable_sort(script.begin(), script.end(),
                   [](const script_event& a, const script_event& b) { return a.frame < b.frame; });
  SDL_SetEventFilter(script_only, nullptr);
  return 1;
}

void plat_push_script_events(long frame, float xy_scale, float xoff, float yres)
{
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  // A frame never reached in order (none are skipped by the loop) still
  // sends its lines before the frames after it.
  while (next_event < script.size() && script[next_event].frame <= frame)
    push_sdl(script[next_event++], xy_scale, xoff, yres);
}

void plat_clear_event_script()
{
  SDL_SetEventFilter(nullptr, nullptr);
  script.clear();
  next_event = 0;
}
