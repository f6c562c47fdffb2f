// FUNCT_logbook.cpp -- the pilot's logbook and the flight-management plan
// file.
//
// Both readers take a file whole or not at all: they read into a staging
// copy, check every field, and only a file that read to its end replaces
// what is in memory.  A refused file is named in a kind-15 alert and the
// flight goes on with what was there before.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "FUNCT_record.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_nav.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "platform.h"

// ===========================================================================
// Logbook
// ===========================================================================

namespace {

// The logbook fields of msc, as a reader fills them before they are taken.
struct log_stage {
  int index;
  int date[LOG_ENTRIES];
  char tail[LOG_ENTRIES][7];
  char acft[LOG_ENTRIES][40];
  char depa[LOG_ENTRIES][5];
  char dest[LOG_ENTRIES][5];
  int land[LOG_ENTRIES];
  float flit[LOG_ENTRIES], nigt[LOG_ENTRIES], inst[LOG_ENTRIES], xcnt[LOG_ENTRIES];
};
log_stage stage;

// The native path of a logbook that was refused at start-up: before the
// first write puts a new logbook in its place, it is kept beside it.
char refused_path[KL_STR];

void too_many_entries()
{
  MACIBM_alert(0, "Too many logbook entries! (Aerovant allows 5000.)",
               "Throw away your logbook file in your logbook folder!",
               "Or, if you want to keep a record of your flights, rename it to the dates it was in "
               "use or something like that.",
               "That way, you can keep your old logbook saved and Aerovant will start a new one, "
               "just like pilots save old logbooks.",
               16);
}

// The logbook file of the current pilot, native; 0 when there is no pilot
// file name or the path would not fit.
int logbook_path(char* out)
{
  const std::string p = std::string(log_path) + msc.log_pilot;
  if (!msc.log_pilot[0] || p.size() >= KL_STR) return 0;
  memcpy(out, p.c_str(), p.size() + 1);
  set_dir_chars(out);
  return 1;
}

// Copies at most n - 1 characters and terminates.
void put_cut(char* dst, const char* src, size_t n)
{
  size_t k = strnlen(src, n - 1);
  memcpy(dst, src, k);
  dst[k] = 0;
}

// One word as it is written: a blank or control character would split the
// line's words, so it becomes '_'; an empty word is written "-", which the
// reader takes back as empty.
std::string word_out(const char* w)
{
  std::string s;
  for (const char* c = w; *c; c++) s += ((unsigned char)*c <= ' ') ? '_' : *c;
  return s.empty() ? std::string("-") : s;
}

// The aircraft name ends the line: only line ends and control characters
// are replaced.
std::string name_out(const char* w)
{
  std::string s;
  for (const char* c = w; *c; c++) s += ((unsigned char)*c < ' ') ? '_' : *c;
  return s;
}

float finite_or_0(float v) { return std::isfinite(v) ? v : 0.0f; }

// A cursor over one line of the file.
struct line_cursor {
  const char* p;
  const char* end;
  void skip_blanks()
  {
    while (p < end && (*p == ' ' || *p == '\t')) p++;
  }
  // The next blank-separated word; empty when the line has no more.
  std::string_view word()
  {
    skip_blanks();
    const char* s = p;
    while (p < end && *p != ' ' && *p != '\t') p++;
    return std::string_view(s, (size_t)(p - s));
  }
};

bool to_int(std::string_view w, int* v)
{
  if (w.empty()) return false;
  const char* b = w.data();
  if (*b == '+') b++;
  auto r = std::from_chars(b, w.data() + w.size(), *v);
  return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

bool to_float(std::string_view w, float* v)
{
  if (w.empty()) return false;
  const char* b = w.data();
  if (*b == '+') b++;
  auto r = std::from_chars(b, w.data() + w.size(), *v, std::chars_format::fixed);
  return r.ec == std::errc() && r.ptr == w.data() + w.size() && std::isfinite(*v);
}

void word_in(std::string_view w, char* dst, size_t n)
{
  if (w == "-") w = std::string_view();
  size_t k = w.size() < n - 1 ? w.size() : n - 1;
  if (k) memcpy(dst, w.data(), k);   // an empty view may have no data at all
  dst[k] = 0;
}

// Reads the next line of the open text stream into buf (at most cap - 1
// characters).  0 at the end of the file with nothing read; -1 for a line
// longer than any the writer makes.
int next_line(char* buf, int cap, int* len)
{
  xifstream& s = inf[inf_slot()];
  const int eln = (unsigned char)x_eln;
  int n = 0, any = 0;
  for (;;) {
    const int c = s.get();
    if (c < 0) break;
    any = 1;
    if (c == eln || c == '\n') break;
    if (n >= cap - 1) return -1;
    buf[n++] = (char)c;
  }
  buf[n] = 0;
  *len = n;
  return any ? 1 : 0;
}

// Parses the entries after the header into the stage.  1 when the file
// reads to its end marker; 0 when it is cut short or a field is malformed.
int read_entries()
{
  stage.index = -1;
  char line[512];
  for (;;) {
    int len = 0;
    const int got = next_line(line, (int)sizeof line, &len);
    if (got <= 0) return 0;                 // ended before the end marker, or a runaway line
    line_cursor c{line, line + len};
    const std::string_view mark = c.word();
    if (mark.empty()) continue;             // a blank line between entries
    int m = 0;
    if (!to_int(mark, &m)) return 0;
    if (m == 99) return 1;
    if (m != 2) return 0;
    if (stage.index + 1 >= LOG_ENTRIES) too_many_entries();
    const int i = stage.index + 1;
    int date = 0, land = 0;
    float t[4];
    if (!to_int(c.word(), &date)) return 0;
    const std::string_view depa = c.word(), dest = c.word();
    if (depa.empty() || dest.empty()) return 0;
    if (!to_int(c.word(), &land)) return 0;
    for (float& v : t)
      if (!to_float(c.word(), &v)) return 0;
    const std::string_view tail = c.word();
    if (tail.empty()) return 0;
    c.skip_blanks();
    stage.date[i] = date;
    word_in(depa, stage.depa[i], sizeof stage.depa[i]);
    word_in(dest, stage.dest[i], sizeof stage.dest[i]);
    stage.land[i] = land;
    stage.flit[i] = t[0];
    stage.nigt[i] = t[1];
    stage.inst[i] = t[2];
    stage.xcnt[i] = t[3];
    word_in(tail, stage.tail[i], sizeof stage.tail[i]);
    word_in(std::string_view(c.p, (size_t)(c.end - c.p)), stage.acft[i], sizeof stage.acft[i]);
    stage.index = i;
  }
}

void refuse_logbook(const char* native)
{
  snprintf(refused_path, sizeof refused_path, "%s", native);
  MACIBM_alert(0, "I could not read your logbook file:", native,
               "It is cut short or damaged, so none of it was loaded and a new logbook is kept.",
               "The damaged file is kept beside it, ending in \".damaged\".", 15);
}

}  // namespace

void logbook_read()
{
  msc.log_index = -1;
  char path[KL_STR];
  if (!logbook_path(path)) return;
  FILE* probe = plat_fopen_read(path);
  if (!probe) return;                       // no logbook yet: an empty one
  fclose(probe);

  const int keep_use = inf_use;
  inf_use = 0;
  int ok = inf_open(path, 0, 1, 0);
  if (ok) ok = read_entries();
  inf_close();
  inf_use = keep_use;
  if (!ok) {
    refuse_logbook(path);
    return;
  }
  const int n = stage.index + 1;
  for (int i = 0; i < n; i++) {
    msc.log_date[i] = stage.date[i];
    memcpy(msc.log_tail[i], stage.tail[i], sizeof msc.log_tail[i]);
    memcpy(msc.log_acft[i], stage.acft[i], sizeof msc.log_acft[i]);
    memcpy(msc.log_depa[i], stage.depa[i], sizeof msc.log_depa[i]);
    memcpy(msc.log_dest[i], stage.dest[i], sizeof msc.log_dest[i]);
    msc.log_numb_land[i] = stage.land[i];
    msc.log_flit_time[i] = stage.flit[i];
    msc.log_nigt_time[i] = stage.nigt[i];
    msc.log_inst_time[i] = stage.inst[i];
    msc.log_xcnt_time[i] = stage.xcnt[i];
  }
  msc.log_index = stage.index;
}

void logbook_write()
{
  char path[KL_STR];
  if (!logbook_path(path)) return;
  {
    char folder[KL_STR];
    snprintf(folder, sizeof folder, "%s", log_path);
    set_dir_chars(folder);
    plat_make_folders(folder);
  }
  if (refused_path[0] && !strcmp(refused_path, path)) {
    set_aside_damaged(refused_path);
    refused_path[0] = 0;
  }
  if (!ouf_open(path, 0, 1)) return;
  const int last = msc.log_index < LOG_ENTRIES ? msc.log_index : LOG_ENTRIES - 1;
  char line[256];
  for (int i = 0; i <= last; i++) {
    const int date = msc.log_date[i] < 0 ? 0 : (msc.log_date[i] > 999999 ? 999999 : msc.log_date[i]);
    char depa[5], dest[5], tail[7], acft[40];
    put_cut(depa, msc.log_depa[i], sizeof depa);
    put_cut(dest, msc.log_dest[i], sizeof dest);
    put_cut(tail, msc.log_tail[i], sizeof tail);
    put_cut(acft, msc.log_acft[i], sizeof acft);
    snprintf(line, sizeof line, "2 %6d  %s  %s  %2d  %4.1f  %4.1f  %4.1f  %4.1f  %s  %s\n", date,
             word_out(depa).c_str(), word_out(dest).c_str(), msc.log_numb_land[i],
             (double)finite_or_0(msc.log_flit_time[i]), (double)finite_or_0(msc.log_nigt_time[i]),
             (double)finite_or_0(msc.log_inst_time[i]), (double)finite_or_0(msc.log_xcnt_time[i]),
             word_out(tail).c_str(), name_out(acft).c_str());
    ouf << line;
  }
  ouf << "99\n";
  ouf_close();
}

void logbook_entry()
{
  if (msc.log_index < 0 || msc.log_index >= LOG_ENTRIES ||
      msc.log_flit_time[msc.log_index] > 0.05f) {
    if (msc.log_index + 1 >= LOG_ENTRIES) too_many_entries();
    msc.log_index = msc.log_index < 0 ? 0 : msc.log_index + 1;
    if (msc.log_index >= LOG_ENTRIES) return;   // only when the alert did not end the run
  }
  const int i = msc.log_index;
  const time_t now = time(nullptr);
  struct tm t;
  localtime_r(&now, &t);
  msc.log_date[i] = (t.tm_year + 1900 - 2000) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
  put_cut(msc.log_tail[i], pln[0].tailnum, sizeof msc.log_tail[i]);
  {
    char name[KL_STR];
    put_cut(name, set.plane_name[0], sizeof name);
    const size_t n = strlen(name);
    name[n >= 4 ? n - 4 : 0] = 0;
    put_cut(msc.log_acft[i], name, sizeof msc.log_acft[i]);
  }
  const char* id = (msc.loc_apt_wrl >= 0 && msc.loc_apt_wrl <= apt_wrl_max &&
                    msc.loc_apt_wrl < APT_WRL_CAP)
                       ? apt_id[msc.loc_apt_wrl]
                       : "";
  put_cut(msc.log_depa[i], id, sizeof msc.log_depa[i]);
  put_cut(msc.log_dest[i], id, sizeof msc.log_dest[i]);
  msc.log_numb_land[i] = 0;
  msc.log_flit_time[i] = msc.log_nigt_time[i] = msc.log_inst_time[i] = msc.log_xcnt_time[i] = 0;
}

void logbook_clear()
{
  msc.log_index = 0;
  memset(msc.log_date, 0, sizeof msc.log_date);
  memset(msc.log_tail, 0, sizeof msc.log_tail);
  memset(msc.log_acft, 0, sizeof msc.log_acft);
  memset(msc.log_depa, 0, sizeof msc.log_depa);
  memset(msc.log_dest, 0, sizeof msc.log_dest);
  memset(msc.log_numb_land, 0, sizeof msc.log_numb_land);
  memset(msc.log_flit_time, 0, sizeof msc.log_flit_time);
  memset(msc.log_nigt_time, 0, sizeof msc.log_nigt_time);
  memset(msc.log_inst_time, 0, sizeof msc.log_inst_time);
  memset(msc.log_xcnt_time, 0, sizeof msc.log_xcnt_time);
  logbook_entry();
}

// ===========================================================================
// Flight-management plan file
// ===========================================================================

namespace {

// The plan fields of nav in file order.
struct fms_plan {
  int next, disp;
  int type[FMS_ENTRIES];
  char idstr[FMS_ENTRIES][150];
  int index[FMS_ENTRIES];
  char altstr[FMS_ENTRIES][6];
  float lat[FMS_ENTRIES], lon[FMS_ENTRIES];
};
fms_plan plan_in;

// The alert names the file and what is wrong with it; the plan in use stays.
void plan_alert(const char* path, const char* why)
{
  MACIBM_alert(0, "I could not deal with this flight plan file!", path, why,
               "The flight plan in use stays as it was.", 15);
}

// The entries of the world database a waypoint of each type may name; -1
// is a waypoint not found in it.
bool index_fits(int type, int index)
{
  switch (type) {
    case WPT_NONE:
    case WPT_LATLON: return index >= -1 && index < FIX_WRL_CAP;
    case WPT_AIRPORT: return index >= -1 && index < APT_WRL_CAP;
    case WPT_NDB:
    case WPT_VOR: return index >= -1 && index < NAV_WRL_CAP;
    case WPT_FIX: return index >= -1 && index < FIX_WRL_CAP;
    default: return false;
  }
}

// One 4-byte field read whole, in the file's byte order.
bool read4(void* v)
{
  xifstream& s = inf[inf_slot()];
  unsigned char b[4];
  if (s.read(b, 4) != 4) return false;
  if (rev_inf_bin) rev_byte_order4(b);
  memcpy(v, b, 4);
  return true;
}

// A fixed-length text field read whole; the text ends at its first zero
// byte and is always terminated within the field.
bool read_text(char* field, int length)
{
  xifstream& s = inf[inf_slot()];
  char buf[150];
  if (s.read(buf, length) != length) return false;
  memset(field, 0, (size_t)length);
  size_t n = strnlen(buf, (size_t)length - 1);
  memcpy(field, buf, n);
  return true;
}

// nullptr when the plan was read whole and every value fits, else what is
// wrong with it.
const char* read_plan()
{
  memset(&plan_in, 0, sizeof plan_in);
  fms_plan& p = plan_in;
  const char* const cut = "It ends before the whole plan is read.";
  if (!read4(&p.next) || !read4(&p.disp)) return cut;
  for (int& v : p.type)
    if (!read4(&v)) return cut;
  for (auto& t : p.idstr)
    if (!read_text(t, 150)) return cut;
  for (int& v : p.index)
    if (!read4(&v)) return cut;
  for (auto& t : p.altstr)
    if (!read_text(t, 6)) return cut;
  for (float& v : p.lat)
    if (!read4(&v)) return cut;
  for (float& v : p.lon)
    if (!read4(&v)) return cut;
  // Nothing may follow the plan, and every value must be one the
  // instrument can use: waypoints 0..99 of the known types, indices inside
  // the database, real coordinates on the sphere.
  if (inf[inf_slot()].peek() >= 0) return "Something follows the plan in the file.";
  if (p.next < 0 || p.next >= FMS_ENTRIES || p.disp < 0 || p.disp >= FMS_ENTRIES)
    return "Its next or shown waypoint is outside the plan's 100.";
  for (int i = 0; i < FMS_ENTRIES; i++) {
    if (!index_fits(p.type[i], p.index[i]))
      return "A waypoint's type or its database index is out of range.";
    if (!std::isfinite(p.lat[i]) || !std::isfinite(p.lon[i])) return "A waypoint's position is not a number.";
    if (fabsf(p.lat[i]) > 90.0f || fabsf(p.lon[i]) > 360.0f) return "A waypoint lies outside the globe.";
  }
  return nullptr;
}

void write_plan()
{
  xint_io(1, &nav.fms_next_index, 8);
  xint_io(1, &nav.fms_disp_index, 8);
  for (int& v : nav.fms_type) xint_io(1, &v, 8);
  for (auto& t : nav.fms_idstr) xstr_io(1, t, 8, 150);
  for (int& v : nav.fms_index) xint_io(1, &v, 8);
  for (auto& t : nav.fms_altstr) xstr_io(1, t, 8, 6);
  for (float& v : nav.fms_lat) xflt_io(1, &v, 8);
  for (float& v : nav.fms_lon) xflt_io(1, &v, 8);
}

}  // namespace

int fms_plan_file(int code, char* path)
{
  if (code == 999) {
    if (!ouf_open(path, 7, 3)) return 0;   // the file layer has said why
    write_plan();
    return ouf_close();
  }
  if (code != 998) return 0;
  const int keep_use = inf_use;
  inf_use = 0;
  const int opened = inf_open(path, 7, 3, 0);
  const char* why = opened ? read_plan() : "It cannot be opened as a version-3 plan.";
  inf_close();
  inf_use = keep_use;
  if (why) {
    plan_alert(path, why);
    return 0;
  }
  const fms_plan& p = plan_in;
  nav.fms_next_index = p.next;
  nav.fms_disp_index = p.disp;
  memcpy(nav.fms_type, p.type, sizeof nav.fms_type);
  memcpy(nav.fms_idstr, p.idstr, sizeof nav.fms_idstr);
  memcpy(nav.fms_index, p.index, sizeof nav.fms_index);
  memcpy(nav.fms_altstr, p.altstr, sizeof nav.fms_altstr);
  memcpy(nav.fms_lat, p.lat, sizeof nav.fms_lat);
  memcpy(nav.fms_lon, p.lon, sizeof nav.fms_lon);
  return 1;
}

void save_load_fms_plan(int code)
{
  static char name[KL_STR], path[KL_STR];
  snprintf(name, sizeof name, "Unitled.FMS");
  path[0] = 0;
  if (!MACIBM_opensave(code, 7, name, path)) return;
  fms_plan_file(code, path);
}
