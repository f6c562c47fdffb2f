// KL_EDIT_file.cpp -- the editor's aircraft file: slot 0 written as a
// version-626 image (temporary file, read back, renamed into place), and
// read back through the simulator's own reader.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "KL_BIG_FUN.h"
#include "KL_DRPLANE.h"
#include "KL_EDIT.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "platform.h"

int acf_all_finite(const acft_struct* a, const char** bad)
{
  const unsigned char* base = (const unsigned char*)a;
  for (int f = 0; f < acf_field_count; f++) {
    const acf_field& fd = acf_fields[f];
    if (!fd.is_float) continue;
    for (int o = 0; o < fd.bytes; o += 4) {
      float v;
      memcpy(&v, base + fd.offset + o, 4);
      if (!std::isfinite(v)) {
        if (bad) *bad = fd.name;
        return 0;
      }
    }
  }
  if (bad) *bad = nullptr;
  return 1;
}

static int ends_in_acf(const char* path)
{
  size_t n = strlen(path);
  if (n < 4 || path[n - 4] != '.') return 0;
  for (int k = 0; k < 3; k++) {
    char c = path[n - 3 + k];
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    if (c != "acf"[k]) return 0;
  }
  return 1;
}

// The image goes to a temporary file beside the old one, is read back with
// the reader and compared byte for byte, and only then takes the old file's
// place.  A save that cannot complete (a full disk, a size limit) leaves the
// old file as it was and no temporary behind.  The name keeps its case.
static int write_checked(const char* path)
{
  const std::string native = plat_native_path(path);
  static unsigned char image[5 + sizeof(acft_struct)];
  const unsigned char head[5] = {'i', 626 & 0xff, (626 >> 8) & 0xff, 0, 0};
  memcpy(image, head, sizeof head);
  memcpy(image + 5, &pln[0], sizeof pln[0]);
  // The bytes on disk are the image, and the reader takes them.
  auto reads_back = [](const char* temp) -> const char* {
    static const char* const wrong = "the file written did not read back as the airplane";
    FILE* f = fopen(temp, "rb");
    static unsigned char back[sizeof image];
    const bool same = f && fread(back, 1, sizeof back, f) == sizeof back && fgetc(f) == EOF &&
                      !memcmp(back, image, sizeof back);
    if (f) fclose(f);
    if (!same) return wrong;
    const int spare = ACFT_SLOTS - 1;
    static acft_struct keep_pln;
    static wepn_struct keep_wpn[WPN_STATIONS];
    memcpy(&keep_pln, &pln[spare], sizeof keep_pln);
    memcpy(keep_wpn, wpn[spare], sizeof keep_wpn);
    char p[KL_STR + 16];
    snprintf(p, sizeof p, "%s", temp);
    const bool read = read_acf_struct(spare, p) == 1;
    memcpy(&pln[spare], &keep_pln, sizeof keep_pln);
    memcpy(wpn[spare], keep_wpn, sizeof keep_wpn);
    return read ? nullptr : wrong;
  };
  return save_bytes(native.c_str(), image, sizeof image, reads_back);
}

int write_acf(int ask)
{
  check_acf_editor(0);   // informs only; never stops the save
  char* name = pset.plane_name[0];
  char* path = pset.plane_path[0];
  if (ask || !name[0] || !path[0])
    if (!MACIBM_opensave(999, 3, name, path)) return 0;

  // A NaN, an infinity or a figure the flight model cannot fly on would be
  // refused by the simulator's reader: the same check keeps the old file
  // rather than write one.
  const char* bad = nullptr;
  if (!acf_all_finite(&pln[0], &bad)) {
    MACIBM_alert(mnw.top_win, "I will not save this airplane: one of its values is not a number!",
                 bad, path, "The file on disk is left as it was.", 15);
    return 0;
  }
  char why[200];
  if (!acf_check_values(&pln[0], why, sizeof why)) {
    MACIBM_alert(mnw.top_win, "I will not save this airplane: one of its values is out of range!",
                 why, path, "The file on disk is left as it was.", 15);
    return 0;
  }

  if (!ends_in_acf(path)) {
    if (strlen(path) + 4 >= KL_STR) {
      MACIBM_alert(mnw.top_win, "This file name is too long to save an airplane under!", path, "", "", 15);
      return 0;
    }
    app_C(path, ".acf");
  }
  pln[0].is_APL = 0;
  return write_checked(path);
}

std::string recovery_copy_path(const char* file_path, const char* folder, const char* untitled, const char* ext)
{
  std::string p = file_path && file_path[0] ? std::string(file_path) : std::string(folder) + untitled;
  const std::string dot_ext = std::string(".") + ext;
  if (p.size() > dot_ext.size() && strcasecmp(p.c_str() + p.size() - dot_ext.size(), dot_ext.c_str()) == 0)
    p.resize(p.size() - dot_ext.size());
  p += " (recovered)" + dot_ext;
  return p.size() < KL_STR ? p : std::string();
}

void tell_recovery_copy(const char* name, const std::string& copy)
{
  if (!xer) return;
  fprintf(xer, "Told to end by the system: the changes to %s are kept in \"%s\"; %s is left as it was.\n", name,
          plat_native_path(copy).c_str(), name);
  fflush(xer);
}

int write_acf_recovery_copy()
{
  const char* bad = nullptr;
  char why[200];
  if (!acf_all_finite(&pln[0], &bad) || !acf_check_values(&pln[0], why, sizeof why)) return 0;
  const std::string copy = recovery_copy_path(pset.plane_path[0], acf_path, "Untitled", "acf");
  if (copy.empty()) return 0;
  char p[KL_STR];
  snprintf(p, sizeof p, "%s", copy.c_str());
  pln[0].is_APL = 0;
  if (!write_checked(p)) return 0;
  // Named as its file is (the name typed may lack the extension).
  const std::string file = plat_native_path(pset.plane_path[0]);
  const std::string name = file.substr(file.rfind('/') + 1);
  tell_recovery_copy(name.empty() ? "the new airplane" : name.c_str(), copy);
  return 1;
}

int read_acf(int alert)
{
  char path[KL_STR];
  C_to_C(pset.plane_path[0], path);
  char shown[KL_STR];
  C_to_C(path, shown);

  // With the alert, the aircraft being edited stays when the file does not
  // read; without it (start-up) the new aircraft takes its place.
  static acft_struct keep_pln;
  static wepn_struct keep_wpn[WPN_STATIONS];
  memcpy(&keep_pln, &pln[0], sizeof keep_pln);
  memcpy(keep_wpn, wpn[0], sizeof keep_wpn);
  if (!path[0] || !read_acf_struct(0, path)) {
    if (alert) {
      memcpy(&pln[0], &keep_pln, sizeof keep_pln);
      memcpy(wpn[0], keep_wpn, sizeof keep_wpn);
      MACIBM_alert(mnw.top_win, "I could not open this airplane!", "Perhaps it is an old version?", shown,
                   "The airplane you were editing is still open.", 15);
    } else {
      setup_base_acf();
    }
    return 0;
  }
  for (int i = 0; i < ACF_WPN_STATIONS; i++) {
    memset(&wpn[0][i], 0, sizeof wpn[0][i]);
    pln[0].wpn_name[i][KL_STR - 1] = 0;
    if (pln[0].wpn_name[i][0]) read_write_wpn(0, i, pln[0].wpn_name[i], 998);
  }
  load_plane_geo(1, 0, 0, 0);
  pset.acf_mod = 0;
  return 1;
}
