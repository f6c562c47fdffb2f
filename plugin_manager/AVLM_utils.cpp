// AVLM_utils.cpp -- the manager's remaining services: thin forwarders to
// the simulator's table, versions, paths, folder listings and the names of
// virtual keys.
#include <algorithm>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <dirent.h>

#include "AVLM_internal.h"

// Gives plugins unmangled, visible C entry points that keep no changing state of their own here,
// so these functions need no set order among themselves. Simulator-backed calls fetch their
// function pointer on each call, test it and pass the arguments on. Path calls go through a local
// buffer first, while folder listings and key names are worked out here from the file system and a
// constant table.
#define AVLM_EXPORT extern "C" __attribute__((visibility("default")))

// ===========================================================================
// Forwarders (nothing happens when the simulator lacks the slot)
// ===========================================================================

AVLM_EXPORT void AVLMSetGraphicsState(int32_t fog, int32_t units, int32_t lighting,
                                      int32_t alpha_testing, int32_t alpha_blending,
                                      int32_t depth_testing, int32_t depth_writing)
{
  if (auto f = AVLM_HOOK(AVLMSetGraphicsState_f))
    f(fog, units, lighting, alpha_testing, alpha_blending, depth_testing, depth_writing);
}

AVLM_EXPORT void AVLMBindTexture2d(int32_t texture, int32_t unit)
{
  if (auto f = AVLM_HOOK(AVLMBindTexture2d_f)) f(texture, unit);
}

// Without the simulator's function, out is left as the caller had it, so the caller can't assume
// that numbers were written.
AVLM_EXPORT void AVLMGenerateTextureNumbers(int32_t* out, int32_t count)
{
  if (auto f = AVLM_HOOK(AVLMGenerateTextureIDs_f)) f(out, count);
}

AVLM_EXPORT int32_t AVLMGetTexture(int32_t id)
{
  auto f = AVLM_HOOK(AVLMGetTexture_f);
  // Zero also stands for a missing simulator function, so a caller can't tell the two cases apart.
  return f ? f(id) : 0;
}

// The three results are written only by the simulator's function; when it is missing they keep
// their earlier contents, so callers should initialise them.
AVLM_EXPORT void AVLMWorldToLocal(double lat, double lon, double elevation, double* x, double* y,
                                  double* z)
{
  if (auto f = AVLM_HOOK(AVLMWorldToLocal_f)) f(lat, lon, elevation, x, y, z);
}

AVLM_EXPORT void AVLMLocalToWorld(double x, double y, double z, double* lat, double* lon,
                                  double* elevation)
{
  if (auto f = AVLM_HOOK(AVLMLocalToWorld_f)) f(x, y, z, lat, lon, elevation);
}

AVLM_EXPORT void AVLMDrawTranslucentDarkBox(int32_t left, int32_t top, int32_t right,
                                            int32_t bottom)
{
  if (auto f = AVLM_HOOK(AVLMDrawTranslucentDarkBox_f)) f(left, top, right, bottom);
}

AVLM_EXPORT void AVLMDrawString(float* rgb, int32_t x, int32_t y, char* text, int32_t* wrap,
                                int32_t font)
{
  if (auto f = AVLM_HOOK(AVLMDrawString_f)) f(rgb, x, y, text, wrap, font);
}

AVLM_EXPORT void AVLMDrawNumber(float* rgb, int32_t x, int32_t y, double value, int32_t digits,
                                int32_t decimals, int32_t show_sign, int32_t font)
{
  if (auto f = AVLM_HOOK(AVLMDrawNumber_f)) f(rgb, x, y, value, digits, decimals, show_sign, font);
}

AVLM_EXPORT void AVLMGetFontDimensions(int32_t font, int32_t* width, int32_t* height,
                                       int32_t* digits_only)
{
  if (auto f = AVLM_HOOK(AVLMGetFontDimensions_f)) f(font, width, height, digits_only);
}

// The two path slots fill a buffer of their own, which is then copied into
// the plugin's, so a short answer from the simulator never runs past it.
static void path_slot(void (*slot)(char*), char* out)
{
  if (!out) return;
  // Zero-filled so that a missing slot yields an empty string instead of stack garbage.
  char buf[AVLM_PATH_CHARS] = {};
  if (slot) slot(buf);
  avlm_copy(out, buf, AVLM_PATH_CHARS);
}

AVLM_EXPORT void AVLMGetSystemPath(char* out) { path_slot(AVLM_HOOK(AVLMGetSystemPath_f), out); }
AVLM_EXPORT void AVLMGetPrefsPath(char* out) { path_slot(AVLM_HOOK(AVLMGetPrefsPath_f), out); }

AVLM_EXPORT int32_t AVLMGetLanguage()
{
  auto f = AVLM_HOOK(AVLMGetLanguage_f);
  return f ? f() : 0;
}

AVLM_EXPORT void AVLMDebugString(const char* text)
{
  if (text) avlm_log(text);
}

// ===========================================================================
// The manager's own utilities
// ===========================================================================

AVLM_EXPORT int32_t AVLMInitialized() { return avlm_hooks != nullptr; }

AVLM_EXPORT void AVLMGetVersions(int32_t* simulator_version, int32_t* manager_version,
                                 int32_t* host_id)
{
  // Locals give the simulator valid addresses even when the plugin passes null for an output, and
  // they supply 0 when the slot is missing.
  int32_t sim = 0, host = 0;
  if (auto f = AVLM_HOOK(AVLMGetVersions_f)) f(&sim, &host);
  if (simulator_version) *simulator_version = sim;
  if (manager_version) *manager_version = AVLM_MANAGER_VERSION;
  if (host_id) *host_id = host;
}

AVLM_EXPORT const char* AVLMGetDirectorySeparator() { return "/"; }

// Splits the path in place: "a/b/c/" becomes "a/b" and the result points at "c" inside the same
// buffer. The buffer must therefore be writable and outlive the result, which must not be freed
// separately.
AVLM_EXPORT char* AVLMExtractFileAndPath(char* path)
{
  if (!path) return nullptr;
  size_t n = strlen(path);
  if (n > 0 && path[n - 1] == '/') path[--n] = 0;
  char* sep = strrchr(path, '/');
  // With no separator left there is no folder part, so the whole text is the name and path itself
  // stays uncut.
  if (!sep) return path;
  *sep = 0;
  return sep + 1;
}

// Lists the non-directories of a folder by name, starting at index first, as consecutive
// terminated strings in names with optional pointers to them in indices. Returns 1 only when the
// list reached its end and the end mark fitted too.
AVLM_EXPORT int32_t AVLMGetDirectoryContents(const char* folder, int32_t first, char* names,
                                             int32_t names_size, char** indices,
                                             int32_t index_count, int32_t* total,
                                             int32_t* returned)
{
  std::vector<std::string> files;
  if (folder) {
    std::string base = folder;
    if (!base.empty() && base.back() != '/') base += '/';
    // A folder that can't be opened leaves files empty and so looks the same as one without files.
    if (DIR* d = opendir(base.c_str())) {
      while (dirent* e = readdir(d)) {
        struct stat st;
        // stat follows symbolic links, so a link to a directory is left out, as are "." and "..".
        // Entries that stat fails on, such as dangling links, are dropped as well.
        if (stat((base + e->d_name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
          files.push_back(e->d_name);
      }
      closedir(d);
    }
  }
  // readdir promises no order; sorting keeps first meaningful from one call to the next while the
  // folder is unchanged.
  std::sort(files.begin(), files.end());
  if (total) *total = (int32_t)files.size();
  // A null buffer is treated as having no room, so the loop breaks before memcpy could write
  // through it.
  if (!names) names_size = 0;
  if (!indices) index_count = 0;
  size_t used = 0, space = names_size > 0 ? (size_t)names_size : 0;
  int slots = 0;
  size_t i = first > 0 ? (size_t)first : 0;
  for (; i < files.size(); i++) {
    const size_t len = files[i].size() + 1;
    // Names are copied whole or not at all. Since used never exceeds space, the unsigned
    // subtraction can't wrap.
    if (len > space - used) break;
    if (indices && slots >= index_count) break;
    memcpy(names + used, files[i].c_str(), len);
    if (indices) indices[slots++] = names + used;
    used += len;
  }
  int32_t done = 0;
  // The end mark needs one spare byte and, with indices, one spare pointer. For "a.txt" and
  // "bb.txt" the names take 6 + 7 = 13 bytes: a size of 13 holds both but returns 0, while 14 puts
  // the mark at names[13] and returns 1, given an index_count of at least 3.
  if (i >= files.size() && used < space && (!indices || slots < index_count)) {
    names[used] = 0;
    if (indices) indices[slots] = nullptr;
    done = 1;
  }
  if (returned) *returned = slots;
  return done;
}

// Names of the manager's virtual keys, by code; codes not listed are
// "Unknown".
struct KeyName {
  // Unsigned because the codes run up to 189, beyond the range of a signed char.
  unsigned char code;
  const char* name;
};
static const KeyName KEY_NAMES[] = {
    {8, "Backspace"}, {9, "Tab"}, {12, "Clear"}, {13, "Return"}, {27, "Escape"},
    {32, "Space"}, {33, "Page Up"}, {34, "Page Down"}, {35, "End"}, {36, "Home"},
    {37, "Left"}, {38, "Up"}, {39, "Right"}, {40, "Down"}, {41, "Select"}, {42, "Print"},
    {43, "Execute"}, {44, "Snapshot"}, {45, "Insert"}, {46, "Delete"}, {47, "Help"},
    {48, "0"}, {49, "1"}, {50, "2"}, {51, "3"}, {52, "4"}, {53, "5"}, {54, "6"}, {55, "7"},
    {56, "8"}, {57, "9"},
    {65, "A"}, {66, "B"}, {67, "C"}, {68, "D"}, {69, "E"}, {70, "F"}, {71, "G"}, {72, "H"},
    {73, "I"}, {74, "J"}, {75, "K"}, {76, "L"}, {77, "M"}, {78, "N"}, {79, "O"}, {80, "P"},
    {81, "Q"}, {82, "R"}, {83, "S"}, {84, "T"}, {85, "U"}, {86, "V"}, {87, "W"}, {88, "X"},
    {89, "Y"}, {90, "Z"},
    {96, "Numpad-0"}, {97, "Numpad-1"}, {98, "Numpad-2"}, {99, "Numpad-3"}, {100, "Numpad-4"},
    {101, "Numpad-5"}, {102, "Numpad-6"}, {103, "Numpad-7"}, {104, "Numpad-8"},
    {105, "Numpad-9"}, {106, "Numpad-*"}, {107, "Numpad-+"}, {109, "Numpad--"},
    {110, "Numpad-."}, {111, "Numpad-/"},
    {112, "F1"}, {113, "F2"}, {114, "F3"}, {115, "F4"}, {116, "F5"}, {117, "F6"}, {118, "F7"},
    {119, "F8"}, {120, "F9"}, {121, "F10"}, {122, "F11"}, {123, "F12"}, {124, "F13"},
    {125, "F14"}, {126, "F15"}, {127, "F16"}, {128, "F17"}, {129, "F18"}, {130, "F19"},
    {131, "F20"}, {132, "F21"}, {133, "F22"}, {134, "F23"}, {135, "F24"},
    {176, "="}, {177, "-"}, {178, "]"}, {179, "["}, {180, "'"}, {181, ";"}, {182, "\\"},
    {183, ","}, {184, "/"}, {185, "."}, {186, "`"}, {187, "Enter"}, {188, "Numpad-Enter"},
    {189, "Numpad-="},
};
// Adding or dropping a row stops the build until this count is changed to match.
static_assert(sizeof(KEY_NAMES) / sizeof(KEY_NAMES[0]) == 110, "110 named keys");

// The result is a string literal, valid for as long as the manager stays loaded; callers must
// neither free nor change it.
AVLM_EXPORT const char* AVLMGetVirtualKeyDescription(int32_t virtual_key)
{
  // Undoes sign extension: code 189 held in a signed char arrives as -67, and the cast turns it
  // back into 189. Only the low eight bits count.
  const unsigned char code = (unsigned char)virtual_key;
  for (const KeyName& k : KEY_NAMES)
    if (k.code == code) return k.name;
  return "Unknown";
}
