// AVLM_nav.cpp -- the simulator's navigation aids, fixes and airports, its
// 100-entry flight plan and its GPS destination, for plugins.  The manager
// keeps no database: at start-up it reads the addresses of the simulator's
// arrays from the private byte-block rows and reads and writes the arrays
// in place; counts and cursors go through their data references each time.
// Every reference and flight-plan index a plugin gives is checked against
// the counts before use.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AVLM_internal.h"

// C linkage keeps each name unmangled, so it can be looked up by its plain name. Default
// visibility exports it even in a build that hides symbols.
#define AVLM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// One integer names a record of any kind: navaids count from 0, fixes from 1000000 and airports
// from 2000000. Fix 5 is reference 1000005. The simulator's arrays are indexed without the base,
// so it comes off before every access.
enum { FIX_BASE = 1000000, APT_BASE = 2000000, FMS_ENTRIES = 100 };
// Row widths in bytes of the simulator's text arrays. They set the stride of the array pointers
// below, so a wrong width would misplace every row after the first.
enum { NAV_ID = 5, NAV_NAME = 40, FIX_NAME = 6, APT_NAME = 40, APT_ID = 5 };
// FMS_ID is the widest field read here, so it also sizes the scratch buffers in field and
// AVLMFindNavAid.
enum { FMS_ID = 150, FMS_ALT = 6 };
// These must equal code_flags[1] and code_flags[11].
enum { FLAG_AIRPORT = 1, FLAG_FIX = 512 };

// The simulator's arrays; null until read (or when a row is missing).
struct Arrays {
  int* nav_type;
  float *nav_lat, *nav_lon, *nav_h;
  int* nav_frq;
  float* nav_hdng;
  // Pointer to rows of NAV_ID bytes, not an array of strings: nav_id[k] lies k * 5 bytes in and
  // may lack a terminator.
  char (*nav_id)[NAV_ID];
  char (*nav_name)[NAV_NAME];
  char* nav_inreg;
  float *fix_lat, *fix_lon;
  char (*fix_name)[FIX_NAME];
  char* fix_inreg;
  float* apt_h;
  char (*apt_name)[APT_NAME];
  char (*apt_id)[APT_ID];
  float *apt_twr_lat, *apt_twr_lon;
  char* apt_inreg;
  int* fms_type;
  char (*fms_idstr)[FMS_ID];
  int* fms_index;
  char (*fms_altstr)[FMS_ALT];
  float *fms_lat, *fms_lon;
} a;

// One flag per group of arrays, so a missing flight-plan row leaves the database usable and the
// reverse. Both are false until the addresses are read, which makes the services answer as if
// empty.
bool navdb_ok, fms_ok;
// First and last reference of each type, indexed by the simulator's type code; -1 where a type has
// no records.
int first_of[14], last_of[14];
bool table_built;

// Turns the simulator's type code (the index) into the plugins' flag bit: code 3 is flag 4, code
// 11 is flag 512. Codes 0 and 10 have no flag.
const int32_t code_flags[14] = {0, 1, 2, 4, 8, 16, 32, 64, 128, 256, 0, 512, 1024, 2048};

int flag_of(int code) { return code >= 0 && code < 14 ? code_flags[code] : 0; }
// The reverse of flag_of, for a single flag. Zero, an unknown bit or a combination such as 6 gives
// code 0.
int code_of(int flag)
{
  for (int c = 1; c < 14; c++)
    if (code_flags[c] == flag && flag) return c;
  return 0;
}

// The data reference yields the array's address, not its contents. A missing reference, a short
// read or a null address clears ok; nothing here sets it, so one failure marks the whole group
// unusable.
template <typename T> void address(const char* name, T& out, bool& ok)
{
  void* p = nullptr;
  AVLMDataRef ref = AVLMFindDataRef(name);
  if (!ref || AVLMGetDatab(ref, &p, 0, sizeof p) != (int32_t)sizeof p || !p) ok = false;
  out = reinterpret_cast<T>(p);
}

// Answers -1 when the reference is missing, which the callers take as no records or no entry.
int read_int(const char* name)
{
  AVLMDataRef ref = AVLMFindDataRef(name);
  return ref ? AVLMGetDatai(ref) : -1;
}
void write_int(const char* name, int value)
{
  if (AVLMDataRef ref = AVLMFindDataRef(name)) AVLMSetDatai(ref, value);
}

// Highest valid index of each kind; -1 when there are none or the arrays
// are not known.
int nav_max() { return navdb_ok ? std::max(-1, read_int("sim/private/navdb/nav_count")) : -1; }
// The value read is itself the highest index, so loops run up to and including it: 9 means records
// 0 to 9.
int fix_max() { return navdb_ok ? std::max(-1, read_int("sim/private/navdb/fix_count")) : -1; }
int apt_max() { return navdb_ok ? std::max(-1, read_int("sim/private/navdb/apt_count")) : -1; }

enum Kind { NONE, NAVAID, FIX, AIRPORT };
// Sets index only when the answer is not NONE, so callers must test the kind before using it. With
// no records the maximum is -1 and no reference of that kind passes.
Kind kind_of(int ref, int& index)
{
  if (ref >= 0 && ref <= nav_max()) return index = ref, NAVAID;
  if (ref >= FIX_BASE && ref - FIX_BASE <= fix_max()) return index = ref - FIX_BASE, FIX;
  if (ref >= APT_BASE && ref - APT_BASE <= apt_max()) return index = ref - APT_BASE, AIRPORT;
  return NONE;
}

// A fixed-width field of the simulator's, perhaps not terminated, copied
// into a plugin buffer of size bytes.
void field(char* out, const char* text, size_t width, size_t size)
{
  if (!out) return;
  char tmp[FMS_ID + 1];
  // strnlen stops at the field's width, so a full field without a terminator does not run into the
  // next row.
  const size_t n = strnlen(text, std::min(width, sizeof tmp - 1));
  memcpy(tmp, text, n);
  tmp[n] = 0;
  avlm_copy(out, tmp, size);
}

// Flat-earth distance in nautical miles: a degree of latitude is 60, a degree of longitude shrinks
// with the cosine of the mean latitude. At latitude 60, one degree of longitude counts 60 * 0.5 =
// 30.
double distance(double lat1, double lon1, double lat2, double lon2)
{
  const double dlat = (lat2 - lat1) * 60;
  const double dlon = cos((lat2 + lat1) * 0.5 * 0.01745328888888889) * 60 * (lon2 - lon1);
  return sqrt(dlat * dlat + dlon * dlon);
}

bool fms_index_ok(int index) { return fms_ok && index >= 0 && index < FMS_ENTRIES; }

// Built at the first query and kept until the addresses are read again. It relies on navaids of
// one type lying together: types 2, 2, 3 give first_of[2] = 0, last_of[2] = 1, and first_of[3] =
// last_of[3] = 2.
void build_table()
{
  if (table_built) return;
  table_built = true;
  for (int c = 0; c < 14; c++) first_of[c] = last_of[c] = -1;
  const int n = nav_max();
  int previous = -1;
  for (int i = 0; i <= n; i++) {
    const int code = a.nav_type[i];
    if (code == previous) continue;
    if (code >= 0 && code < 14) first_of[code] = i;
    if (previous >= 0 && previous < 14) last_of[previous] = i - 1;
    previous = code;
  }
  // No change of type follows the last run, so it is closed here.
  if (previous >= 0 && previous < 14) last_of[previous] = n;
  // Airports and fixes live in arrays of their own, so their rows come from the counts and replace
  // whatever the scan left.
  first_of[1] = APT_BASE, last_of[1] = apt_max() + APT_BASE;
  first_of[11] = FIX_BASE, last_of[11] = fix_max() + FIX_BASE;
}

} // namespace

void avlm_read_navigation_addresses()
{
  // Both flags must be true before the first call, since address can only clear them. Dropping the
  // table makes the next query rebuild it from the new arrays.
  a = Arrays{};
  navdb_ok = fms_ok = true;
  table_built = false;
  address("sim/private/navdb/nav_type", a.nav_type, navdb_ok);
  address("sim/private/navdb/nav_lat", a.nav_lat, navdb_ok);
  address("sim/private/navdb/nav_lon", a.nav_lon, navdb_ok);
  address("sim/private/navdb/nav_h", a.nav_h, navdb_ok);
  address("sim/private/navdb/nav_frq", a.nav_frq, navdb_ok);
  address("sim/private/navdb/nav_hdng", a.nav_hdng, navdb_ok);
  address("sim/private/navdb/nav_id", a.nav_id, navdb_ok);
  address("sim/private/navdb/nav_name", a.nav_name, navdb_ok);
  address("sim/private/navdb/nav_inreg", a.nav_inreg, navdb_ok);
  address("sim/private/navdb/fix_lat", a.fix_lat, navdb_ok);
  address("sim/private/navdb/fix_lon", a.fix_lon, navdb_ok);
  address("sim/private/navdb/fix_name", a.fix_name, navdb_ok);
  address("sim/private/navdb/fix_inreg", a.fix_inreg, navdb_ok);
  address("sim/private/navdb/apt_h", a.apt_h, navdb_ok);
  address("sim/private/navdb/apt_name", a.apt_name, navdb_ok);
  address("sim/private/navdb/apt_id", a.apt_id, navdb_ok);
  address("sim/private/navdb/apt_twr_lat", a.apt_twr_lat, navdb_ok);
  address("sim/private/navdb/apt_twr_lon", a.apt_twr_lon, navdb_ok);
  address("sim/private/navdb/apt_inreg", a.apt_inreg, navdb_ok);
  address("sim/private/fms/type", a.fms_type, fms_ok);
  address("sim/private/fms/idstr", a.fms_idstr, fms_ok);
  address("sim/private/fms/index", a.fms_index, fms_ok);
  address("sim/private/fms/altstr", a.fms_altstr, fms_ok);
  address("sim/private/fms/lat", a.fms_lat, fms_ok);
  address("sim/private/fms/lon", a.fms_lon, fms_ok);
}

// ===========================================================================
// The database
// ===========================================================================

AVLM_EXPORT int32_t AVLMGetFirstNavAid() { return 0; }

// Walks navaids, then fixes, then airports, stepping over empty kinds. With highest indexes 9, 4
// and 2, reference 9 leads to 1000000, 1000004 to 2000000, and 2000002 to -1.
AVLM_EXPORT int32_t AVLMGetNextNavAid(int32_t ref)
{
  int index;
  switch (kind_of(ref, index)) {
  case NONE: return -1;
  case NAVAID:
    if (index < nav_max()) return ref + 1;
    return fix_max() >= 0 ? FIX_BASE : apt_max() >= 0 ? APT_BASE : -1;
  case FIX: return index == fix_max() ? (apt_max() >= 0 ? APT_BASE : -1) : ref + 1;
  case AIRPORT: return index == apt_max() ? -1 : ref + 1;
  }
  return -1;
}

AVLM_EXPORT int32_t AVLMFindFirstNavAidOfType(int32_t flag)
{
  if (!navdb_ok) return -1;
  build_table();
  return first_of[code_of(flag)];
}

AVLM_EXPORT int32_t AVLMFindLastNavAidOfType(int32_t flag)
{
  if (!navdb_ok) return -1;
  build_table();
  return last_of[code_of(flag)];
}

AVLM_EXPORT int32_t AVLMFindNavAid(const char* name, const char* id, float* lat, float* lon,
                                   int32_t* frequency, int32_t flags)
{
  if (!navdb_ok) return -1;
  // Nearest-match search needs both coordinates. Without them each match replaces the one before,
  // so the last match is returned.
  const bool at = lat && lon;
  int result = -1;
  double best = -1;
  auto consider = [&](int ref, const char* cand_name, size_t name_w, const char* cand_id,
                      size_t id_w, double clat, double clon) {
    char n[FMS_ID + 1], i[FMS_ID + 1];
    field(n, cand_name, name_w, sizeof n);
    field(i, cand_id, id_w, sizeof i);
    // Name and id match as case-sensitive substrings; a null one matches everything.
    if (name && !strstr(n, name)) return;
    if (id && !strstr(i, id)) return;
    if (at) {
      const double d = distance(*lat, *lon, clat, clon);
      // A negative best means nothing found yet. On equal distance the earlier candidate stays.
      if (best >= 0 && d >= best) return;
      best = d;
    }
    result = ref;
  };
  // The counts are read once for the whole search.
  const int fixes = fix_max(), navaids = nav_max(), airports = apt_max();
  if (flags & FLAG_FIX)
    for (int k = 0; k <= fixes; k++)
      consider(FIX_BASE + k, a.fix_name[k], FIX_NAME, a.fix_name[k], FIX_NAME, a.fix_lat[k],
               a.fix_lon[k]);
  // Skips the navaid scan when only airports or fixes are wanted. The frequency filter applies in
  // this scan alone.
  if (flags & ~(FLAG_AIRPORT | FLAG_FIX))
    for (int k = 0; k <= navaids; k++) {
      const int f = flag_of(a.nav_type[k]);
      // Airports and fixes are searched in their own arrays, so navaid rows carrying those types
      // are passed over.
      if (!(f & flags) || f == FLAG_AIRPORT || f == FLAG_FIX) continue;
      if (frequency && *frequency != a.nav_frq[k]) continue;
      consider(k, a.nav_name[k], NAV_NAME, a.nav_id[k], NAV_ID, a.nav_lat[k], a.nav_lon[k]);
    }
  if (flags & FLAG_AIRPORT)
    for (int k = 0; k <= airports; k++)
      consider(APT_BASE + k, a.apt_name[k], APT_NAME, a.apt_id[k], APT_ID, a.apt_twr_lat[k],
               a.apt_twr_lon[k]);
  return result;
}

AVLM_EXPORT void AVLMGetNavAidInfo(int32_t ref, int32_t* type, float* lat, float* lon,
                                   float* height, int32_t* frequency, float* heading, char* id,
                                   char* name, char* in_region)
{
  // The not-found answer of the searches can be passed straight in: it gets placeholder texts and
  // type 0, and the numeric outputs keep their values.
  if (ref == -1) {
    avlm_copy(name, "NOT FOUND", AVLM_NAME_CHARS);
    if (type) *type = 0;
    avlm_copy(id, "NTFND", AVLM_NAVAID_ID_CHARS);
    return;
  }
  int k;
  switch (kind_of(ref, k)) {
  case NONE: return;
  // Frequency and heading are left as the caller set them; an airport has neither here.
  case AIRPORT:
    if (type) *type = FLAG_AIRPORT;
    if (lat) *lat = a.apt_twr_lat[k];
    if (lon) *lon = a.apt_twr_lon[k];
    if (height) *height = a.apt_h[k];
    field(id, a.apt_id[k], APT_ID, AVLM_NAVAID_ID_CHARS);
    field(name, a.apt_name[k], APT_NAME, AVLM_NAME_CHARS);
    if (in_region) *in_region = a.apt_inreg[k];
    return;
  case NAVAID:
    if (type) *type = flag_of(a.nav_type[k]);
    if (lat) *lat = a.nav_lat[k];
    if (lon) *lon = a.nav_lon[k];
    if (height) *height = a.nav_h[k];
    if (frequency) *frequency = a.nav_frq[k];
    if (heading) *heading = a.nav_hdng[k];
    field(id, a.nav_id[k], NAV_ID, AVLM_NAVAID_ID_CHARS);
    field(name, a.nav_name[k], NAV_NAME, AVLM_NAME_CHARS);
    if (in_region) *in_region = a.nav_inreg[k];
    return;
  // A fix has one text, given as both id and name. Height, frequency and heading stay untouched.
  case FIX:
    if (type) *type = FLAG_FIX;
    field(id, a.fix_name[k], FIX_NAME, AVLM_NAVAID_ID_CHARS);
    field(name, a.fix_name[k], FIX_NAME, AVLM_NAME_CHARS);
    if (lat) *lat = a.fix_lat[k];
    if (lon) *lon = a.fix_lon[k];
    if (in_region) *in_region = a.fix_inreg[k];
    return;
  }
}

// ===========================================================================
// The flight plan and the GPS
// ===========================================================================

AVLM_EXPORT int32_t AVLMCountFMSEntries()
{
  if (!fms_ok) return 0;
  int n = 0;
  // Counts up to the first blank entry, empty or all spaces. With entries 0, 1 and 3 filled and 2
  // cleared, the answer is 2.
  for (; n < FMS_ENTRIES; n++) {
    const char* s = a.fms_idstr[n];
    const size_t len = strnlen(s, FMS_ID);
    bool blank = true;
    for (size_t i = 0; i < len; i++)
      if (s[i] != ' ') blank = false;
    if (blank) break;
  }
  return n;
}

AVLM_EXPORT int32_t AVLMGetDisplayedFMSEntry() { return read_int("sim/private/fms/disp"); }
AVLM_EXPORT int32_t AVLMGetDestinationFMSEntry() { return read_int("sim/private/fms/next"); }

AVLM_EXPORT void AVLMSetDisplayedFMSEntry(int32_t index)
{
  if (fms_index_ok(index)) write_int("sim/private/fms/disp", index);
}

AVLM_EXPORT void AVLMSetDestinationFMSEntry(int32_t index)
{
  if (fms_index_ok(index)) write_int("sim/private/fms/next", index);
}

AVLM_EXPORT void AVLMGetFMSEntryInfo(int32_t index, int32_t* type, char* id, int32_t* ref,
                                     int32_t* altitude, float* lat, float* lon)
{
  if (!fms_index_ok(index)) return;
  const int code = a.fms_type[index];
  const int flag = flag_of(code);
  if (type) *type = flag;
  field(id, a.fms_idstr[index], FMS_ID, AVLM_NAME_CHARS);
  if (ref) {
    // The plan stores plain array indexes, so the base is added back: fix 12 becomes 1000012. Code
    // 13, a bare position, has no database record and gives -1.
    const int db = a.fms_index[index];
    *ref = flag == FLAG_FIX ? db + FIX_BASE : flag == FLAG_AIRPORT ? db + APT_BASE
         : code == 13 ? -1 : db;
  }
  if (altitude) {
    char alt[FMS_ALT + 1];
    // The altitude is kept as text. The copy guarantees a terminator for strtol, and a cleared
    // entry's spaces read as 0.
    field(alt, a.fms_altstr[index], FMS_ALT, sizeof alt);
    *altitude = (int32_t)strtol(alt, nullptr, 10);
  }
  if (lat) *lat = a.fms_lat[index];
  if (lon) *lon = a.fms_lon[index];
}

// The field holds five characters and a terminator, so 35000 just fits.
static void write_altitude(int index, int altitude)
{
  snprintf(a.fms_altstr[index], FMS_ALT, "%d", altitude);
}

AVLM_EXPORT void AVLMSetFMSEntryInfo(int32_t index, int32_t ref, int32_t altitude)
{
  int k;
  if (!fms_index_ok(index) || kind_of(ref, k) == NONE) return;
  int32_t flag = 0;
  float lat = 0, lon = 0;
  char id[AVLM_NAVAID_ID_CHARS] = {};
  // Reads the record through the plugins' own service, so an airport's position is its tower
  // coordinates here too.
  AVLMGetNavAidInfo(ref, &flag, &lat, &lon, nullptr, nullptr, nullptr, id, nullptr, nullptr);
  a.fms_lat[index] = lat;
  a.fms_lon[index] = lon;
  avlm_copy(a.fms_idstr[index], id, FMS_ID);
  // Stores the simulator's code and plain index, undoing the flag and base: flag 4 is written as
  // code 3, and fix 1000012 as code 11 with index 12.
  switch (flag) {
  case FLAG_AIRPORT: a.fms_type[index] = 1, a.fms_index[index] = ref - APT_BASE; break;
  case 2: a.fms_type[index] = 2, a.fms_index[index] = ref; break;
  case 4: a.fms_type[index] = 3, a.fms_index[index] = ref; break;
  case FLAG_FIX: a.fms_type[index] = 11, a.fms_index[index] = ref - FIX_BASE; break;
  default: break;
  }
  write_altitude(index, altitude);
}

AVLM_EXPORT void AVLMSetFMSEntryLatLon(int32_t index, float lat, float lon, int32_t altitude)
{
  if (!fms_index_ok(index)) return;
  a.fms_type[index] = 13;
  write_altitude(index, altitude);
  a.fms_lat[index] = lat;
  a.fms_lon[index] = lon;
  a.fms_index[index] = 0;
  // Sign and zero padding keep the columns fixed: 47.5 and -8.25 give "+47.50 -008.25". The text
  // also keeps AVLMCountFMSEntries from taking the entry as blank.
  snprintf(a.fms_idstr[index], FMS_ID, "%+06.2f %+07.2f", lat, lon);
}

// Overwrites the texts with spaces, which AVLMCountFMSEntries reads as the end of the plan. The
// coordinates stay as they were.
AVLM_EXPORT void AVLMClearFMSEntry(int32_t index)
{
  if (!fms_index_ok(index)) return;
  a.fms_type[index] = 0;
  avlm_copy(a.fms_altstr[index], "     ", FMS_ALT);
  a.fms_index[index] = 0;
  avlm_copy(a.fms_idstr[index], "             ", FMS_ID);
}

AVLM_EXPORT int32_t AVLMGetGPSDestinationType()
{
  // A missing data reference reads as -1, which flag_of turns into 0.
  return flag_of(read_int("sim/cockpit/gps/destination_type"));
}

AVLM_EXPORT int32_t AVLMGetGPSDestination()
{
  const int flag = AVLMGetGPSDestinationType();
  const int index = read_int("sim/cockpit/gps/destination_index");
  // The simulator's index becomes a plugin reference: index 7 with an airport destination gives
  // 2000007.
  return index + (flag == FLAG_FIX ? FIX_BASE : flag == FLAG_AIRPORT ? APT_BASE : 0);
}
