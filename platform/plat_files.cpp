// plat_files.cpp -- folders, file names and listings.
//
// Data written on case-blind systems, and the mixed case the data itself
// uses ("Earth nav data" beside "Earth Nav Data"), must open here, so a
// reader resolves each missing component of a path case-blind.
#include "platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

static std::string with_slash(std::string s)
{
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

static std::string executable_folder()
{
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  buf[n] = 0;
  char* slash = strrchr(buf, '/');
  if (!slash) return "./";
  slash[1] = 0;
  return buf;
}

static std::string absolute(const std::string& p)
{
  if (!p.empty() && p[0] == '/') return p;
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return p;
  return with_slash(cwd) + p;
}

std::string plat_program_folder()
{
  if (!plat_opt.data_dir.empty()) return with_slash(absolute(plat_opt.data_dir));
  std::string exe = executable_folder();
  if (plat_is_folder(exe + "Resources")) return exe;
  return AV_DEFAULT_DATA_DIR;
}

std::string plat_settings_folder()
{
  if (!plat_opt.prefs_dir.empty()) return with_slash(absolute(plat_opt.prefs_dir));
  const char* xdg = getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return with_slash(xdg) + "avsuite/";
  const char* home = getenv("HOME");
  if (home && home[0]) return with_slash(home) + ".config/avsuite/";
  return with_slash(absolute(".config")) + "avsuite/";
}

int plat_claim_single_copy(const char* program_name)
{
  static int held = -1;          // the lock's descriptor, kept open to the end
  static std::string held_path;
  const std::string folder = plat_settings_folder();
  const std::string path = folder + "Avsuite 6 " + program_name + ".lock";
  if (held >= 0 && held_path == path) return 1;
  plat_make_folders(folder);
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return 1;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int busy = (errno == EWOULDBLOCK);
    close(fd);
    return busy ? 0 : 1;
  }
  if (held >= 0) close(held);
  held = fd;
  held_path = path;
  return 1;
}

int plat_make_folders(const std::string& path)
{
  if (path.empty()) return 0;
  std::string cur;
  size_t i = 0;
  if (path[0] == '/') { cur = "/"; i = 1; }
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    if (j > i) {
      cur += path.substr(i, j - i);
      if (mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return 0;
      cur += '/';
    }
    i = j + 1;
  }
  return plat_is_folder(path) ? 1 : 0;
}

// The program and settings folders as the system names them, when a name
// of theirs holds ':' or '\\': a path that begins with one of them is
// native already up to its end, and that part is never read again as
// separators (a path converted twice stays as it was).
static size_t native_root_length(const std::string& path)
{
  for (const std::string& root : {plat_program_folder(), plat_settings_folder()}) {
    if (root.find_first_of(":\\") == std::string::npos) continue;
    if (path.compare(0, root.size(), root) == 0) return root.size();
  }
  return 0;
}

std::string plat_native_path(const std::string& path)
{
  if (path.find_first_of(":\\\x1d\x1e") == std::string::npos) return path;
  std::string out = path;
  const size_t keep = native_root_length(path);
  for (size_t i = keep; i < out.size(); i++) {
    char& c = out[i];
    if (c == ':' || c == '\\') c = '/';
    else if (c == PLAT_COLON_STANDIN) c = ':';
    else if (c == PLAT_BACKSLASH_STANDIN) c = '\\';
  }
  return out;
}

std::string plat_keep_native(const std::string& native)
{
  std::string out = native;
  for (char& c : out) {
    if (c == ':') c = PLAT_COLON_STANDIN;
    else if (c == '\\') c = PLAT_BACKSLASH_STANDIN;
  }
  return out;
}

bool plat_is_folder(const std::string& p)
{
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool plat_is_file(const std::string& p)
{
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string plat_resolve_case(const std::string& path)
{
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) == 0) return path;

  // Walk the components; keep each that exists under its own name and look
  // the others up case-blind in the folder resolved so far.
  std::string done = (path[0] == '/') ? "/" : "";
  size_t i = (path[0] == '/') ? 1 : 0;
  while (i < path.size()) {
    size_t j = path.find('/', i);
    bool last = (j == std::string::npos);
    if (last) j = path.size();
    std::string comp = path.substr(i, j - i);
    if (!comp.empty()) {
      std::string exact = done + comp;
      if (stat(exact.c_str(), &st) != 0) {
        std::string folder = done.empty() ? "." : done;
        DIR* d = opendir(folder.c_str());
        if (!d) return path;
        std::string found;
        while (dirent* e = readdir(d)) {
          if (strcasecmp(e->d_name, comp.c_str()) == 0) {
            // Sorted choice among several case variants keeps runs repeatable.
            if (found.empty() || strcmp(e->d_name, found.c_str()) < 0) found = e->d_name;
          }
        }
        closedir(d);
        if (found.empty()) return path;
        comp = found;
      }
      done += comp;
      if (!last) done += '/';
    } else if (!last) {
      // doubled separator: keep the path shape
    }
    i = j + 1;
  }
  if (!path.empty() && path.back() == '/' && (done.empty() || done.back() != '/')) done += '/';
  return done;
}

FILE* plat_fopen_read(const std::string& native_path)
{
  return fopen(plat_resolve_case(native_path).c_str(), "rb");
}

std::vector<std::string> plat_list_folder(const std::string& native_path)
{
  std::vector<std::string> names;
  std::string p = plat_resolve_case(native_path);
  DIR* d = opendir(p.empty() ? "." : p.c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
    names.emplace_back(e->d_name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());   // std::string compares bytes
  return names;
}
