// KL_BIG_FUN_wpn.cpp -- the weapon file: reading a store into a weapon
// station (with its conversion to SI, body measurement and geometry report
// in the simulator) and writing a station back to its file.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "KL_BIG_FUN.h"
#include "KL_DRPLANE.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "platform.h"

wpn_measure_fn wpn_measure = nullptr;

// ===========================================================================
// Names and paths
// ===========================================================================

static int wpn_name_separator(char c) { return c == ':' || c == '/' || c == '\\'; }

static void wpn_log_refusal(const char* name, const char* why)
{
  if (!xer) return;
  fprintf(xer, "Refused the weapon \"%.*s\": %s\n", KL_STR - 1, name, why);
  fflush(xer);
}

// The weapon name joined onto the weapons folder in `path` (':' form), or 0
// when the name could lead outside that folder.
static int wpn_build_path(const char* name, char* path)
{
  if (!name || !name[0]) {
    wpn_log_refusal("", "it names no file.");
    return 0;
  }
  size_t len = strnlen(name, KL_STR);
  if (len >= KL_STR || strlen(wpn_path) + len >= KL_STR) {
    wpn_log_refusal(name, "the name is too long.");
    return 0;
  }
  if (strchr(name, '/') || strchr(name, '\\')) {
    wpn_log_refusal(name, "sub-folders of a weapon name are separated by ':' only.");
    return 0;
  }
  // Every ':'-separated component a plain name: none empty (which also
  // refuses a leading ':'), no "." and no "..".
  const char* start = name;
  for (const char* c = name;; c++) {
    if (*c && !wpn_name_separator(*c)) continue;
    size_t n = (size_t)(c - start);
    if (n == 0 || (n == 1 && start[0] == '.') || (n == 2 && start[0] == '.' && start[1] == '.')) {
      wpn_log_refusal(name, "it does not stay inside the weapons folder.");
      return 0;
    }
    if (!*c) break;
    start = c + 1;
  }
  C_plus_C(wpn_path, name, path);
  return 1;
}

// ===========================================================================
// Checks and the turn-round
// ===========================================================================

int wpn_kind_known(int type)
{
  return (type >= 0 && type <= 4) || (type >= 8 && type <= 10) || type == 14 || type == 15 ||
         (type >= 19 && type <= 22);
}

// A file is read here and checked whole before it reaches its station, so a
// station never holds part of a file that was then refused.
struct wpn_file_image {
  wepn_struct rec;
  float body_r;
  float body_X[ACF_STATIONS][ACF_STATION_PTS];
  float body_Y[ACF_STATIONS][ACF_STATION_PTS];
  float body_Z[ACF_STATIONS][ACF_STATION_PTS];
};
static_assert(sizeof(wpn_file_image) == (int)WPN_BYTES + (int)WPN_BODY_BYTES, "the file's blocks, unpadded");
static wpn_file_image wpn_stage;

static void wpn_swap4(unsigned char* b)
{
  unsigned char t = b[0]; b[0] = b[3]; b[3] = t;
  t = b[1]; b[1] = b[2]; b[2] = t;
}

// A big-endian writer stores every number the other way round but its text
// in reading order, so only the 4-byte fields are turned.
static void wpn_turn_round(wpn_file_image* im)
{
  unsigned char* base = (unsigned char*)&im->rec;
  for (int f = 0; f < wpn_field_count; f++) {
    const acf_field& fd = wpn_fields[f];
    if (fd.elem != 4) continue;
    for (int o = 0; o < fd.bytes; o += 4) wpn_swap4(base + fd.offset + o);
  }
  unsigned char* body = (unsigned char*)&im->body_r;
  for (int o = 0; o < WPN_BODY_BYTES; o += 4) wpn_swap4(body + o);
}

static void wpn_alert(const char* l1, const char* path, const char* l3, const char* l4)
{
  const std::string quoted = std::string("\"") + path + "\"";
  MACIBM_alert(mnw.top_win, l1, quoted.c_str(), l3, l4, 15);
}

// A weapon file that is not there, or is no weapon file at all, is one
// line: the station it was meant for gets nothing from it.
static void wpn_say(const char* path, const char* what)
{
  if (!xer) return;
  fprintf(xer, "The weapon file \"%s\" %s, so I will not load it: its station gets no weapon from it.\n", path,
          what);
  fflush(xer);
}

static void wpn_set_locked(wepn_struct* w) { w->is_locked = (w->type >= 1 && w->type <= 4) ? 1 : 0; }

// ===========================================================================
// Conversion, measurement and report (the simulator's reading)
// ===========================================================================

static void wpn_to_si(int p, int b)
{
  wepn_struct& w = wpn[p][b];
  acft_struct& a = pln[p];
  const float f = con.fttomtrs;

  if (w.type == 3) {              // a gun's reference point is its attachment point
    w.cgY = w.Ywpn_att;
    w.cgZ = w.Zwpn_att;
  }
  w.cgY *= f;
  w.cgZ *= f;
  w.Xwpn_att *= f;
  w.Ywpn_att = w.Ywpn_att * f - w.cgY;
  w.Zwpn_att = w.Zwpn_att * f - w.cgZ;
  w.las_range *= f;
  w.conv_range *= f;
  w.bul_muzzle_speed *= con.fpmtomsc * 60;
  w.bul_area *= con.sftosmtr / 144;
  w.added_mass *= con.lbstokgs;
  w.weapon_mass *= con.lbstokgs;
  w.warhead_mass *= con.lbstokgs;
  w.mis_drag_chute_S *= con.sftosmtr;
  for (int k = 0; k < WPN_MOTOR_PHASES; k++) w.mis_thrust[k] *= con.lbstontn;
  for (int k = 0; k < WPN_FIN_SETS; k++) {
    w.mis_fin_z[k] = w.mis_fin_z[k] * f - w.cgZ;
    w.mis_fin_cr[k] *= f;
    w.mis_fin_ct[k] *= f;
    w.mis_fin_semilen[k] *= f;
  }
  const int part = b + 8;
  for (int i = 0; i < ACF_STATIONS; i++)
    for (int j = 0; j < ACF_STATION_PTS; j++) {
      a.body_X[part][i][j] *= f;
      a.body_Y[part][i][j] = a.body_Y[part][i][j] * f - w.cgY;
      a.body_Z[part][i][j] = a.body_Z[part][i][j] * f - w.cgZ;
    }
}

// A store without body points has no surface to spread its mass over; it
// gets a radius of gyration of 0.1 m about every axis, so the moments on it
// in flight still turn it at a finite rate.
static const float WPN_BARE_J = 0.01f;   // m^2

static void wpn_measure_body(int p, int b)
{
  wepn_struct& w = wpn[p][b];
  w.s_frn = w.s_sid = w.s_top = 0;
  float total = 0;
  wpn_measure(p, b + 8, 1, 0, 0, 0, &w.s_frn, &w.s_sid, &w.s_top, &w.X_body_aero, &w.Y_body_aero,
              &w.Z_body_aero, &w.Jxx_unitmass, &w.Jyy_unitmass, &w.Jzz_unitmass, &total);
  if (total > 1e-12f && std::isfinite(total)) {
    w.Jxx_unitmass /= total;
    w.Jyy_unitmass /= total;
    w.Jzz_unitmass /= total;
  } else {
    w.Jxx_unitmass = w.Jyy_unitmass = w.Jzz_unitmass = WPN_BARE_J;
  }
}

static void wpn_rule(FILE* out)
{
  char line[101];
  memset(line, 0xA5, 100);
  line[100] = 0;
  fputs(line, out);
}

static void wpn_report(int p, int b, const char* path)
{
  if (!cyc) return;
  const wepn_struct& w = wpn[p][b];
  fputc('\n', cyc);
  wpn_rule(cyc);
  fprintf(cyc, "\nWeaapon %s:\n", path);
  wpn_rule(cyc);
  fputc('\n', cyc);
  struct { const char* label; double value; const char* unit; } rows[] = {
    {"The frontal area                is ", w.s_frn, " square meters.\n"},
    {"The side area                   is ", w.s_sid, " square meters.\n"},
    {"The top area                    is ", w.s_top, " square meters.\n"},
    {"The longitudinal centroid       is ", w.Z_body_aero, " meters from the CG.\n"},
    {"The lateral      centroid       is ", w.X_body_aero, " meters from the CG.\n"},
    {"The vertical     centroid       is ", w.Y_body_aero, " meters from the CG.\n"},
    {"The radius of gyration in roll  is ", std::sqrt((double)w.Jzz_unitmass), " meters.\n"},
    {"The radius of gyration in pitch is ", std::sqrt((double)w.Jxx_unitmass), " meters.\n"},
    {"The radius of gyration in yaw   is ", std::sqrt((double)w.Jyy_unitmass), " meters.\n\n"},
  };
  for (auto& r : rows) fprintf(cyc, "%s%7.2f%s", r.label, r.value, r.unit);
  fflush(cyc);
}

// ===========================================================================
// Reading and writing
// ===========================================================================

static int wpn_read(int p, int b, const char* name)
{
  char path[KL_STR];
  if (!wpn_build_path(name, path)) return 0;
  std::string native = plat_native_path(path);   // same length: separators only
  memcpy(path, native.c_str(), native.size());

  FILE* f = plat_fopen_read(native);
  if (!f) {
    const std::string found = plat_resolve_case(native);
    wpn_say(found.c_str(), plat_is_file(found) ? "cannot be read" : "is missing");
    return 0;
  }
  unsigned char head[WPN_HEAD_BYTES];
  size_t got_head = fread(head, 1, sizeof head, f);
  if (got_head < 1 || (head[0] != 'i' && head[0] != 'a')) {
    fclose(f);
    wpn_say(path, got_head < 1 ? "is damaged (it is empty)" : "is damaged (it is no weapon file)");
    return 0;
  }
  char why[200];
  if (got_head < sizeof head) {
    fclose(f);
    snprintf(why, sizeof why, "It ends after %d bytes, inside its header.", (int)got_head);
    wpn_alert("The following weapon file is too short, so I will not load it:", path, why,
              "The file may be damaged or only partly copied: use a fresh copy of the weapon.");
    return 0;
  }
  const int big = head[0] == 'a';
  if (big) wpn_swap4(head + 1);
  int32_t version;
  memcpy(&version, head + 1, 4);
  if (version != WPN_FILE_VERSION) {
    fclose(f);
    snprintf(why, sizeof why, "It is version %d; this version of Aerovant reads version %d.",
             (int)version, WPN_FILE_VERSION);
    wpn_alert("The following file is the wrong version weapon for this version of Aerovant, so I will not load it:", path,
              why, "Use a fresh copy of the weapon, or build it again in Airwright.");
    return 0;
  }

  memset(&wpn_stage, 0, sizeof wpn_stage);
  size_t got = fread(&wpn_stage, 1, sizeof wpn_stage, f);
  fclose(f);
  if (got < sizeof wpn_stage) {
    snprintf(why, sizeof why, "A weapon file holds %d bytes, but this one ends after %d.",
             WPN_FILE_BYTES, WPN_HEAD_BYTES + (int)got);
    wpn_alert("The following weapon file is too short, so I will not load it:", path, why,
              "The file may be damaged or only partly copied: use a fresh copy of the weapon.");
    return 0;
  }
  if (big) wpn_turn_round(&wpn_stage);
  for (int k = 0; k < WPN_FIN_SETS; k++) wpn_stage.rec.mis_afl[k][WPN_AFL_LEN - 1] = 0;
  if (!wpn_kind_known(wpn_stage.rec.type)) {
    snprintf(why, sizeof why, "Its kind is %d, which is not a kind of weapon.",
             (int)wpn_stage.rec.type);
    wpn_alert("The following weapon holds a value that is out of range, so I will not load it:",
              path, why, "The file may be damaged: use a fresh copy of the weapon.");
    return 0;
  }

  const int part = b + 8;
  acft_struct& a = pln[p];
  memcpy(&wpn[p][b], &wpn_stage.rec, sizeof wpn[p][b]);
  a.body_r[part] = wpn_stage.body_r;
  memcpy(a.body_X[part], wpn_stage.body_X, sizeof a.body_X[part]);
  memcpy(a.body_Y[part], wpn_stage.body_Y, sizeof a.body_Y[part]);
  memcpy(a.body_Z[part], wpn_stage.body_Z, sizeof a.body_Z[part]);

  if (!wpn_measure) return 1;                    // the editors keep file units
  wpn_to_si(p, b);
  wepn_struct& w = wpn[p][b];
  w.Jxx_unitmass = w.Jyy_unitmass = w.Jzz_unitmass = 0;
  if (w.type == 3) return 1;                     // a gun has no body of its own
  wpn_measure_body(p, b);
  if (p == 0) wpn_report(p, b, path);
  return 1;
}

// The file goes to a temporary beside the old one, is read back whole and
// compared with what was meant, passes the reader's own checks, and only
// then takes the old file's place; a save that cannot complete leaves the
// old file as it was and no temporary behind.
static int wpn_write_checked(char* path, const wpn_file_image& image)
{
  set_dir_chars(path);
  const size_t len = strnlen(path, KL_STR);
  if (len > 3)
    for (size_t i = len - 3; i < len; i++) xchr_to_lower(&path[i]);
  const std::string native = plat_native_path(path);
  static unsigned char bytes[WPN_HEAD_BYTES + sizeof(wpn_file_image)];
  const unsigned char head[WPN_HEAD_BYTES] = {'i', WPN_FILE_VERSION & 0xff, (WPN_FILE_VERSION >> 8) & 0xff,
                                              (WPN_FILE_VERSION >> 16) & 0xff, (WPN_FILE_VERSION >> 24) & 0xff};
  memcpy(bytes, head, sizeof head);
  memcpy(bytes + WPN_HEAD_BYTES, &image, sizeof image);
  // What is on the disk is the weapon, and the reader takes it.
  auto reads_back = [](const char* temp) -> const char* {
    FILE* f = fopen(temp, "rb");
    static unsigned char back[sizeof bytes];
    const bool same = f && fread(back, 1, sizeof back, f) == sizeof back && fgetc(f) == EOF &&
                      !memcmp(back, bytes, sizeof back);
    if (f) fclose(f);
    wpn_file_image rec;
    memcpy(&rec, back + WPN_HEAD_BYTES, sizeof rec);
    return same && wpn_kind_known(rec.rec.type) ? nullptr : "the file written did not read back as the weapon";
  };
  return save_bytes(native.c_str(), bytes, sizeof bytes, reads_back);
}

static int wpn_write(int p, int b, const char* name)
{
  char path[KL_STR];
  if (!wpn_build_path(name, path)) return 0;
  const int part = b + 8;
  const acft_struct& a = pln[p];
  // The locked flag follows the kind in the file as it does in memory.
  wpn_set_locked(&wpn[p][b]);
  static wpn_file_image image;
  memcpy(&image.rec, &wpn[p][b], sizeof image.rec);
  image.body_r = a.body_r[part];
  memcpy(image.body_X, a.body_X[part], sizeof image.body_X);
  memcpy(image.body_Y, a.body_Y[part], sizeof image.body_Y);
  memcpy(image.body_Z, a.body_Z[part], sizeof image.body_Z);
  if (!wpn_write_checked(path, image)) return 0;

  // The stations that name this file carry it again as it now stands.  The
  // name is copied first: it may be one of the names being compared.
  char saved[KL_STR];
  snprintf(saved, sizeof saved, "%s", name);
  for (int i = 0; i < ACF_WPN_STATIONS; i++) {
    if (strncmp(pln[p].wpn_name[i], saved, KL_STR) != 0) continue;
    wpn_read(p, i, saved);
    wpn_set_locked(&wpn[p][i]);
    load_plane_geo(1, 0, 0, 0);
  }
  return 1;
}

int read_write_wpn(int p, int b, const char* name, int mode)
{
  if (p < 0 || p >= ACFT_SLOTS || b < 0 || b >= WPN_STATIONS) return 0;
  int ok = 0;
  if (mode == WPN_READ) ok = wpn_read(p, b, name);
  else if (mode == WPN_WRITE) ok = wpn_write(p, b, name);
  else return 0;
  wpn_set_locked(&wpn[p][b]);
  if (!wpn_measure) pset.wpn_mod = 0;
  return ok;
}
