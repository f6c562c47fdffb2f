// KL_EDIT_file.cpp -- the editor's aircraft file: slot 0 written as a
// version-626 image through the data-file layer (temporary file, renamed into
// place), and read back through the simulator's own reader.
#include <cmath>
#include <cstring>

#include "KL_BIG_FUN.h"
#include "KL_DRPLANE.h"
#include "KL_EDIT.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"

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

  char open_path[KL_STR];
  C_to_C(path, open_path);   // the opener rewrites its copy into the native form
  if (!ouf_open(open_path, 3, 626)) return 0;
  ouf.write((const char*)&pln[0], sizeof pln[0]);
  return ouf_close();
}

void read_acf(int alert)
{
  char path[KL_STR];
  C_to_C(pset.plane_path[0], path);
  char shown[KL_STR];
  C_to_C(path, shown);

  if (!path[0] || !read_acf_struct(0, path)) {
    setup_base_acf();
    if (alert) MACIBM_alert(mnw.top_win, "I could not open this airplane!", "Perhaps it is an old version?", shown, "", 16);
    return;
  }
  for (int i = 0; i < ACF_WPN_STATIONS; i++) {
    memset(&wpn[0][i], 0, sizeof wpn[0][i]);
    pln[0].wpn_name[i][KL_STR - 1] = 0;
    if (pln[0].wpn_name[i][0]) read_write_wpn(0, i, pln[0].wpn_name[i], 998);
  }
  load_plane_geo(1, 0, 0, 0);
  pset.acf_mod = 0;
}
