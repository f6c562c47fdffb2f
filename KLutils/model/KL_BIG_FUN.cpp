// KL_BIG_FUN.cpp -- flight-model services shared by the simulator and the
// editors.
#include "KL_BIG_FUN.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "INLINE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_block.h"
#include "Kl_MNW.h"
#include "platform.h"

// ===========================================================================
// Aircraft file
// ===========================================================================

static void swap4(unsigned char* b)
{
  unsigned char t = b[0]; b[0] = b[3]; b[3] = t;
  t = b[1]; b[1] = b[2]; b[2] = t;
}

static int32_t le_int32(const unsigned char* b)
{
  return (int32_t)((uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) |
                   ((uint32_t)b[3] << 24));
}

// A big-endian writer stores every number with its bytes the other way round
// but its text in reading order, so only the 4-byte fields are turned.
static void acf_turn_round(acft_struct* a)
{
  unsigned char* base = (unsigned char*)a;
  for (int f = 0; f < acf_field_count; f++) {
    const acf_field& fd = acf_fields[f];
    if (fd.elem != 4) continue;
    for (int o = 0; o < fd.bytes; o += 4) swap4(base + fd.offset + o);
  }
}

// Each text field is used as a C string: one that fills its array without a
// terminator is cut by its last character rather than run into the next field.
static void end_text(char* field, int len)
{
  if (!memchr(field, 0, (size_t)len)) field[len - 1] = 0;
}

static void acf_end_texts(acft_struct* a)
{
  end_text(a->tailnum, ACF_NAME_LEN);
  end_text(a->author, KL_STR);
  end_text(a->descrip, KL_STR);
  for (int i = 0; i < ACF_PARTS; i++) {
    end_text(a->Rafl0[i], ACF_NAME_LEN);
    end_text(a->Rafl1[i], ACF_NAME_LEN);
    end_text(a->Tafl0[i], ACF_NAME_LEN);
    end_text(a->Tafl1[i], ACF_NAME_LEN);
  }
  for (int w = 0; w < ACF_WPN_STATIONS; w++) end_text(a->wpn_name[w], KL_STR);
}

// One count or index against its table.  On failure `why` names the field,
// its value and what it must be.
static int in_range(char* why, size_t why_len, const char* name, int index, int value, int lo,
                    int hi)
{
  if (value >= lo && value <= hi) return 1;
  if (index < 0)
    snprintf(why, why_len, "%s is %d, but it must be %d to %d.", name, value, lo, hi);
  else
    snprintf(why, why_len, "%s[%d] is %d, but it must be %d to %d.", name, index, value, lo, hi);
  return 0;
}

// Whether a propeller or rotor slot is designed in, as the presence test
// will see it once the build-up has counted the thrust points.
static int acf_prop_designed(const acft_struct* a, int i)
{
  if (a->ac_type == 1 || a->ac_type == 2) return i < 2;
  if (a->ac_type != 0) return 0;
  int k = a->en_type[i];
  return i < a->num_engines && k != 4 && k != 5 && k != 6;
}

// Every count or index the file holds that sizes or indexes a table.
static int acf_check_ranges(const acft_struct* a, char* why, size_t why_len)
{
  if (!in_range(why, why_len, "num_engines", -1, a->num_engines, 0, ACF_ENGINES)) return 0;
  if (!in_range(why, why_len, "num_thrustpoints", -1, a->num_thrustpoints, 0, ACF_ENGINES))
    return 0;
  for (int e = 0; e < a->num_engines; e++)
    if (!in_range(why, why_len, "en_type", e, a->en_type[e], 0, ACF_ENGINE_KINDS - 1)) return 0;
  for (int i = 0; i < ACF_PARTS; i++) {
    // A wing-type part in the design needs at least one element: its
    // element length is its span over the count.
    int lo = 0;
    if (i < 8) lo = acf_prop_designed(a, i) ? 1 : 0;
    else if (i < ACF_WING_PARTS) lo = a->part_eq[i] ? 1 : 0;
    if (!in_range(why, why_len, "els", i, a->els[i], lo, ACF_ELEMS)) return 0;
  }
  if (!in_range(why, why_len, "num_tanks", -1, a->num_tanks, 0, ACF_TANKS)) return 0;
  if (!in_range(why, why_len, "flap_detents", -1, a->flap_detents, 0, ACF_FLAP_DETENTS - 1))
    return 0;
  for (int s = 0; s < ACF_PANEL_SLOTS; s++)
    if (!in_range(why, why_len, "ins_type", s, a->ins_type[s], -1, ACF_INS_TYPES - 1)) return 0;
  // An occupied slot's scale multiplies every offset and click region of its
  // instrument: none of zero or below.
  for (int s = 0; s < ACF_PANEL_SLOTS; s++)
    if (a->ins_type[s] != -1 && !(a->ins_size[s] > 0)) {
      snprintf(why, why_len, "ins_size[%d] is %g, but it must be above 0.", s, (double)a->ins_size[s]);
      return 0;
    }
  return 1;
}

// ---------------------------------------------------------------------------
// Value check, shared with the editor's save
// ---------------------------------------------------------------------------

// Largest magnitude of any float of the record.  A hundred times the
// heaviest figure an aircraft file holds (an airliner's take-off weight in
// pounds), close enough that what the build-up derives from it -- areas,
// moments, inertias -- and the forces in flight stay numbers.  Zero and
// negative figures need no rule of their own: the build-up and the flight
// model hold every one of them to something they can fly.
static constexpr float kAcfMost = 1e8f;

static float float_at(const acft_struct* a, int offset)
{
  float v;
  memcpy(&v, (const unsigned char*)a + offset, 4);
  return v;
}

// Quantities that have no meaning below zero and that the flight model
// divides by or takes roots of: a speed limit, a body's drag coefficient, a
// propeller's blade count and a wing segment's semi-length.
static bool never_negative(const char* name)
{
  static const char* const kNames[] = {"Vne", "fuse_cd", "num_blades", "semilen_SEG"};
  for (const char* n : kNames)
    if (!strcmp(n, name)) return true;
  return false;
}

int acf_check_values(const acft_struct* a, char* why, size_t why_len)
{
  if (!acf_check_ranges(a, why, why_len)) return 0;
  for (int f = 0; f < acf_field_count; f++) {
    const acf_field& fd = acf_fields[f];
    if (!fd.is_float) continue;
    const bool positive = never_negative(fd.name);
    for (int o = 0; o < fd.bytes; o += 4) {
      const float v = float_at(a, fd.offset + o);
      const bool negative = positive && v < 0;
      if (!negative && std::isfinite(v) && fabsf(v) <= kAcfMost) continue;
      char name[80];
      if (fd.bytes == 4) snprintf(name, sizeof name, "%s", fd.name);
      else snprintf(name, sizeof name, "%s[%d]", fd.name, o / 4);
      if (negative) {
        snprintf(why, why_len, "%s is %g, but it must be a number of at least 0.", name, (double)v);
        return 0;
      }
      snprintf(why, why_len, "%s is %g, but it must be a number of at most %g.", name, (double)v,
               (double)kAcfMost);
      return 0;
    }
  }
  return 1;
}

// Fields that older files leave empty.
static void acf_repair(acft_struct* a)
{
  for (int g = 0; g < ACF_GEARS; g++)
    if (a->part_eq[ACF_FIRST_GEAR + g] && a->gear_retract && a->OLD_OVERALL_RETRACT_TIME > 0.01f &&
        a->gear_cyc_time[g] < 0.01f)
      a->gear_cyc_time[g] = a->OLD_OVERALL_RETRACT_TIME;
  a->OLD_OVERALL_RETRACT_TIME = 0;
  if (a->Vle < 0.001f) a->Vle = 999;
  if (a->roll_co < 0.001f) a->roll_co = 0.025f;
  if (a->brake_co < 0.001f) a->brake_co = 0.75f;
}

static void acf_alert(const char* l1, const char* path, const char* l3, const char* l4)
{
  MACIBM_alert(mnw.top_win, l1, path, l3, l4, 15);
}

int read_acf_struct(int p, char* path)
{
  if (p < 0 || p >= ACFT_SLOTS) return 0;
  clear_block(wpn[p], sizeof wpn[p]);           // the stations go with the aircraft
  clear_block(&pln[p], sizeof pln[p]);
  if (!path) return 0;

  std::string native = plat_native_path(path);   // same length: separators only
  memcpy(path, native.c_str(), native.size());

  FILE* f = plat_fopen_read(native);
  if (!f) return 0;
  unsigned char head[ACF_HEAD_BYTES];
  size_t got_head = fread(head, 1, sizeof head, f);
  if (got_head < 1 || (head[0] != 'i' && head[0] != 'a')) {
    fclose(f);
    return 0;                                    // not a binary data file
  }
  char why[200];
  if (got_head < sizeof head) {
    fclose(f);
    snprintf(why, sizeof why, "It ends after %d bytes, inside its header.", (int)got_head);
    acf_alert("The following aircraft file is too short, so I will not load it:", path, why,
              "The file may be damaged or only partly copied: use a fresh copy of the aircraft.");
    return 0;
  }
  if (head[0] == 'a') swap4(head + 1);
  int32_t version = le_int32(head + 1);
  if (version != 600 && version != 626) {
    fclose(f);
    acf_alert("The following file is the wrong version aircraft for this version of Aerovant:", path,
              "You MAY be able to get the aircraft up to date by opening it and re-saving it in Airwright.",
              "Airwright can open some older format aircraft and then, when you save them, saves them in the newest format, which Aerovant always needs.");
    return 0;
  }

  int want = (version == 600) ? ACF_V600_BYTES : ACF_V626_BYTES;
  // The file is read here and checked whole before it reaches its slot, so
  // a slot never holds part of a file that was then refused.  The block is
  // given back after each read rather than kept resident between loads.
  const std::unique_ptr<acft_struct> stage(new acft_struct);
  acft_struct& acf_stage = *stage;
  memset(&acf_stage, 0, sizeof acf_stage);
  size_t got = fread(&acf_stage, 1, (size_t)want, f);
  fclose(f);
  if (got < (size_t)want) {
    snprintf(why, sizeof why, "A version-%d aircraft file holds %d bytes, but this one ends after %d.",
             (int)version, ACF_HEAD_BYTES + want, ACF_HEAD_BYTES + (int)got);
    acf_alert("The following aircraft file is too short, so I will not load it:", path, why,
              "The file may be damaged or only partly copied: use a fresh copy of the aircraft.");
    return 0;
  }

  // The record's own flag decides, not the header letter: the letter only
  // says how the version was written.
  if (acf_stage.is_APL) acf_turn_round(&acf_stage);
  acf_end_texts(&acf_stage);

  // Checked as it will fly: after the repairs, which only ever put a
  // default in place of an empty figure.
  acf_repair(&acf_stage);
  if (!acf_check_values(&acf_stage, why, sizeof why)) {
    acf_alert("The following aircraft holds a value that is out of range, so I will not load it:",
              path, why, "The file may be damaged: use a fresh copy of the aircraft.");
    return 0;
  }

  copy_block(&pln[p], &acf_stage, sizeof pln[p]);
  return 1;
}

float lat_sign(int s, int i)
{
  if (s < 0 || s >= ACFT_SLOTS || i < 0 || i >= ACF_PARTS) return 1;
  if (i >= 8 && i <= 17) return (i % 2 == 0) ? -1.0f : 1.0f;
  if (i == 18 || i == 19 || i >= ACF_WING_PARTS) return 1;
  return (pln[s].Xarm[i] < -0.01f) ? -1.0f : 1.0f;   // propellers and pylons
}

static int rocket_kind(int t) { return t == 4 || t == 5 || t == 6; }

int have_this_part(int p, int i, int kind)
{
  if (p < 0 || p >= ACFT_SLOTS || i < 0 || i >= ACF_PARTS) return 0;
  const acft_struct& a = pln[p];
  if (i >= ACF_ENGINES) return a.part_eq[i] != 0;
  switch (kind) {
    case 0: return i < a.num_engines;
    case 1: return i < a.num_engines && !rocket_kind(a.en_type[i]);
    case 2: return i < a.num_engines && (a.en_type[i] == 4 || a.en_type[i] == 5);
    case 3: return i < a.num_thrustpoints;
    case 4:
      if (pln[0].ac_type == 1 || pln[0].ac_type == 2) return i < a.num_thrustpoints;
      if (pln[0].ac_type == 0) return i < a.num_thrustpoints && !rocket_kind(a.en_type[i]);
      return 0;
    default: return 0;
  }
}

// ===========================================================================
// Body grid sizes
// ===========================================================================

int f_body_s_DIM(int p, int part, int weapon)
{
  if (weapon) return 12;
  if (p < 0 || p >= ACFT_SLOTS || part < 0 || part >= ACF_PARTS) return 0;
  if (part < ACF_WING_PARTS) return intlim(2 * pln[p].els[part], 0, ACF_STATIONS);
  if (part <= 46) return 12;
  if (part <= 51) return 8;
  return 0;
}

int f_body_r_DIM(int part, int weapon)
{
  if (weapon) return 18;
  if (part < 0 || part >= ACF_PARTS) return 0;
  if (part < ACF_WING_PARTS) return 14;
  if (part <= 46) return 18;
  if (part <= 51) return 10;
  return 0;
}
