// KL_FILE.cpp -- the data-file layer: opening with the common header, the
// value scanners, single-field record access, preference files, and the
// environment record.
#include "KL_FILE.h"

#include <bit>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <utility>
#include <sys/file.h>
#include <sys/stat.h>
#include <ctime>
#include <unistd.h>

#include "INLINE.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "KL_TYPES_wx.h"
#include "KL_NET.h"
#include "Kl_MNW.h"
#include "platform.h"

static_assert(std::endian::native == std::endian::little,
              "files are written with the little-endian letters 'i' and 'I'");

xifstream inf[2];
int inf_use;
int inf_is_bin[2];
int inf_rev_bin[2];
char inf_eln[2] = {'\n', '\n'};
char inf_path[2][KL_STR];
xofstream ouf;
char C_s[KL_STR];
char copyright_apt[1000], copyright_nav[1000];

environmentstruct env;

int inf_slot() { return (inf_use == 1) ? 1 : 0; }

[[noreturn]] static void fatal(const char* l1, const char* l2 = "", const char* l3 = "",
                               const char* l4 = "")
{
  MACIBM_alert(0, l1, l2, l3, l4, 16);
  exit(1);   // the fatal alert does not return
}

// The one way a failed save is told: the save alert, with the file and what
// was kept, and one line in "Error.out" that says the same.
void tell_save_failure(const char* native_path, const char* why)
{
  const char* path = native_path ? native_path : "";
  if (!why || !why[0]) why = "the file could not be written whole";
  struct stat st;
  const bool old_there = stat(path, &st) == 0 && S_ISREG(st.st_mode);
  const char* kept = old_there ? "the file there is left as it was" : "nothing is written in its place";
  if (xer) {
    fprintf(xer, "Could not save \"%s\" (%s): %s.\n", path, why, kept);
    fflush(xer);
  }
  std::string line3 = std::string(old_there ? "The file there is left as it was" : "Nothing is written in its place") +
                      " (" + why + ").";
  MACIBM_alert(0,
               "I could not save the file! Could the directory that the file sits in be missing? Or flagged as READ-ONLY by the operating system? (Windows machines typically do this).",
               path, line3.c_str(),
               "Try putting this app in the background and then flag the file as NOT read-only, or creating the folder listed in the path above.",
               15);
}

// ===========================================================================
// Streams
// ===========================================================================

int xifstream::get()
{
  if (!file_) {
    fail_ = 1;
    return -1;
  }
  int c = fgetc(file_);
  if (c == EOF) {
    eof_ = fail_ = 1;
    return -1;
  }
  if (text_ && c == '\r') {   // CR LF and a lone CR both end a line as '\n'
    int d = fgetc(file_);
    if (d != '\n' && d != EOF) ungetc(d, file_);
    return '\n';
  }
  return c;
}

int xifstream::peek()
{
  if (!file_) {
    fail_ = 1;
    return -1;
  }
  int c = fgetc(file_);
  if (c == EOF) {
    eof_ = 1;
    return -1;
  }
  ungetc(c, file_);
  return (text_ && c == '\r') ? '\n' : c;
}

long xifstream::read(void* buf, long n)
{
  if (n <= 0) return 0;
  if (!file_) {
    fail_ = 1;
    return 0;
  }
  long got = (long)fread(buf, 1, (size_t)n, file_);
  if (got < n) eof_ = fail_ = 1;
  return got;
}

long xifstream::left()
{
  if (!file_) return -1;
  const long here = ftell(file_);
  if (here < 0 || fseek(file_, 0, SEEK_END) != 0) return -1;
  const long end = ftell(file_);
  fseek(file_, here, SEEK_SET);
  return end < here ? -1 : end - here;
}

void xifstream::close()
{
  if (file_) fclose(file_);
  file_ = nullptr;
}

int xofstream::open_atomic(const char* native_path, int binary)
{
  snprintf(final_path, sizeof final_path, "%s", native_path);
  open_error = 0;
  int fd = snprintf(temp_path, sizeof temp_path, "%s.XXXXXX", final_path) < (int)sizeof temp_path
               ? mkostemp(temp_path, O_CLOEXEC)
               : (errno = ENAMETOOLONG, -1);
  if (fd < 0) {
    open_error = errno;
    temp_path[0] = 0;
    setstate(std::ios::failbit);
    return 0;
  }
  // The new file gets the old one's permissions, or the usual ones.
  struct stat st;
  mode_t mode;
  if (stat(final_path, &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(fd, mode);
  // Another program starting now may be clearing away the temporaries of
  // interrupted saves in this folder: the lock tells it this one is live.
  flock(fd, LOCK_EX);
  temp_lock = fd;
  std::ios::openmode how = std::ios::out | std::ios::trunc;
  if (binary) how |= std::ios::binary;
  std::ofstream::open(temp_path, how);
  imbue(std::locale::classic());
  if (!is_open()) {
    open_error = errno ? errno : EIO;
    unlink(temp_path);
    temp_path[0] = 0;
    release_temp_lock();
    return 0;
  }
  return 1;
}

void xofstream::release_temp_lock()
{
  if (temp_lock >= 0) ::close(temp_lock);
  temp_lock = -1;
}

// A temporary of the writer above: "NAME.EXT." (an extension of two to
// four characters) and the six letters or digits of its unique suffix.
int is_save_temporary(const char* name)
{
  const std::string n = name ? name : "";
  const size_t len = n.size();
  if (len < 10 || n[len - 7] != '.') return 0;
  for (size_t i = len - 6; i < len; i++)
    if (!isalnum((unsigned char)n[i])) return 0;
  const std::string stem = n.substr(0, len - 7);
  const size_t dot = stem.rfind('.');
  return dot != std::string::npos && dot > 0 && stem.size() - dot >= 3 && stem.size() - dot <= 5;
}

int remove_interrupted_saves(const char* folder)
{
  // The wall-clock moment this program started, to the nanosecond.
  static const double started = [] {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return (double)now.tv_sec + now.tv_nsec * 1e-9 - plat_seconds();
  }();
  const std::string dir = plat_resolve_case(plat_native_path(folder));
  int removed = 0;
  for (const std::string& name : plat_list_folder(dir)) {
    if (!is_save_temporary(name.c_str())) continue;
    const std::string p = dir + (dir.empty() || dir.back() == '/' ? "" : "/") + name;
    struct stat st;
    // Only a file from before this run: this run's own saves are left be.
    if (stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        (double)st.st_mtim.tv_sec + st.st_mtim.tv_nsec * 1e-9 >= started)
      continue;
    // A temporary another running program is still writing is locked by it.
    const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      continue;
    }
    const int gone = unlink(p.c_str()) == 0;
    ::close(fd);
    if (!gone) continue;
    removed++;
    if (xer) {
      fprintf(xer, "Removed \"%s\", the temporary file of a save that was interrupted; the file it was to replace is as it was.\n",
              p.c_str());
      fflush(xer);
    }
  }
  return removed;
}

int remove_interrupted_saves_beside(const char* file_path)
{
  if (!file_path || !file_path[0]) return 0;
  const std::string native = plat_native_path(file_path);
  const size_t slash = native.rfind('/');
  if (slash == std::string::npos) return 0;
  return remove_interrupted_saves(plat_keep_native(native.substr(0, slash + 1)).c_str());
}

int remove_interrupted_saves_below(const char* folder, const char* sub)
{
  const std::string dir = plat_resolve_case(plat_native_path(folder));
  if (dir.empty() || !plat_is_folder(dir)) return 0;
  int removed = 0;
  for (const std::string& name : plat_list_folder(dir)) {
    const std::string p = dir + (dir.back() == '/' ? "" : "/") + name;
    struct stat st;
    // A symbolic link, which may lead anywhere, is not followed.
    if (lstat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    removed += remove_interrupted_saves(plat_keep_native(p + "/" + sub).c_str());
  }
  return removed;
}

// The folder (native) and the folders in it down to `depth` levels; a
// symbolic link, which may lead anywhere, is not followed.
static int remove_interrupted_saves_within(const std::string& dir, int depth)
{
  int removed = remove_interrupted_saves(plat_keep_native(dir).c_str());
  if (depth <= 0) return removed;
  for (const std::string& name : plat_list_folder(dir)) {
    const std::string p = dir + (dir.back() == '/' ? "" : "/") + name;
    struct stat st;
    if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) removed += remove_interrupted_saves_within(p, depth - 1);
  }
  return removed;
}

int remove_interrupted_saves_at_start()
{
  int removed = remove_interrupted_saves(plat_keep_native(plat_settings_folder()).c_str());
  for (const char* f : {app_path, sit_path, mov_path, log_path, fms_path, afl_path})
    if (f[0]) removed += remove_interrupted_saves(f);
  // Aircraft stand in folders of their kind and their own; weapons in
  // folders of their kind.
  const std::pair<const char*, int> trees[] = {{acf_path, 3}, {wpn_path, 2}};
  for (const auto& [f, depth] : trees) {
    const std::string dir = f[0] ? plat_resolve_case(plat_native_path(f)) : "";
    if (!dir.empty() && plat_is_folder(dir)) removed += remove_interrupted_saves_within(dir, depth);
  }
  // The planets' databases, and their tiles one folder down.
  for (const char* f : {ear_path, mar_path})
    if (f[0]) removed += remove_interrupted_saves(f) + remove_interrupted_saves_below(f, "");
  return removed;
}

int sync_folder_of(const char* native_path)
{
  // The rename is an entry of the folder: until the folder is on the disk
  // too, a power loss may leave neither the old file nor the new one.
  std::string dir = native_path;
  const size_t slash = dir.rfind('/');
  dir = slash == std::string::npos ? "." : slash == 0 ? "/" : dir.substr(0, slash);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return 0;
  const int ok = fsync(fd) == 0;
  ::close(fd);
  return ok;
}

void hold_save_for_tests()
{
  static const double hold = [] {
    const char* v = getenv("AV_TEST_HOLD_SAVE");
    const double s = v ? atof(v) : 0;
    return s > 0 ? (s < 60 ? s : 60) : 0;
  }();
  if (hold <= 0) return;
  timespec t = {(time_t)hold, (long)((hold - (double)(time_t)hold) * 1e9)};
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

void xofstream::abandon()
{
  if (is_open()) std::ofstream::close();
  if (temp_path[0]) unlink(temp_path);
  temp_path[0] = 0;
  check = nullptr;
  release_temp_lock();
}

int xofstream::close()
{
  if (!is_open()) return 0;
  save_check run = std::move(check);
  check = nullptr;
  errno = 0;
  flush();
  bool ok = !fail();
  std::ofstream::close();
  if (fail()) ok = false;
  int err = ok ? 0 : (errno ? errno : EIO);
  const char* why = nullptr;
  // On the disk before it takes the old file's place.
  if (ok && (temp_lock < 0 || fsync(temp_lock) != 0)) ok = false, err = errno ? errno : EIO;
  if (ok && run && (why = run(temp_path)) != nullptr) ok = false;
  if (ok) hold_save_for_tests();
  if (ok && rename(temp_path, final_path) != 0) ok = false, err = errno;
  if (ok) sync_folder_of(final_path);
  if (!ok) unlink(temp_path);
  temp_path[0] = 0;
  release_temp_lock();
  if (!ok) tell_save_failure(final_path, why ? why : strerror(err));
  return ok ? 1 : 0;
}

int save_bytes(const char* native_path, const void* bytes, size_t n, const save_check& check)
{
  xofstream out;
  if (!out.open_atomic(native_path, 1)) {
    tell_save_failure(native_path, strerror(out.open_error ? out.open_error : EIO));
    return 0;
  }
  out.check = check;
  out.write((const char*)bytes, (std::streamsize)n);
  return out.close();
}

int set_aside_damaged(const char* native_path)
{
  const std::string aside = std::string(native_path) + ".damaged";
  return rename(native_path, aside.c_str()) == 0 ? 1 : 0;
}

void xstream::open(const char* path)
{
  if (file_) fclose(file_);
  file_ = plat_fopen_read(plat_native_path(path));
  if (!file_) fail_ = 1;
}

void xstream::read(void* buffer, long n)
{
  if (!file_) return;
  if (n <= 0) return;
  if ((long)fread(buffer, 1, (size_t)n, file_) < n) fail_ = 1;
}

xstream::~xstream()
{
  if (file_) fclose(file_);
}

// ===========================================================================
// Opening
// ===========================================================================

int use_is_binary(int use)
{
  switch (use) {
    case 2: case 3: case 7: case 10: case 11: case 19: case 20: return 1;
    default: return 0;
  }
}

void set_dir_chars(char* path)
{
  std::string native = plat_native_path(path);   // same length: one character for one
  memcpy(path, native.data(), native.size());
}

void rev_byte_order4(void* bytes)
{
  unsigned char* b = (unsigned char*)bytes;
  unsigned char t = b[0];
  b[0] = b[3];
  b[3] = t;
  t = b[1];
  b[1] = b[2];
  b[2] = t;
}

// Skips white space and takes the characters of one number into tok.
// Returns 0 (and marks the stream failed) when no number stands there.
static int take_number_text(xifstream& s, char* tok, int cap, int is_float)
{
  int c;
  while ((c = s.peek()) == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f') s.get();
  int n = 0, digits = 0;
  auto take = [&]() {
    int ch = s.get();
    if (n < cap - 1) tok[n++] = (char)ch;
    else s.fail_ = 1;   // no number is this long
  };
  c = s.peek();
  if (c == '+' || c == '-') take();
  while ((c = s.peek()) >= '0' && c <= '9') {
    take();
    digits++;
  }
  if (is_float) {
    if (s.peek() == '.') {
      take();
      while ((c = s.peek()) >= '0' && c <= '9') {
        take();
        digits++;
      }
    }
    if (digits && ((c = s.peek()) == 'e' || c == 'E')) {
      take();
      if ((c = s.peek()) == '+' || c == '-') take();
      int exp_digits = 0;
      while ((c = s.peek()) >= '0' && c <= '9') {
        take();
        exp_digits++;
      }
      if (!exp_digits) digits = 0;
    }
  }
  tok[n] = 0;
  if (!digits || s.fail_) {
    s.fail_ = 1;
    return 0;
  }
  return 1;
}

// 4 raw bytes of a binary file as a T, reversed for a big-endian writer.
template <class T>
static T read_raw4(xifstream& s, int slot)
{
  unsigned char b[4] = {0, 0, 0, 0};
  s.read(b, 4);
  if (inf_rev_bin[slot]) rev_byte_order4(b);
  T v;
  memcpy(&v, b, 4);
  return v;
}

// A decimal number of a text file as a T.  Returns 0 (and marks the stream
// failed) when no number stands there or a T cannot hold it: out of range,
// or nothing a float can be made of.
template <class T>
static T read_text_number(xifstream& s, int cap, int is_float)
{
  char tok[80];
  if (!take_number_text(s, tok, cap, is_float)) return 0;
  const char* p = tok + (tok[0] == '+');
  T v = 0;
  auto r = std::from_chars(p, tok + strlen(tok), v);
  if (r.ec != std::errc()) {
    s.fail_ = 1;
    return 0;
  }
  return v;
}

// One integer from the current slot: 4 raw bytes of a binary file or a
// decimal number of a text file.
static int read_int_value(xifstream& s, int slot)
{
  if (inf_is_bin[slot]) return read_raw4<int>(s, slot);
  return read_text_number<int>(s, 64, 0);
}

static float read_float_value(xifstream& s, int slot)
{
  if (inf_is_bin[slot]) return read_raw4<float>(s, slot);
  return read_text_number<float>(s, 80, 1);
}

// A text number kept to double precision (the packed feet pairs need it);
// a binary file carries 4-byte floats only.
static double read_double_value(xifstream& s, int slot)
{
  if (inf_is_bin[slot]) return read_float_value(s, slot);
  return read_text_number<double>(s, 80, 1);
}

int inf_open(char* path, int use, int version, int alert)
{
  if (inf_use != 0 && inf_use != 1) fatal("Bad file-use index!");
  set_dir_chars(path);
  const int slot = inf_use;
  snprintf(inf_path[slot], KL_STR, "%s", path);   // for alerts that name the file
  xifstream& s = inf[slot];
  s.clear();
  s.close();
  s.clear();

  const int bin = use_is_binary(use);
  inf_is_bin[slot] = bin;
  s.text_ = !bin;
  s.file_ = plat_fopen_read(path);
  if (!s.file_) {
    s.fail_ = 1;
    return 0;
  }
  if (s.peek() < 0) {   // empty
    s.close();
    return 0;
  }

  int letter = s.get();
  if (bin) {
    if (letter != 'a' && letter != 'i') {
      s.close();
      return 0;
    }
    inf_rev_bin[slot] = (letter == 'a') ? 1 : 0;
  } else {
    int eln = s.get();
    if (letter != 'A' && letter != 'I') {
      s.close();
      return 0;
    }
    inf_eln[slot] = (char)eln;
    inf_rev_bin[slot] = 0;   // text files carry their numbers as text
  }

  if (version > 0) {
    int stored = read_int_value(s, slot);
    if (s.fail()) {
      // No version where one belongs: a file of another kind.
      if (alert) scancheck(path);
      s.close();
      return 0;
    }
    if (stored != version) {
      if (!alert) return 0;   // left open: a caller trying several versions opens again
      if (use == 3)
        fatal("The following file is the wrong version aircraft for this version of Aerovant:", path,
              "You MAY be able to get the aircraft up to date by opening it and re-saving it in Airwright.",
              "Airwright can open some older format aircraft and then, when you save them, saves them in the newest format, which Aerovant always needs.");
      fatal("The following file is the wrong version for this version of Aerovant:", path,
            "Throw that file away. You should only use the files that came with the program.",
            "You may have to re-install Aerovant from the CD.");
    }
    if (!bin) {
      strscan(C_s, KL_STR);
      if (use == 21) snprintf(copyright_apt, sizeof copyright_apt, "%s", C_s);
      if (use == 22) snprintf(copyright_nav, sizeof copyright_nav, "%s", C_s);
    }
  }
  // A header without a final line end is still a header: end of file alone
  // is no failure.
  return s.fail() ? 0 : 1;
}

int inf_is_there(const char* path)
{
  return path && path[0] && plat_is_file(plat_resolve_case(plat_native_path(path))) ? 1 : 0;
}

static int ouf_keep_case_once;   // the next ouf_open keeps the name's case

int ouf_open(char* path, int use, int version)
{
  set_dir_chars(path);
  size_t len = strnlen(path, KL_STR);
  const int keep_case = ouf_keep_case_once;
  ouf_keep_case_once = 0;
  if (len > 3 && !keep_case)
    for (size_t i = len - 3; i < len; i++) xchr_to_lower(&path[i]);

  if (ouf.is_open()) ouf.close();
  ouf.clear();

  const int bin = use_is_binary(use);
  if (ouf.open_atomic(path, bin)) {
    if (bin) {
      unsigned char head[5] = {'i', (unsigned char)(version & 0xff),
                               (unsigned char)((version >> 8) & 0xff),
                               (unsigned char)((version >> 16) & 0xff),
                               (unsigned char)((version >> 24) & 0xff)};
      ouf.write((const char*)head, 5);
    } else {
      ouf << std::fixed;
      const char* tail = (use == 21) ? copyright_apt : (use == 22) ? copyright_nav : "version";
      ouf << "I\n" << version << ' ' << tail << '\n';
    }
  }
  if (!ouf.is_open() || !ouf.good()) {
    const int err = ouf.open_error ? ouf.open_error : EIO;
    ouf.abandon();
    tell_save_failure(path, strerror(err));
    return 0;
  }
  return 1;
}

int ouf_close() { return ouf.close(); }


void ouf_check_before_rename(save_check check, int keep_case)
{
  ouf.check = std::move(check);
  ouf_keep_case_once = keep_case;
}

void inf_close() { inf[inf_slot()].close(); }

// ===========================================================================
// Fields of binary records
// ===========================================================================

// While a preference file is checked whole before use, reads store
// nothing: they only note what would make the file unusable.
static int prefs_dry;          // 1 during the checking pass
static int prefs_dry_bad;      // a field of the checked file is not what the writer writes
static unsigned char dry_bytes[4];   // the last value the checking pass read

static void raw_io(int keep, void* value, int direction, int n)
{
  if (direction == 7) {
    unsigned char b[4];
    if (inf[inf_slot()].read(b, n) == n) {
      if (prefs_dry) memcpy(dry_bytes, b, (size_t)n);
      else if (keep) memcpy(value, b, (size_t)n);
    }
  } else if (direction == 8) {
    ouf.write((const char*)value, n);
  }
}

void xint_io(int keep, int* value, int direction) { raw_io(keep, value, direction, 4); }
void xflt_io(int keep, float* value, int direction) { raw_io(keep, value, direction, 4); }
void xchr_io(int keep, char* value, int direction) { raw_io(keep, value, direction, 1); }

void xstr_io(int keep, char* field, int direction, int length)
{
  if (length <= 0) return;
  if (direction == 8) {
    ouf.write(field, length);
    return;
  }
  if (direction != 7) return;
  // The field's bytes, read in pieces; the text is what stands before the
  // first zero byte, at most length - 1 (and 499) characters.
  const int max_text = (length - 1 < KL_STR - 1) ? length - 1 : KL_STR - 1;
  char text[KL_STR];
  int tlen = 0, ended = 0, whole = 1;
  char piece[KL_STR];
  for (int done = 0; done < length;) {
    int n = (length - done < KL_STR) ? length - done : KL_STR;
    long got = inf[inf_slot()].read(piece, n);
    for (long i = 0; i < got && !ended; i++) {
      if (piece[i] == 0) ended = 1;
      else if (tlen < max_text) text[tlen++] = piece[i];
    }
    if (got < n) {
      whole = 0;
      break;
    }
    done += n;
  }
  if (prefs_dry) {
    // A text field ends within its length and holds no control characters.
    if (whole && !ended) prefs_dry_bad = 1;
    for (int i = 0; i < tlen; i++)
      if ((unsigned char)text[i] < ' ' || text[i] == 127) prefs_dry_bad = 1;
    return;
  }
  if (!keep || !whole) return;
  memcpy(field, text, (size_t)tlen);
  field[tlen] = 0;
}

// ===========================================================================
// Custom scenery paths
// ===========================================================================

// A relative name from a scenery tile must stay inside its folder.
int name_stays_inside(const char* name)
{
  if (name[0] == ':' || name[0] == '/' || name[0] == '\\') return 0;
  const char* p = name;
  for (;;) {
    size_t n = strcspn(p, ":/\\");
    if (n == 2 && p[0] == '.' && p[1] == '.') return 0;
    if (!p[n]) return 1;
    p += n + 1;
  }
}

int rel_abs_custom_file_path(int kind, char* relative, char* absolute, int direction)
{
  if (kind != 13 && kind != 14) fatal("Bad get_custom_file type!");
  char base[KL_STR];
  const bool base_fits = C_plus_C_fits(mnw.custom_scene_path,
                                       (kind == 13) ? "custom objects:" : "custom terrain textures:", base);
  if (direction) {
    char name[151];
    size_t n = strnlen(relative, 150);
    memcpy(name, relative, n);
    name[n] = 0;
    if (!name_stays_inside(name)) {
      if (xer) {
        fprintf(xer, "Refused the custom scenery name \"%s\": it leads out of its folder.\n", name);
        fflush(xer);
      }
      absolute[0] = 0;
      return 0;
    }
    if (!base_fits || !C_plus_C_fits(base, name, absolute) ||
        !C_plus_C_fits(absolute, (kind == 13) ? ".obj" : ".bmp", absolute)) {
      if (xer) {
        fprintf(xer, "Refused the custom scenery name \"%s\": its path is too long.\n", name);
        fflush(xer);
      }
      absolute[0] = 0;
      return 0;
    }
    return 1;
  }
  size_t alen = strnlen(absolute, KL_STR), blen = strlen(base);
  memset(relative, 0, 150);
  if (alen >= blen + 4) {
    size_t n = alen - 4 - blen;
    if (n > 149) n = 149;
    memcpy(relative, absolute + blen, n);
  }
  return 1;
}

// ===========================================================================
// Scanners
// ===========================================================================

int scan_throws = 0;

int scancheck(const char* name)
{
  xifstream& s = inf[inf_slot()];
  if (!s.fail()) return 1;
  if (!strcmp(name, "prefs") || !strcmp(name, "checklist")) {
    s.close();
    return 0;
  }
  if (scan_throws) throw file_scan_error{};
  // The alert names the file by its path, whatever label the reader gave.
  const char* shown = inf_path[inf_slot()][0] ? inf_path[inf_slot()] : name;
  fatal("File-scanning error!", "This file is damaged: it ends early, or holds a value that cannot be read.",
        "file:", shown);
}

int intscan(const char* name)
{
  int v = read_int_value(inf[inf_slot()], inf_slot());
  scancheck(name);
  return v;
}

float fltscan(const char* name)
{
  float v = read_float_value(inf[inf_slot()], inf_slot());
  scancheck(name);
  return v;
}

int intscan_quiet(int* value)
{
  xifstream& s = inf[inf_slot()];
  int v = read_int_value(s, inf_slot());
  if (s.fail()) return 0;
  *value = v;
  return 1;
}

int fltscan_quiet(float* value)
{
  xifstream& s = inf[inf_slot()];
  float v = read_float_value(s, inf_slot());
  if (s.fail()) return 0;
  *value = v;
  return 1;
}

int dblscan_quiet(double* value)
{
  xifstream& s = inf[inf_slot()];
  double v = read_double_value(s, inf_slot());
  if (s.fail()) return 0;
  *value = v;
  return 1;
}

char chrscan(const char* name)
{
  xifstream& s = inf[inf_slot()];
  int c;
  if (inf_is_bin[inf_slot()]) {
    unsigned char b = 0;
    s.read(&b, 1);
    c = b;
  } else {
    while ((c = s.get()) == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f') {
    }
  }
  scancheck(name);
  return (char)c;
}

int rln(const char* name)
{
  xifstream& s = inf[inf_slot()];
  const int eln = (unsigned char)x_eln;
  for (;;) {
    int c = s.get();
    if (c < 0 || c == eln) break;
  }
  return scancheck(name);
}

char* wrdscan(char* buf, int len, int fixed)
{
  if (len < 1) return buf;
  xifstream& s = inf[inf_slot()];
  const int eln = (unsigned char)x_eln;
  int n = 0;
  int c;
  do {
    c = s.get();
  } while (c == ' ' || c == '\t' || c == eln);
  if (!fixed) {
    // Word: ends at a blank, a tab, a line end or the end of the file; the
    // characters beyond len - 1 are read and dropped.
    while (c >= 0 && c != ' ' && c != '\t' && c != eln) {
      if (n < len - 1) buf[n++] = (char)c;
      c = s.get();
    }
  } else {
    // Fixed width: every character counts, blanks and line ends included;
    // past the end of the file the field fills with 255.
    if (n < len - 1) buf[n++] = (char)c;
    while (n < len - 1) buf[n++] = (char)s.get();
    s.get();   // the separator after the field
  }
  buf[n] = 0;
  return buf;
}

void strscan(char* buf, int len)
{
  xifstream& s = inf[inf_slot()];
  if (inf_is_bin[inf_slot()]) {
    s.read(buf, len);
    return;
  }
  if (len < 1) return;
  const int eln = (unsigned char)x_eln;
  const int keep = (len >= 2) ? len - 2 : 0;   // at most len - 2 characters of a line
  // No line of the program's text files comes near this; a longer one is
  // damage (bytes run together), not data to cut short.
  constexpr long kLongestLine = 65536;
  int n = 0, any = 0;
  long seen = 0;
  for (;;) {
    int c = s.get();
    if (c < 0 || c == eln || c == '\n') break;
    if (++seen > kLongestLine) {
      const char* shown = inf_path[inf_slot()][0] ? inf_path[inf_slot()] : "";
      fatal("File-scanning error!", "This file is damaged: one of its lines is longer than 65536 characters.",
            "file:", shown);
    }
    if (!any && (c == ' ' || c == '\t')) continue;
    any = 1;
    if (n < keep) buf[n++] = (char)c;
  }
  buf[n] = 0;
}

// ===========================================================================
// Preference files
// ===========================================================================

// ---- The general field list (types 0, 4, 5, 6)

static int is_plain_file_name(const char* name);
static void gint_io(int keep, int* v, int kind);
// A field of the general list and the range a read holds it to.
struct flt_range {
  float* v;
  int n;
  float lo, hi, neutral;
};
struct int_range {
  int* v;
  int n;
  int lo, hi;
};

static const flt_range* float_range_of(const void* v);
static int prefs_repairing;   // 1 while the simulator reads its general file
static int is_usable_field(const void* v);
static void hold_floats(const flt_range& r);

// Blocks of fields.  On reading, a value is stored only when `keep` is set
// and all its bytes were there, so a short file changes nothing past its end.
static void ints_io(int keep, int* v, int n, int kind)
{
  for (int i = 0; i < n; i++) gint_io(keep, &v[i], kind);
}

// A float the checking pass read must be a number: the writer never writes
// anything else.
// 1 while the checking pass takes a float that is not a number as damage:
// so for the preference files; a situation or replay is checked for its
// shape alone, and its values are held to their ranges on reading.
static int prefs_dry_values = 1;

static void dry_check_float()
{
  float f;
  memcpy(&f, dry_bytes, 4);
  if (prefs_dry_values && !inf[inf_slot()].fail() && !std::isfinite(f)) prefs_dry_bad = 1;
}

static void flts_io(int keep, float* v, int n, int kind)
{
  // The block is one field: its range is looked up once (the weather grid
  // alone is half a million values).
  const flt_range* r =
      (kind == 7 && keep && !(prefs_repairing && is_usable_field(v))) ? float_range_of(v) : nullptr;
  for (int i = 0; i < n; i++) {
    xflt_io(keep, &v[i], kind);
    if (prefs_dry) dry_check_float();
    else if (r && !inf[inf_slot()].fail()) hold_floats({&v[i], 1, r->lo, r->hi, r->neutral});
  }
}

// The state block: written from the live value, read into the custom start.
static int state_keep = 1;   // 0 while the briefing program passes the block over

static void state_ints(int* live, int* custom, int n, int kind)
{
  ints_io(state_keep, kind == 8 ? live : custom, n, kind);
}

static void state_flts(float* live, float* custom, int n, int kind)
{
  flts_io(state_keep, kind == 8 ? live : custom, n, kind);
}

// One trailing spare word: written as 0, passed over on reading.
static void spare_word(int kind)
{
  int zero = 0;
  xint_io(0, &zero, kind);
}

static int limit_int(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

static float limit_flt(float v, float lo, float hi)
{
  if (!std::isfinite(v)) return lo;
  return v < lo ? lo : v > hi ? hi : v;
}

// Ranges of the general field list.  A situation or movie may come from
// another machine, so every value read is held to what the simulator can
// use before anything sees it: a number outside its range is clamped to the
// nearer end, a float that is not a number at all (NaN, infinity) takes the
// field's neutral value.  Fields whose only limit is being a number get a
// magnitude bound far beyond any real value.
static const float kAnyFloat = 1e9f;   // bound of a float that only has to be a number

static void hold_floats(const flt_range& r)
{
  for (int i = 0; i < r.n; i++) {
    float& v = r.v[i];
    if (!std::isfinite(v)) v = r.neutral;
    else if (v < r.lo) v = r.lo;
    else if (v > r.hi) v = r.hi;
  }
}

static void hold_ints(const int_range& r)
{
  for (int i = 0; i < r.n; i++) r.v[i] = limit_int(r.v[i], r.lo, r.hi);
}

struct range_tables {
  const flt_range* floats;
  int n_floats;
  const int_range* ints;
  int n_ints;
};

static range_tables ranges()
{
  const float A = kAnyFloat;
  static const flt_range floats[] = {
    {&msc.zulu_time, 1, 0, 86400, 43200},          // s of the day
    {&atm.sea_press_HG, 1, 20, 40, 29.92f},        // inHg
    {&atm.temp_sea_C, 1, -100, 100, 15},
    {&atm.rain, 1, 0, 1, 0},
    {&atm.tstm, 1, 0, 1, 0},
    {&atm.wind_tbl, 1, 0, 1, 0},
    {&atm.burst_prob, 1, 0, 1, 0},
    {&atm.vis_rep, 1, 0, 1e6f, 40000},             // m
    {atm.tops_h_MSL, ATM_CLOUD_LAYERS, -1000, 1e5f, 0},
    {atm.base_h_MSL, ATM_CLOUD_LAYERS, -1000, 1e5f, 0},
    {atm.altwnd, ATM_WIND_LAYERS, -1000, 1e5f, 0},
    {atm.wnddir, ATM_WIND_LAYERS, 0, 360, 0},
    {atm.wndspd, ATM_WIND_LAYERS, 0, 100, 0},      // kt
    {atm.shrdir, ATM_WIND_LAYERS, 0, 180, 0},
    {atm.shrspd, ATM_WIND_LAYERS, 0, 50, 0},
    {atm.trblnc, ATM_WIND_LAYERS, 0, 9, 0},
    {&atm.wave_amp, 1, 0, 100, 0},                 // m
    {&atm.wave_length, 1, 0, 1e4f, 0},
    {&atm.wave_speed, 1, 0, 1000, 0},
    {&nav.sea_press_HG, 1, 20, 40, 29.92f},
    {&set.skf_check, 1, -A, A, 0},
    {&set.net_dat_rate, 1, 0, 1000, 0},
    {&set.damp, 1, 0, 1, 0},
    {nav.OBS, NAV_RECEIVERS, 0, 360, 0},
    {&nav.hd_sel, 1, 0, 360, 0},
    {&mnw.prd_max, 1, 0.001f, 1, 0.08f},
    {mnw.joy_null_rat, 3, -A, A, 0},
    {mnw.joy_sens_rat, 3, -A, A, 0},
    {mnw.lo_raw_dat, JOY_AXES, -A, A, 0},
    {mnw.hi_raw_dat, JOY_AXES, -A, A, 0},
    {&scn.FOV, 1, 1, 179, 45},                     // degrees
    {&scn.FOV_offrat_lat, 1, -10, 10, 0},
    {&scn.FOV_offrat_vrt, 1, -10, 10, 0},
    {&scn.FOV_offdeg_lat, 1, -180, 180, 0},
    {&scn.FOV_offdeg_vrt, 1, -180, 180, 0},
    {&rel.real_MTBF, 1, 0, A, 0},                  // hours
    {&wxr[0][0], WXR_ROWS * WXR_COLS, -A, A, 0},
    // The custom start of the state block.
    {&set.cus_al_hold, 1, -A, A, 0},
    {&set.cus_vv_hold, 1, -A, A, 0},
    {&set.cus_km_hold, 1, -A, A, 0},
    {&set.cus_lat, 1, -90, 90, 0},
    {&set.cus_lon, 1, -180, 180, 0},
    {&set.cus_alt, 1, -1000, 1e6f, 0},             // m
    {&set.cus_psi, 1, 0, 360, 0},
    {&set.cus_v, 1, 0, 1e4f, 0},                   // m/s
    {&set.cus_flap, 1, 0, 1, 0},
    {&set.cus_flaprqst, 1, 0, 1, 0},
    {&set.cus_elv_trim, 1, -1, 1, 0},
    {&set.cus_rud_trim, 1, -1, 1, 0},
    {&set.cus_ail_trim, 1, -1, 1, 0},
    {set.cus_m_fuel, ACF_TANKS, 0, 1e7f, 0},       // kg
    {&set.cus_m_jettison, 1, 0, 1e7f, 0},
    {&set.cus_m_fixed, 1, 0, 1e7f, 0},
    {set.cus_thro, ACF_ENGINES, -1, 1, 0},
    {set.cus_prop, ACF_ENGINES, -A, A, 0},
    {set.cus_proppitch, ACF_ENGINES, -180, 180, 0},
    {set.cus_mixt, ACF_ENGINES, 0, 1, 1},
    {set.cus_tac, ACF_ENGINES, -A, A, 0},
    {set.cus_fail_tm_v, FAILURES, -A, A, 0},
  };
  static const int_range ints[] = {
    {&msc.use_sys_time, 1, 0, 1},
    {&msc.loc_rwy_wrl, 1, 0, RWY_WRL_CAP - 1},     // number within the airport
    {&msc.backwards, 1, 0, 1},
    {&msc.locl_date_jan1, 1, 0, 365},
    {&msc.show_hotspots, 1, 0, 1},
    {&atm.use_realwxr, 1, 0, 1},
    {atm.cld_type, ATM_CLOUD_LAYERS, 0, 4},
    {&atm.wave_dir, 1, 0, 360},
    {&atm.meteorite_code, 1, 0, 4},
    {&atm.rway_fric_code, 1, 0, 2},
    {&nav.transponder, 1, 0, 7777},
    {&mnw.planet, 1, 0, 1},
    {&mnw.tres, 1, 0, 4},
    {&mnw.quorvane, 1, 0, 1},
    {&set.cus_fuel_tank_sel, 1, 0, ACF_TANKS},
  };
  return {floats, (int)(sizeof floats / sizeof floats[0]), ints, (int)(sizeof ints / sizeof ints[0])};
}

static void hold_ring_record(snap_struct& r)
{
  const float A = kAnyFloat;
  hold_floats({&r.net_time, 1, -A, A, 0});
  hold_floats({r.pln_loc, 9, -A, A, 0});
  hold_floats({r.boat_xz, 4, -A, A, 0});
  hold_floats({r.thro_omega, 8, -A, A, 0});
}

// The range of the float field holding v, or null.
static const flt_range* float_range_of(const void* v)
{
  const range_tables t = ranges();
  for (int k = 0; k < t.n_floats; k++) {
    const flt_range& r = t.floats[k];
    if (v >= (const void*)r.v && v < (const void*)(r.v + r.n)) return &r;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Repairs of the simulator's general file
// ---------------------------------------------------------------------------

// The clock, weather and table fields of the general file that the
// simulator can use only within limits.  A file may hold values outside
// them (one written by an older copy that quit before its start-up had set
// its records, or one edited by hand): each such field takes back the value
// it held before the file was read, its start-up value, with one line in
// "Error.out" naming the file and the fields, and the rest of the file is
// used as it stands.  Reading the file holds these fields to nothing else.
struct usable_field {
  const char* name;
  void* v;
  int n;
  int is_int;
  float lo, hi;   // limits of the planet flown on
};

static const float kFeet = 0.3048f;                       // metres in a foot
static const float kLowestWeather_m = -10000;              // below the deepest ground of either planet
static const float kAltimeterTop_HG = 35;                  // the altimeter knob's top
static const float kWaveTop_m = 20 * kFeet;                // the waves screen's highest wave
static const float kWaveLengthPerHeight = 12;              // the length the waves screen gives a wave
// The speed of the longest wave, 1.34 knots per square-root foot of length,
// in m/s; the waves screen rounds it, hence the slack.
static const float kWaveSpeedTop_msc = 1.34f * 15.4919334f * 0.514444f * 1.001f;
static const float kDaySeconds = 86400;
static const int kLastDay = 359;                           // the clock's year has 360 days
static const int kTopTextureLevel = 3;

static const int kUsableWords = 64;   // every word of the fields below
static uint32_t usable_start[kUsableWords];
static char start_apt_id[5];
static char start_ports[NET_CHANNELS][6];

// The fields and their limits on the planet now set.
static int usable_fields(usable_field* f)
{
  const int p = (mnw.planet == 1) ? 1 : 0;
  const float ceiling = wx_ceiling_ft * kFeet;
  const float vis_top = vis_max_ter_nm[p] * 1852.0f;
  int n = 0;
  auto add = [&](const char* name, void* v, int count, int is_int, float lo, float hi) {
    f[n++] = {name, v, count, is_int, lo, hi};
  };
  add("mnw.planet", &mnw.planet, 1, 1, 0, 1);   // first: the other limits follow it
  add("msc.use_sys_time", &msc.use_sys_time, 1, 1, 0, 1);
  add("msc.zulu_time", &msc.zulu_time, 1, 0, 0, kDaySeconds);
  add("msc.locl_date_jan1", &msc.locl_date_jan1, 1, 1, 0, kLastDay);
  add("atm.use_realwxr", &atm.use_realwxr, 1, 1, 0, 1);
  add("atm.sea_press_HG", &atm.sea_press_HG, 1, 0, press_lo_HG[p], press_hi_HG[p]);
  add("atm.temp_sea_C", &atm.temp_sea_C, 1, 0, (temp_lo_F[p] - 32) / 1.8f, (temp_hi_F[p] - 32) / 1.8f);
  add("atm.rain", &atm.rain, 1, 0, 0, 1);
  add("atm.tstm", &atm.tstm, 1, 0, 0, 1);
  add("atm.wind_tbl", &atm.wind_tbl, 1, 0, 0, 1);
  add("atm.burst_prob", &atm.burst_prob, 1, 0, 0, 1);
  add("atm.vis_rep", &atm.vis_rep, 1, 0, vis_min_mtrs, vis_top);
  add("atm.cld_type", atm.cld_type, ATM_CLOUD_LAYERS, 1, CLD_NONE, CLD_OVERCAST);
  add("atm.tops_h_MSL", atm.tops_h_MSL, ATM_CLOUD_LAYERS, 0, kLowestWeather_m, ceiling);
  add("atm.base_h_MSL", atm.base_h_MSL, ATM_CLOUD_LAYERS, 0, kLowestWeather_m, ceiling);
  add("atm.altwnd", atm.altwnd, ATM_WIND_LAYERS, 0, kLowestWeather_m, ceiling);
  add("atm.wnddir", atm.wnddir, ATM_WIND_LAYERS, 0, 0, 360);
  add("atm.wndspd", atm.wndspd, ATM_WIND_LAYERS, 0, 0, 100);   // kt
  add("atm.shrdir", atm.shrdir, ATM_WIND_LAYERS, 0, 0, 180);
  add("atm.shrspd", atm.shrspd, ATM_WIND_LAYERS, 0, 0, 50);
  add("atm.trblnc", atm.trblnc, ATM_WIND_LAYERS, 0, 0, 9);
  add("atm.wave_amp", &atm.wave_amp, 1, 0, 0, kWaveTop_m * 1.001f);
  add("atm.wave_length", &atm.wave_length, 1, 0, 0, kWaveLengthPerHeight * kWaveTop_m * 1.001f);
  add("atm.wave_speed", &atm.wave_speed, 1, 0, 0, kWaveSpeedTop_msc);
  add("atm.wave_dir", &atm.wave_dir, 1, 1, 0, 360);
  add("atm.meteorite_code", &atm.meteorite_code, 1, 1, 0, 4);
  add("atm.rway_fric_code", &atm.rway_fric_code, 1, 1, 0, 2);
  add("nav.sea_press_HG", &nav.sea_press_HG, 1, 0, press_lo_HG[p], kAltimeterTop_HG);
  add("mnw.tres", &mnw.tres, 1, 1, 0, kTopTextureLevel);
  return n;
}

static const int kUsableFields = 40;

// 1 when v lies in one of the fields above.
static int is_usable_field(const void* v)
{
  usable_field f[kUsableFields];
  const int n = usable_fields(f);
  for (int k = 0; k < n; k++)
    if (v >= f[k].v && v < (const void*)((const char*)f[k].v + 4 * f[k].n)) return 1;
  return 0;
}

// Keeps the start-up values of the fields before the file is read.
static void keep_start_values()
{
  usable_field f[kUsableFields];
  const int n = usable_fields(f);
  int w = 0;
  for (int k = 0; k < n; k++)
    for (int i = 0; i < f[k].n && w < kUsableWords; i++, w++)
      memcpy(&usable_start[w], (const char*)f[k].v + 4 * i, 4);
  memcpy(start_apt_id, msc.apt_id_str, sizeof start_apt_id);
  memcpy(start_ports, net.str_port_them, sizeof start_ports);
}

// A port text the network can send to: 1 to 65535 in decimal.
static int is_usable_port(const char* s, size_t cap)
{
  const size_t len = strnlen(s, cap);
  if (len == 0) return 0;
  long v = 0;
  for (size_t i = 0; i < len; i++) {
    if (s[i] < '0' || s[i] > '9') return 0;
    v = v * 10 + (s[i] - '0');
  }
  return v >= 1 && v <= 65535;
}

static void repair_general_fields(const char* path)
{
  std::string named;
  auto name = [&](const char* field, int i, int n) {
    char one[64];
    if (n > 1) snprintf(one, sizeof one, "%s[%d]", field, i);
    else snprintf(one, sizeof one, "%s", field);
    if (named.find(one) != std::string::npos) return;   // once, however many checks it fails
    if (!named.empty()) named += ", ";
    named += one;
  };

  // Each value against its limits.  The planet comes first, so that the
  // limits of the others are those of the planet the file is flown on.
  usable_field f[kUsableFields];
  int w = 0;
  for (int pass = 0; pass < 2; pass++) {
    const int n = usable_fields(f);
    w = 0;
    for (int k = 0; k < n; k++) {
      for (int i = 0; i < f[k].n && w < kUsableWords; i++, w++) {
        if ((pass == 0) != (k == 0)) continue;
        void* v = (char*)f[k].v + 4 * i;
        int bad;
        if (f[k].is_int) {
          int iv;
          memcpy(&iv, v, 4);
          bad = iv < (int)f[k].lo || iv > (int)f[k].hi;
        } else {
          float fv;
          memcpy(&fv, v, 4);
          bad = !(std::isfinite(fv) && fv >= f[k].lo && fv <= f[k].hi);
        }
        if (!bad) continue;
        memcpy(v, &usable_start[w], 4);
        name(f[k].name, i, f[k].n);
      }
    }
  }

  // A cloud layer whose tops lie below its base, and an upper layer below
  // the lower one: the layer's heights are its start-up heights.
  auto restore_layer = [&](int l) {
    const int n = usable_fields(f);
    for (int k = 0, at = 0; k < n; at += f[k].n, k++) {
      if (f[k].v != atm.tops_h_MSL && f[k].v != atm.base_h_MSL) continue;
      memcpy((char*)f[k].v + 4 * l, &usable_start[at + l], 4);
      name(f[k].name, l, f[k].n);
    }
  };
  for (int l = 0; l < ATM_CLOUD_LAYERS; l++)
    if (atm.cld_type[l] != CLD_NONE && atm.tops_h_MSL[l] < atm.base_h_MSL[l]) restore_layer(l);
  if (atm.cld_type[0] != CLD_NONE && atm.cld_type[1] != CLD_NONE && atm.base_h_MSL[1] < atm.tops_h_MSL[0])
    restore_layer(1);

  // The start airport must be named, and a network port must be a port.
  if (!msc.apt_id_str[0]) {
    memcpy(msc.apt_id_str, start_apt_id, sizeof start_apt_id);
    name("msc.apt_id_str", 0, 1);
  }
  for (int c = 0; c < NET_CHANNELS; c++) {
    if (is_usable_port(net.str_port_them[c], sizeof net.str_port_them[c])) continue;
    memcpy(net.str_port_them[c], start_ports[c], sizeof start_ports[c]);
    name("net.str_port_them", c, NET_CHANNELS);
  }

  if (named.empty() || !xer) return;
  const std::string native = plat_resolve_case(plat_native_path(path));
  fprintf(xer, "The preference file \"%s\" held values the simulator cannot use; these are back at their start-up values: %s.\n",
          native.c_str(), named.c_str());
  fflush(xer);
}

// The one value at v, just stored by a read, held to its field's range.
static void hold_stored(const void* v)
{
  if (prefs_repairing && is_usable_field(v)) return;   // repaired after the read
  if (const flt_range* r = float_range_of(v)) {
    hold_floats({(float*)v, 1, r->lo, r->hi, r->neutral});
    return;
  }
  const range_tables t = ranges();
  for (int k = 0; k < t.n_ints; k++) {
    const int_range& r = t.ints[k];
    if (v >= (const void*)r.v && v < (const void*)(r.v + r.n)) {
      hold_ints({(int*)v, 1, r.lo, r.hi});
      return;
    }
  }
}

void prefs_hold_ranges(int type)
{
  const range_tables t = ranges();
  for (int k = 0; k < t.n_floats; k++) hold_floats(t.floats[k]);
  for (int k = 0; k < t.n_ints; k++) hold_ints(t.ints[k]);
  if (type == 5)
    for (snap_struct& r : pat.snap) hold_ring_record(r);
}

// Moves of the general field list: a value a read stores is held to its
// range at once, so nothing downstream ever sees it out of range, and a
// field the read passes over (or a short file never reaches) is untouched.
static void gint_io(int keep, int* v, int kind)
{
  xint_io(keep, v, kind);
  if (kind == 7 && keep && !prefs_dry && !inf[inf_slot()].fail()) hold_stored(v);
}

static void gflt_io(int keep, float* v, int kind)
{
  xflt_io(keep, v, kind);
  if (prefs_dry) dry_check_float();
  else if (kind == 7 && keep && !inf[inf_slot()].fail()) hold_stored(v);
}

static void move_state_block(int keep, int kind)
{
  state_keep = keep;
  flit_struct& f = flt[0];
  state_ints(&set.mode_spd, &set.cus_mode_spd, 1, kind);
  state_ints(&set.mode_hdg, &set.cus_mode_hdg, 1, kind);
  state_ints(&set.mode_alt, &set.cus_mode_alt, 1, kind);
  state_ints(&set.mode_back, &set.cus_mode_back, 1, kind);
  state_ints(&set.mode_nav12, &set.cus_mode_nav12, 1, kind);
  state_flts(&set.al_hold, &set.cus_al_hold, 1, kind);
  state_flts(&set.vv_hold, &set.cus_vv_hold, 1, kind);
  state_flts(&set.km_hold, &set.cus_km_hold, 1, kind);
  state_flts(&f.lat, &set.cus_lat, 1, kind);
  state_flts(&f.lon, &set.cus_lon, 1, kind);
  state_flts(&f.y, &set.cus_alt, 1, kind);
  state_flts(&f.psi, &set.cus_psi, 1, kind);
  state_flts(&f.v, &set.cus_v, 1, kind);
  state_ints(&set.battery, &set.cus_battery, 1, kind);
  state_ints(&set.avionics, &set.cus_avionics, 1, kind);
  state_ints(&set.gear_handle, &set.cus_gear_handle, 1, kind);
  state_ints(&set.fuel_tank_sel, &set.cus_fuel_tank_sel, 1, kind);
  state_flts(&f.flaprat, &set.cus_flap, 1, kind);
  state_flts(&f.flaprqst, &set.cus_flaprqst, 1, kind);
  state_flts(&f.elv_trim, &set.cus_elv_trim, 1, kind);
  state_flts(&f.rud_trim, &set.cus_rud_trim, 1, kind);
  state_flts(&f.ail_trim, &set.cus_ail_trim, 1, kind);
  state_flts(f.m_fuel, set.cus_m_fuel, 3, kind);
  state_flts(&f.m_jettison, &set.cus_m_jettison, 1, kind);
  state_flts(&f.m_fixed, &set.cus_m_fixed, 1, kind);
  state_ints(set.ignition, set.cus_ignition, 8, kind);
  state_flts(f.ENGN_thro, set.cus_thro, 8, kind);
  state_flts(f.ENGN_prop, set.cus_prop, 8, kind);
  state_flts(f.POINT_pitch_deg, set.cus_proppitch, 8, kind);
  state_flts(f.ENGN_mixt, set.cus_mixt, 8, kind);
  state_flts(f.POINT_tacrad, set.cus_tac, 8, kind);
  state_ints(f.fail_stat, set.cus_fail_stat, FAILURES, kind);
  spare_word(kind);
  state_flts(f.fail_tm_v, set.cus_fail_tm_v, FAILURES, kind);
  spare_word(kind);
  state_keep = 1;
}

static void move_replay_ring(int kind)
{
  for (snap_struct& r : pat.snap) {
    gflt_io(1, &r.net_time, kind);
    gint_io(1, &r.latlonrefcode, kind);
    gint_io(1, &r.int_sit, kind);
    gint_io(1, &r.con_defs1, kind);
    gint_io(1, &r.con_defs2, kind);
    ints_io(1, r.con_defs3, 4, kind);
    ints_io(1, r.gear_sit, 5, kind);
    gint_io(1, &r.indications, kind);
    ints_io(1, r.radio, 2, kind);
    flts_io(1, r.pln_loc, 9, kind);
    flts_io(1, r.boat_xz, 4, kind);
    gint_io(1, &r.boat_psi, kind);
    flts_io(1, r.thro_omega, 8, kind);
    ints_io(1, r.fail_dv, 8, kind);
    if (kind == 7) hold_ring_record(r);
  }
}

// The aircraft named by a situation or movie (which may come from another
// machine) must lie inside the program folder: a plain file name and a path
// relative to the folder without "..".  Otherwise the current aircraft stays.
static void take_aircraft_names(int type, const char* name, const char* path)
{
  if (type != 0 && (!is_plain_file_name(name) || !name_stays_inside(path))) {
    if (xer) {
      fprintf(xer, "Ignored the aircraft \"%s\" of a situation: it lies outside the program folder.\n",
              path);
      fflush(xer);
    }
    return;
  }
  C_to_C(name, set.plane_name[0]);
  C_to_C(path, set.plane_path[0]);
}

// The briefing program reads the simulator's general file but keeps only the
// aircraft, the start airport, the time of day and the weather (`brief`);
// everything else is passed over.
static int move_general_fields(int type, int kind, int brief)
{
  const int g = (type == 0) && !brief;   // "general" fields: from the general file only
  const int a = !brief;                  // "always" fields the briefing passes over

  // 1, 2: the aircraft.  Read into scratch first: the names are checked whole.
  if (kind == 8) {
    xstr_io(1, set.plane_name[0], 8, KL_STR);
    xstr_io(1, set.plane_path[0], 8, KL_STR);
  } else {
    char name[KL_STR] = {}, path[KL_STR] = {};
    C_to_C(set.plane_name[0], name);
    C_to_C(set.plane_path[0], path);
    xstr_io(1, name, 7, KL_STR);
    xstr_io(1, path, 7, KL_STR);
    if (strcmp(name, set.plane_name[0]) || strcmp(path, set.plane_path[0]))
      take_aircraft_names(type, name, path);
  }
  xstr_io(1, msc.apt_id_str, kind, 5);
  gint_io(g, &msc.use_sys_time, kind);
  // 5: the runway as its number within its airport.  The live index is not
  // changed by writing; the readers rebuild it from the airport.
  if (kind == 8) {
    int rwy = msc.loc_rwy_wrl;
    if (msc.loc_apt_wrl >= 0 && msc.loc_apt_wrl < APT_WRL_CAP && msc.loc_apt_wrl <= apt_wrl_max)
      rwy -= apt_lo_ind[msc.loc_apt_wrl];
    gint_io(1, &rwy, 8);
  } else {
    gint_io(a, &msc.loc_rwy_wrl, 7);
  }
  gint_io(a, &msc.backwards, kind);
  gflt_io(1, &msc.zulu_time, kind);
  gint_io(a, &msc.locl_date_jan1, kind);
  gint_io(g, &msc.show_hotspots, kind);
  gint_io(g, &atm.use_realwxr, kind);
  gflt_io(1, &atm.sea_press_HG, kind);
  gflt_io(1, &atm.temp_sea_C, kind);
  gflt_io(1, &atm.rain, kind);
  gflt_io(1, &atm.tstm, kind);
  gflt_io(1, &atm.wind_tbl, kind);
  gflt_io(1, &atm.burst_prob, kind);
  gflt_io(1, &atm.vis_rep, kind);
  ints_io(1, atm.cld_type, 2, kind);
  flts_io(1, atm.tops_h_MSL, 2, kind);
  flts_io(1, atm.base_h_MSL, 2, kind);
  flts_io(1, atm.altwnd, 3, kind);
  flts_io(1, atm.wnddir, 3, kind);
  flts_io(1, atm.wndspd, 3, kind);
  flts_io(1, atm.shrdir, 3, kind);
  flts_io(1, atm.shrspd, 3, kind);
  flts_io(1, atm.trblnc, 3, kind);
  gflt_io(1, &atm.wave_amp, kind);
  gflt_io(1, &atm.wave_length, kind);
  gflt_io(1, &atm.wave_speed, kind);
  gint_io(1, &atm.wave_dir, kind);
  gint_io(1, &atm.meteorite_code, kind);
  gint_io(1, &atm.rway_fric_code, kind);
  gflt_io(a, &nav.sea_press_HG, kind);
  gint_io(a, &set.km_is_mach, kind);
  gflt_io(g, &set.skf_check, kind);
  for (int* v : {&set.radio_chatter, &set.headset_on, &set.text_out, &set.warn_frame, &set.warn_oV,
                 &set.warn_oG, &set.warn_oVfe, &set.warn_oVle, &set.warn_bb})
    gint_io(g, v, kind);
  for (int* v : {&set.drawtexlites, &set.drawgload, &set.aglevel, &set.agdist, &set.drawobs,
                 &set.drawacf, &set.drawtlines, &set.drawfires, &set.drawrigs, &set.drawships,
                 &set.drawvectors, &set.drawcars, &set.start_running})
    gint_io(g, v, kind);
  gflt_io(g, &set.net_dat_rate, kind);
  gflt_io(g, &set.skf_maxvis, kind);
  set.skf_maxvis = limit_flt(set.skf_maxvis, 5, 25);
  ints_io(g, set.Binet, DATA_CHANNELS, kind);
  ints_io(g, set.Bdisk, DATA_CHANNELS, kind);
  ints_io(g, set.Bgraf, DATA_CHANNELS, kind);
  ints_io(g, set.Breal, DATA_CHANNELS, kind);
  ints_io(g, set.Psumm, 3, kind);
  for (int* v : {&set.ottoset_spd, &set.ottoset_hdg, &set.ottoset_vvi, &set.ottoset_alt,
                 &set.auto_coord_helos})
    gint_io(g, v, kind);
  gint_io(g, &mnw.track_net, kind);
  gint_io(g, &set.reset_on_crash, kind);
  gflt_io(g, &set.damp, kind);
  ints_io(a, nav.Nfreq, 6, kind);
  ints_io(a, nav.NfreqSTDBY, 6, kind);
  ints_io(a, nav.Cfreq, 6, kind);
  ints_io(a, nav.CfreqSTDBY, 6, kind);
  flts_io(a, nav.OBS, 6, kind);
  gflt_io(a, &nav.hd_sel, kind);
  for (int* v : {&nav.transponder, &nav.gps_type, &nav.gps_use_index, &nav.gps_apt_index,
                 &nav.gps_vor_index, &nav.gps_ndb_index, &nav.gps_fix_index})
    gint_io(a, v, kind);
  gint_io(a, &mnw.planet, kind);
  gflt_io(g, &mnw.prd, kind);
  gflt_io(g, &mnw.prd_max, kind);
  flts_io(g, mnw.joy_null_rat, 3, kind);
  flts_io(g, mnw.joy_sens_rat, 3, kind);
  for (int* v : {&mnw.sercom, &mnw.eq_ped_nobrk, &mnw.eq_ped_wibrk, &mnw.eq_EXcollec,
                 &mnw.eq_EXradios, &mnw.eq_EXthroquad, &mnw.eq_MOTseat, &mnw.eq_consoleII_fun,
                 &mnw.eq_consoleII_app, &mnw.eq_con_pedals, &mnw.eq_con_console2, &mnw.eq_deskmods,
                 &mnw.eq_rcjoy, &mnw.eq_3Dglasses, &mnw.voice_on, &mnw.sound_on})
    gint_io(g, v, kind);
  // An axis code or button command the table does not have means none; a
  // bad command is said in "Error.out", since the user assigned something.
  for (int& v : mnw.joy_AXIS_use) {
    gint_io(g, &v, kind);
    if (v < 0 || v > 12) v = 0;
  }
  for (int s = 0; s < JOY_BUTTONS; s++) {
    int& v = mnw.joy_BUTN_use[s];
    gint_io(g, &v, kind);
    if (v < 0 || v > 93) {
      if (xer) {
        fprintf(xer, "Joystick button slot %d had the command index %d; it now does nothing.\n",
                s, v);
        fflush(xer);
      }
      v = 0;
    }
  }
  ints_io(g, mnw.joy_rev_axis, JOY_AXES, kind);
  flts_io(g, mnw.lo_raw_dat, JOY_AXES, kind);
  flts_io(g, mnw.hi_raw_dat, JOY_AXES, kind);
  gint_io(g, &mnw.start_qfl, kind);
  gint_io(g, &mnw.tres, kind);
  for (float* v : {&scn.FOV, &scn.FOV_offrat_lat, &scn.FOV_offrat_vrt, &scn.FOV_offdeg_lat,
                   &scn.FOV_offdeg_vrt})
    gflt_io(g, v, kind);
  for (auto& a : net.str_ipad_them) xstr_io(g, a, kind, (int)sizeof a);
  for (auto& p : net.str_port_them) xstr_io(g, p, kind, (int)sizeof p);
  ints_io(g, net.use_ip, NET_CHANNELS, kind);
  gflt_io(g, &rel.real_MTBF, kind);
  gint_io(g, &con.metric_press, kind);
  move_state_block(a, kind);
  flts_io(g, &wxr[0][0], WXR_ROWS * WXR_COLS, kind);
  gint_io(g, &set.start_ramp, kind);
  gint_io(g, &set.warn_text, kind);
  gint_io(g, &con.metric_temp, kind);

  // The port this copy listens on (0: the default) takes the first spare word.
  gint_io(g, &net.own_port, kind);
  // The training-device setting takes the second; files from before it
  // hold 0 there, which is off.
  gint_io(g, &mnw.quorvane, kind);
  // Spare words: written as zero, never applied.
  int spare_i[95] = {};
  float spare_f[100] = {};
  ints_io(0, spare_i, 95, kind);
  flts_io(0, spare_f, 100, kind);
  // The spare characters carry the devices of the two console ports, each
  // always terminated (zero bytes name the default device).
  for (char* dev : mnw.ser_device) {
    dev[menu_struct::SER_DEVICE_LEN - 1] = 0;   // before a write too, so the file holds it
    for (int k = 0; k < menu_struct::SER_DEVICE_LEN; k++) xchr_io(g, &dev[k], kind);
    dev[menu_struct::SER_DEVICE_LEN - 1] = 0;
  }

  if (type == 5) move_replay_ring(kind);
  return 1;
}

// Language and resolution: window size, colour depth, mode switch, language.
static int move_res_fields(int kind)
{
  if (kind == 8) {
    xflt_io(1, &mnw.xres_req, 8);
    xflt_io(1, &mnw.yres_req, 8);
    xflt_io(1, &mnw.cres_req, 8);
    xint_io(1, &mnw.setres, 8);
    xint_io(1, &mnw.lang, 8);
    return 1;
  }
  if (prefs_dry) {
    // Three numbers of pixels and bits, a switch and a language.
    for (int i = 0; i < 5; i++) {
      xint_io(0, nullptr, 7);
      int32_t iv;
      float fv;
      memcpy(&iv, dry_bytes, 4);
      memcpy(&fv, dry_bytes, 4);
      if (i < 3 && !(std::isfinite(fv) && fv >= 0 && fv <= 1e5f)) prefs_dry_bad = 1;
      if (i == 3 && iv != 0 && iv != 1) prefs_dry_bad = 1;
      if (i == 4 && (iv < -1 || iv > 5)) prefs_dry_bad = 1;
    }
    return !inf[inf_slot()].fail();
  }
  // All five or none: a short file changes nothing.
  float xres = 0, yres = 0, cres = 0;
  int setres = 0, lang = 0;
  xflt_io(1, &xres, 7);
  xflt_io(1, &yres, 7);
  xflt_io(1, &cres, 7);
  xint_io(1, &setres, 7);
  xint_io(1, &lang, 7);
  if (inf[inf_slot()].fail()) return 0;
  mnw.xres = xres;
  mnw.yres = yres;
  mnw.cres = cres;
  mnw.setres = setres;
  mnw.lang = lang;
  return 1;
}

// The pilot file names a file in the logbook folder: one plain name.
static int is_plain_file_name(const char* name)
{
  if (!name[0] || !strcmp(name, ".") || !strcmp(name, "..")) return 0;
  return strpbrk(name, ":/\\") == nullptr;
}

static void read_pilot_name()
{
  // The whole field the writer writes: 39 characters (the reader keeps two
  // fewer than its size).
  char name[sizeof msc.log_pilot + 1];
  strscan(name, (int)sizeof name);
  if (!name[0]) return;
  if (!is_plain_file_name(name)) {
    if (xer) {
      fprintf(xer, "Ignored the pilot file name \"%s\": it is not a plain file name.\n", name);
      fflush(xer);
    }
    return;
  }
  C_to_C(name, msc.log_pilot);
}

// Raw bytes of a record image.  On reading, the record is changed only when
// all its bytes were there.
static void bytes_io(void* record, size_t n, int kind)
{
  if (kind == 8) {
    ouf.write((const char*)record, (std::streamsize)n);
    return;
  }
  static char scratch[PSET_BYTES];
  static_assert(sizeof scratch >= FSET_BYTES);
  if (n > sizeof scratch) return;
  if (inf[inf_slot()].read(scratch, (long)n) == (long)n && !prefs_dry) memcpy(record, scratch, n);
}

// The companion programs' own general files.
static void move_companion_fields(int kind)
{
  switch (MACIBM_program) {
    case PROG_AIRWRIGHT:
      bytes_io(&pset, sizeof pset, kind);
      xflt_io(1, &mnw.prd, kind);
      break;
    case PROG_TERRASMITH:
      xint_io(1, &mnw.planet, kind);
      xflt_io(1, &mnw.prd, kind);
      xint_io(1, &wset.edit_mode, kind);
      xflt_io(1, &wset.map_lat_file, kind);
      xflt_io(1, &wset.map_lon_file, kind);
      for (int32_t* v : {&wset.units, &wset.show_apt_nav, &wset.polynum, &wset.texname,
                         &wset.map_mode, &wset.map_tex_app, &wset.apt_index})
        xint_io(1, v, kind);
      xint_io(1, &mnw.tres, kind);
      xint_io(1, &mnw.search_type, kind);
      break;
    case PROG_WINGSHAPER:
      bytes_io(&fset, sizeof fset, kind);
      xflt_io(1, &mnw.prd, kind);
      break;
    default:
      break;
  }
}

// Version of the general file of the running program.
static int general_version()
{
  switch (MACIBM_program) {
    case PROG_AIRWRIGHT: return 640;
    case PROG_TERRASMITH: return 64;
    case PROG_WINGSHAPER: return 641;
    default: return 6510;   // the simulator, and the briefing program reading its file
  }
}

// The pilot file past its header: one line holding a plain file name of
// printable characters, ended, and nothing after it.  `prefix` gets the
// readable start of the name, sound or not.
static int pilot_line_sound(char* prefix, int cap)
{
  xifstream& s = inf[inf_slot()];
  int n = 0, ended = 0, bad = 0;
  for (;;) {
    int c = s.get();
    if (c < 0) break;
    if (c == '\n') {
      ended = 1;
      break;
    }
    if (c < ' ' || c == 127) bad = 1;
    if (!bad && n < cap - 1) prefix[n++] = (char)c;   // a longer name is cut, as on reading
  }
  prefix[n] = 0;
  // A name that is no plain file name is refused on reading, with a line.
  return ended && !bad && n > 0 && s.peek() < 0;
}

enum { PREFS_MISSING = 0, PREFS_SOUND = 1, PREFS_DAMAGED = 2 };

// Reads a preference file through once without using anything, so that a
// damaged file is known before any of its fields is taken: the letter and
// version of its header, every field there, text fields ended and
// printable, numbers that are numbers, and not a byte more than the writer
// writes.
static int prefs_check_whole(int type, char* path, int use, int version, int brief,
                             char* pilot_prefix, int prefix_cap)
{
  const std::string native = plat_native_path(path);
  if (!plat_is_file(plat_resolve_case(native))) return PREFS_MISSING;
  if (type == 1) {
    // The header alone with version -999 is the reset a graphics failure
    // leaves on purpose: the defaults, without a word.
    static const unsigned char reset[5] = {'i', 0x19, 0xfc, 0xff, 0xff};
    unsigned char head[6];
    size_t got = 0;
    if (FILE* f = plat_fopen_read(native)) {
      got = fread(head, 1, sizeof head, f);
      fclose(f);
    }
    if (got == 5 && memcmp(head, reset, 5) == 0) return PREFS_MISSING;
  }
  int sound = inf_open(path, use, version, 0);
  if (sound) {
    prefs_dry = 1;
    prefs_dry_bad = 0;
    prefs_dry_values = type <= 3;
    if (type == 1) sound = move_res_fields(7);
    else if (type == 2)   // a text header's letter stands on a line of its own
      sound = inf_eln[inf_slot()] == '\n' && pilot_line_sound(pilot_prefix, prefix_cap);
    else if (MACIBM_program != PROG_AEROVANT && !brief) move_companion_fields(7);
    else move_general_fields(type, 7, brief);
    prefs_dry = 0;
    xifstream& s = inf[inf_slot()];
    if (s.fail() || prefs_dry_bad || s.peek() >= 0) sound = 0;
  }
  inf_close();
  return sound ? PREFS_SOUND : PREFS_DAMAGED;
}

// A damaged preference file is kept beside its place as ".damaged" (one
// earlier copy replaced), so the user loses nothing and the next save does
// not write over it.
static void set_prefs_aside(const char* path, const char* then)
{
  const std::string native = plat_resolve_case(plat_native_path(path));
  const std::string aside = native + ".damaged";
  const int moved = set_aside_damaged(native.c_str());
  if (xer) {
    if (moved)
      fprintf(xer, "The preference file \"%s\" is damaged: it is set aside as \"%s\" and %s.\n",
              native.c_str(), aside.c_str(), then);
    else
      fprintf(xer, "The preference file \"%s\" is damaged and could not be set aside: %s.\n",
              native.c_str(), then);
    fflush(xer);
  }
}

// A situation or replay that is missing or damaged is named with what
// happens: nothing of it is loaded, and the flight goes on as it was.
static void say_flight_file(int type, const char* path, int whole)
{
  if (whole == PREFS_SOUND || !xer) return;
  const std::string native = plat_resolve_case(plat_native_path(path));
  const char* what = type == 4 ? "situation" : "replay";
  if (whole == PREFS_MISSING)
    fprintf(xer, "The %s file \"%s\" is missing: nothing is loaded.\n", what, native.c_str());
  else
    fprintf(xer,
            "The %s file \"%s\" is damaged (it is cut short, holds values no writer writes, or is of "
            "another version): it is not loaded, and the flight goes on as it was.\n",
            what, native.c_str());
  fflush(xer);
}

// The logbook a damaged pilot file most likely named: the one logbook whose
// name begins with what was readable of it, else the logbook written last,
// so the pilot's entries stay where they were.
static int guess_pilot_logbook(const char* prefix, char* out, size_t cap)
{
  if (!log_path[0]) return 0;
  const std::string folder = plat_resolve_case(plat_native_path(log_path));
  std::string starts, newest;
  int n_starts = 0;
  time_t newest_t = 0;
  for (const std::string& name : plat_list_folder(folder)) {
    if (!is_plain_file_name(name.c_str()) || name.size() >= cap) continue;
    if (name.find(".damaged") != std::string::npos || name.find(".txt.") != std::string::npos)
      continue;
    struct stat st;
    if (stat((folder + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (prefix[0] && name.compare(0, strlen(prefix), prefix) == 0) {
      starts = name;
      n_starts++;
    }
    if (newest.empty() || st.st_mtime > newest_t) {
      newest = name;
      newest_t = st.st_mtime;
    }
  }
  const std::string& pick = (n_starts == 1) ? starts : newest;
  if (pick.empty()) return 0;
  memcpy(out, pick.c_str(), pick.size() + 1);
  return 1;
}

static int prefs_read_seen[7];

int prefs_read_this_run(int type) { return type >= 0 && type <= 6 && prefs_read_seen[type]; }

int handle_prefs(int type, int kind, char* path)
{
  if (type < 0 || type > 6 || (kind != 7 && kind != 8)) fatal("Bad pref arg!");
  if (kind == 7) prefs_read_seen[type] = 1;
  const int sim = (MACIBM_program == PROG_AEROVANT);
  const int brief = (MACIBM_program == PROG_WXDESK);
  const int editor = !sim && !brief;
  const int version = (type == 1) ? 3 : (type == 3 || type == 6) ? 1 : general_version();
  // Situations and movies are binary in the simulator only.
  const int use = (type == 0 || type == 1 || (sim && (type == 4 || type == 5))) ? 20 : 0;
  const int general = (type == 0 || type == 4 || type == 5 || type == 6);

  // The general file the briefing program reads is the simulator's own: a
  // briefing never writes it, so the pilot's settings are not replaced by
  // the few the briefing holds.
  if (brief && general && kind == 8) {
    if (xer) {
      fprintf(xer, "The briefing program does not write \"%s\"; it belongs to the simulator.\n",
              path);
      fflush(xer);
    }
    mnw.prd = limit_flt(mnw.prd, 0.001f, 0.08f);
    return 0;
  }

  // The pilot file is written whole or not at all: a name the reader would
  // refuse (none, or no plain file name) leaves the file as it was.
  char pilot_name[sizeof msc.log_pilot];
  const size_t pilot_len = strnlen(msc.log_pilot, sizeof pilot_name - 1);
  memcpy(pilot_name, msc.log_pilot, pilot_len);
  pilot_name[pilot_len] = 0;
  if (type == 2 && kind == 8 && !is_plain_file_name(pilot_name)) {
    if (xer) {
      fprintf(xer, "The pilot file \"%s\" is not written: no pilot logbook is named.\n", path);
      fflush(xer);
    }
    mnw.prd = limit_flt(mnw.prd, 0.001f, 0.08f);
    return 0;
  }

  int ok;
  int damaged = 0;
  char pilot_prefix[40] = {};
  if (kind == 7 && (type <= 2 || (sim && (type == 4 || type == 5)))) {
    // A preference file, situation or replay is used whole or not at all.
    const int whole =
        prefs_check_whole(type, path, use, version, brief, pilot_prefix, (int)sizeof pilot_prefix);
    if (whole == PREFS_DAMAGED) damaged = 1;
    if (type >= 4) say_flight_file(type, path, whole);
  }
  if (damaged) {
    ok = 0;
    if (type >= 4) {
      // The user's own situation or replay stays where it is, untouched.
    } else if (type == 2) {
      char guess[40];
      if (guess_pilot_logbook(pilot_prefix, guess, sizeof guess)) {
        C_to_C(guess, msc.log_pilot);
        const std::string then = std::string("the logbook \"") + guess + "\" is kept";
        set_prefs_aside(path, then.c_str());
      } else {
        C_to_C("Aerovant Pilot.txt", msc.log_pilot);
        set_prefs_aside(path, "the default pilot is used");
      }
    } else {
      set_prefs_aside(path, "the defaults are used");
    }
  } else if (kind == 7) {
    ok = inf_open(path, use, version, 0);
  } else {
    std::string native = plat_native_path(path);
    size_t slash = native.rfind('/');
    if (slash != std::string::npos && slash > 0) plat_make_folders(native.substr(0, slash));
    ok = ouf_open(path, use, version);
  }

  if (type == 1) {
    if (ok && !move_res_fields(kind)) ok = 0;
    if (!std::isfinite(mnw.xres) || mnw.xres < 1024 || mnw.xres > 9999) mnw.xres = 1024;
    if (!std::isfinite(mnw.yres) || mnw.yres < 768 || mnw.yres > 9999) mnw.yres = 768;
    if (!std::isfinite(mnw.cres)) mnw.cres = 16;
    if (mnw.lang < -1 || mnw.lang > 5) mnw.lang = -1;   // not a language: let the user choose
    mnw.xres_req = mnw.xres;
    mnw.yres_req = mnw.yres;
    mnw.cres_req = mnw.cres;
    // The editors always run at 1024 x 768; the file keeps the user's choice.
    if (editor) {
      mnw.xres = 1024;
      mnw.yres = 768;
    }
  }
  if (type == 2) {
    if (kind == 7 && !damaged) {
      C_to_C("Aerovant Pilot.txt", msc.log_pilot);
      if (ok) read_pilot_name();
    } else if (ok) {
      ouf << pilot_name << '\n';
    }
  }
  if (general && ok) {
    if (editor) {
      move_companion_fields(kind);
    } else {
      const int repair = (kind == 7 && type == 0 && sim);
      if (repair) keep_start_values();
      prefs_repairing = repair;
      if (!move_general_fields(type, kind, brief)) ok = 0;
      prefs_repairing = 0;
      if (repair) repair_general_fields(path);
    }
  }

  if (kind == 7) {
    if (!damaged) inf_close();
  } else if (ouf.is_open()) {
    if (ok) ok = ouf_close();
    else ouf.abandon();
  }
  mnw.prd = limit_flt(mnw.prd, 0.001f, 0.08f);
  return ok;
}
