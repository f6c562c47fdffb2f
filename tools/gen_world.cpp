// gen_world.cpp -- the default world: the airport, navigation-aid and fix
// databases of Earth and Mars and the scenery tiles of the region the
// simulator loads around each planet's start airport, written with the
// suite's own line codecs and tile writer so that they are exactly what the
// scenery editor would save.
//
// Usage: gen_world SOURCE_DIR RESOURCES_DIR
//
// SOURCE_DIR holds the hand-written tables (earth_airports.txt,
// earth_navaids.txt, earth_fixes.txt, earth_scenery.txt, earth_terrain.txt
// and the same for mars but the terrain); RESOURCES_DIR receives "Earth nav data" and "Mars nav data" with
// "apt.dat", "nav.dat", "fix.dat" and the tiles below their ten-degree
// folders.
//
// The region of each planet is the one the simulator loads at start: its
// south-west corner is the start airport's first runway less the planet's
// reference offsets, to the nearest whole degree, and it spans lon_secs by
// lat_secs tiles.  Every airport of a planet's table must lie inside it.
//
// Terrain is made from hand-written tables, never drawn from outside data.
// Earth's follows the public heights of earth_terrain.txt: a weighted mean
// of its points, of the nearest points of its crest and drainage lines and
// of the shore, lightly roughened where the heights nearby differ.  Mars'
// is a smooth surface through the relief points and the airports
// (Gaussian-weighted mean), roughened by fractal value noise and craters.
// Both use a seeded integer hash for their noise, are tapered to the shore,
// then levelled around every runway so that every cell a runway touches has
// all four corners at the airport's elevation.  The same latitude and
// longitude always give the same node, so tiles meet without seams and a
// second run writes the same bytes.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KL_BIG_FUN_tile.h"
#include "KL_BIG_FUN_world.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_region.h"
#include "KL_TYPES_tile.h"
#include "KL_TYPES_world.h"
#include "INLINE.h"

// The framework wants a program behind it; this one has no window.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

const double kPi = 3.14159265358979323846;
const double kDeg = kPi / 180.0;
const double kFtToM = 0.3048;

[[noreturn]] void die(const std::string& what)
{
  fprintf(stderr, "gen_world: %s\n", what.c_str());
  exit(1);
}

// ---------------------------------------------------------------------------
// Source tables
// ---------------------------------------------------------------------------

struct Runway {
  char num[RWY_NUM_LEN] = {};
  double lat = 0, lon = 0, hdg = 0, len_ft = 0, wid_ft = 0;
  int surface = 1;                 // surface digit of the runway code
  int gs[2] = {}, lights[2] = {}, app[2] = {};
};

struct Airport {
  std::string id, name;
  double elev_ft = 0;
  int tower = 0, buildings = 0;
  std::vector<Runway> rwys;
  double elev_m() const { return std::floor(elev_ft * kFtToM + 0.5); }   // whole metres, as a tile stores them
};

struct Aid {
  int type = 0;
  double lat = 0, lon = 0, elev_ft = 0, hdng = 0;
  int freq = 0;
  std::string id, name;
};

struct Fix {
  double lat = 0, lon = 0;
  std::string name;
};

struct LL { double lat, lon; };

struct Relief { double lat, lon, h, r_km, rug, arid; };
struct Climate { double lat, lon, r_km, arid; };
struct Urban { double lat, lon, r_km; };
struct Obj { int type; double lat, lon, value; };
struct Chain { int group; std::vector<LL> pts; };   // group: the tile's line group

struct Scenery {
  std::vector<Relief> relief;
  std::vector<Climate> climate;
  std::vector<LL> coast;                      // empty: no sea
  std::vector<std::vector<LL>> islands;
  std::vector<Urban> urban;
  std::vector<Obj> objects;
  std::vector<Chain> chains;
};

// Lines of a table without comments and blank lines, each with its number.
struct Line { int no; std::string text; };

std::vector<Line> read_table(const std::string& path)
{
  std::ifstream in(path);
  if (!in) die("cannot open " + path);
  std::vector<Line> out;
  std::string s;
  int no = 0;
  while (std::getline(in, s)) {
    no++;
    const size_t hash = s.find('#');
    if (hash != std::string::npos) s.erase(hash);
    while (!s.empty() && isspace((unsigned char)s.back())) s.pop_back();
    size_t b = 0;
    while (b < s.size() && isspace((unsigned char)s[b])) b++;
    if (b == s.size()) continue;
    out.push_back({no, s.substr(b)});
  }
  return out;
}

[[noreturn]] void bad_line(const std::string& path, const Line& l, const char* why)
{
  die(path + ":" + std::to_string(l.no) + ": " + why + ": " + l.text);
}

// The rest of a stream after its next blank run: a name.
std::string rest_of(std::istringstream& in)
{
  std::string r;
  std::getline(in >> std::ws, r);
  return r;
}

// Three digits of light classes: slope indicator, runway lights, approach.
bool light_classes(const std::string& s, int* gs, int* lights, int* app)
{
  if (s.size() != 3 || !isdigit((unsigned char)s[0]) || !isdigit((unsigned char)s[1]) ||
      !isdigit((unsigned char)s[2]))
    return false;
  *gs = s[0] - '0';
  *lights = s[1] - '0';
  *app = s[2] - '0';
  return *gs <= 3 && *lights <= 5 && *app <= 5;
}

std::vector<Airport> read_airports(const std::string& path)
{
  std::vector<Airport> apts;
  for (const Line& l : read_table(path)) {
    std::istringstream in(l.text);
    std::string key;
    in >> key;
    if (key == "A") {
      Airport a;
      if (!(in >> a.id >> a.elev_ft >> a.tower >> a.buildings)) bad_line(path, l, "bad airport");
      a.name = rest_of(in);
      if (a.id.size() > 4 || a.name.empty() || a.name.size() > 38) bad_line(path, l, "identifier or name too long");
      apts.push_back(a);
    } else if (key == "R") {
      if (apts.empty()) bad_line(path, l, "runway before any airport");
      Runway r;
      std::string num, l1, l2;
      double lat1, lon1, lat2, lon2;
      if (!(in >> num >> lat1 >> lon1 >> lat2 >> lon2 >> r.len_ft >> r.wid_ft >> r.surface >> l1 >> l2))
        bad_line(path, l, "bad runway");
      // The centre is the middle of the ends, the true heading the bearing
      // from the numbered end to the other.
      r.lat = (lat1 + lat2) / 2;
      r.lon = (lon1 + lon2) / 2;
      const double de = (lon2 - lon1) * std::cos(r.lat * kDeg), dn = lat2 - lat1;
      if (de == 0 && dn == 0) bad_line(path, l, "a runway whose ends are one place");
      r.hdg = std::atan2(de, dn) / kDeg;
      if (r.hdg < 0) r.hdg += 360;
      if (num.size() != 3) bad_line(path, l, "a runway number is three characters");
      memcpy(r.num, num.c_str(), 4);
      if (!light_classes(l1, &r.gs[0], &r.lights[0], &r.app[0]) ||
          !light_classes(l2, &r.gs[1], &r.lights[1], &r.app[1]))
        bad_line(path, l, "bad light classes");
      if (r.surface < 1 || r.surface > 12) bad_line(path, l, "bad surface");
      if (r.len_ft < 1 || r.wid_ft < 1 || r.hdg < 0 || r.hdg > 360) bad_line(path, l, "bad runway size or heading");
      apts.back().rwys.push_back(r);
    } else {
      bad_line(path, l, "unknown record");
    }
  }
  for (const Airport& a : apts)
    if (a.rwys.empty()) die(path + ": airport " + a.id + " has no runway");
  return apts;
}

std::vector<Aid> read_aids(const std::string& path)
{
  std::vector<Aid> aids;
  for (const Line& l : read_table(path)) {
    std::istringstream in(l.text);
    Aid a;
    if (!(in >> a.type >> a.lat >> a.lon >> a.elev_ft >> a.freq >> a.hdng >> a.id)) bad_line(path, l, "bad aid");
    a.name = rest_of(in);
    const bool known = (a.type >= 2 && a.type <= 9) || a.type == 12;
    if (!known || a.id.size() > 4 || a.name.size() > 38) bad_line(path, l, "bad type, identifier or name");
    aids.push_back(a);
  }
  return aids;
}

std::vector<Fix> read_fixes(const std::string& path)
{
  std::vector<Fix> fixes;
  for (const Line& l : read_table(path)) {
    std::istringstream in(l.text);
    Fix f;
    if (!(in >> f.lat >> f.lon >> f.name) || f.name.size() > 5) bad_line(path, l, "bad fix");
    fixes.push_back(f);
  }
  return fixes;
}

Scenery read_scenery(const std::string& path)
{
  Scenery s;
  std::vector<LL>* open = nullptr;   // the outline or chain "pt" lines extend
  for (const Line& l : read_table(path)) {
    std::istringstream in(l.text);
    std::string key;
    in >> key;
    if (key == "relief") {
      Relief r;
      if (!(in >> r.lat >> r.lon >> r.h >> r.r_km >> r.rug >> r.arid) || r.r_km <= 0) bad_line(path, l, "bad relief");
      s.relief.push_back(r);
    } else if (key == "climate") {
      Climate c;
      if (!(in >> c.lat >> c.lon >> c.r_km >> c.arid) || c.r_km <= 0) bad_line(path, l, "bad climate point");
      s.climate.push_back(c);
    } else if (key == "coast") {
      LL p;
      if (!(in >> p.lat >> p.lon)) bad_line(path, l, "bad coast point");
      s.coast.push_back(p);
    } else if (key == "island") {
      s.islands.emplace_back();
      open = &s.islands.back();
    } else if (key == "road" || key == "rail" || key == "power" || key == "river") {
      const int group = key == "road" ? 0 : key == "rail" ? 2 : key == "power" ? 3 : 5;
      s.chains.push_back({group, {}});
      open = &s.chains.back().pts;
    } else if (key == "pt") {
      LL p;
      if (!open || !(in >> p.lat >> p.lon)) bad_line(path, l, "point outside an outline or chain");
      open->push_back(p);
    } else if (key == "urban") {
      Urban u;
      if (!(in >> u.lat >> u.lon >> u.r_km)) bad_line(path, l, "bad town");
      s.urban.push_back(u);
    } else if (key == "object") {
      Obj o;
      if (!(in >> o.type >> o.lat >> o.lon >> o.value) || o.type < 2 || o.type > 6 || o.type == 4)
        bad_line(path, l, "bad object");
      s.objects.push_back(o);
    } else {
      bad_line(path, l, "unknown record");
    }
    if (key != "pt" && key != "island" && key != "road" && key != "rail" && key != "power" && key != "river")
      open = nullptr;
  }
  return s;
}

// The table of public heights the land is made from: points standing
// alone and the points of crest and drainage lines, in metres.
// A summit standing alone and the points of a crest line are raised: they
// lift the land within `reach` of them above the floor the other points
// make.
struct Spot { double lat, lon, h; bool raised = false; double reach = 0; };

const double kSummitReach = 8000, kCrestReach = 7000;   // m

struct HeightTable {
  std::vector<Spot> spots;                   // points standing alone
  std::vector<std::vector<Spot>> lines;      // crest and drainage lines, two points or more
};

HeightTable read_heights(const std::string& path)
{
  HeightTable t;
  enum { NONE, SPOT, LINE, TRANSECT, CHECK } group = NONE;
  std::vector<std::string> names;
  std::vector<std::string> wanted;           // names transects follow
  bool crest = false;
  for (const Line& l : read_table(path)) {
    std::istringstream in(l.text);
    std::string key;
    in >> key;
    if (key == "spot") {
      group = SPOT;
    } else if (key == "ridge" || key == "valley") {
      group = LINE;
      t.lines.emplace_back();
      crest = key == "ridge";
    } else if (key == "transect") {
      group = TRANSECT;
    } else if (key == "check") {
      group = CHECK;
    } else if (key == "on") {
      if (group != TRANSECT) bad_line(path, l, "a transect point outside a transect");
      wanted.push_back(rest_of(in));
    } else if (key == "P") {
      Spot p;
      double ft;
      std::string source;
      if (!(in >> p.lat >> p.lon >> ft >> source) || source.size() != 1 ||
          std::string("SGTLVC").find(source[0]) == std::string::npos)
        bad_line(path, l, "bad point");
      const std::string name = rest_of(in);
      if (name.empty()) bad_line(path, l, "a point without a name");
      p.h = ft * kFtToM;
      if (group == SPOT && source == "S") p.raised = true, p.reach = kSummitReach;
      if (group == LINE && crest) p.raised = true, p.reach = kCrestReach;
      if (group == SPOT) t.spots.push_back(p);
      else if (group == LINE) t.lines.back().push_back(p);
      else if (group != CHECK) bad_line(path, l, "a point outside a group");
      if (group != CHECK) names.push_back(name);
    } else {
      bad_line(path, l, "unknown record");
    }
  }
  for (const auto& line : t.lines)
    if (line.size() < 2) die(path + ": a crest or drainage line of fewer than two points");
  for (const std::string& w : wanted)
    if (std::find(names.begin(), names.end(), w) == names.end()) die(path + ": a transect names no point " + w);
  return t;
}

// ---------------------------------------------------------------------------
// Databases
// ---------------------------------------------------------------------------

std::string lower(std::string s)
{
  for (char& c : s) c = (char)tolower((unsigned char)c);
  return s;
}

bool is_taxiway(const Runway& r) { return r.num[0] == 'x'; }

// Runway code surface digit to the texture slot lgts_to_code takes.
int surface_slot(int s)
{
  static const int slot[13] = {112, 112, 113, 114, 115, 116, 117, 118, 119, 120, 108, 109, 121};
  return slot[s];
}

bool open_out(const std::string& path, int use)
{
  char p[KL_STR];
  snprintf(p, sizeof p, "%s", path.c_str());
  return ouf_open(p, use, 600) != 0;
}

// The tower viewpoint of a towered field: beside its longest runway (the
// first once they are sorted), kTowerAbeam to the right of the centre line
// and kTowerInside from the numbered end (or abeam the middle of a runway
// shorter than twice that), kTowerHeight above the field.  There the tower
// view sees an aircraft at the start of that runway from close by and
// above.
const double kTowerAbeam = 40, kTowerInside = 300, kTowerHeight = 25;   // m

void tower_viewpoint(const Airport& a, double radius, float* lat, float* lon, float* dy)
{
  const double m_per_deg = radius * kDeg;
  const Runway& r = a.rwys.front();
  const double half = r.len_ft * kFtToM / 2;
  const double along = half > kTowerInside ? kTowerInside - half : 0;   // from the centre, m
  const double h = r.hdg * kDeg;
  const double east = along * std::sin(h) + kTowerAbeam * std::cos(h);
  const double north = along * std::cos(h) - kTowerAbeam * std::sin(h);
  *lat = (float)(r.lat + north / m_per_deg);
  *lon = (float)(r.lon + east / (m_per_deg * std::cos(r.lat * kDeg)));
  *dy = (float)kTowerHeight;
}

// "apt.dat" as the scenery editor writes it: airports by name, letters
// compared lower-case; each led by an empty line, its runways before its
// taxiways and the larger length + width first, then a towered field's
// tower viewpoint.
void write_apt(const std::string& path, std::vector<Airport> apts, double radius)
{
  std::stable_sort(apts.begin(), apts.end(),
                   [](const Airport& a, const Airport& b) { return lower(a.name) < lower(b.name); });
  snprintf(copyright_apt, sizeof copyright_apt, "%s", "Aerovant default airports");
  if (!open_out(path, 21)) die("cannot write " + path);
  for (Airport& a : apts) {
    std::stable_sort(a.rwys.begin(), a.rwys.end(), [](const Runway& x, const Runway& y) {
      if (is_taxiway(x) != is_taxiway(y)) return !is_taxiway(x);
      return x.len_ft + x.wid_ft > y.len_ft + y.wid_ft;
    });
    ouf << "\n";
    float el = (float)a.elev_ft;
    char id[APT_ID_LEN] = {}, name[APT_NAME_LEN] = {};
    snprintf(id, sizeof id, "%s", a.id.c_str());
    snprintf(name, sizeof name, "%s", a.name.c_str());
    fio_apt_line(&el, &a.tower, &a.buildings, id, name, 0);
    for (Runway& r : a.rwys) {
      float lat = (float)r.lat, lon = (float)r.lon, hdg = (float)r.hdg;
      float len = (float)r.len_ft, wid = (float)r.wid_ft;
      double disp = 0, blast = 0;
      int code = lgts_to_code(surface_slot(r.surface), r.gs, r.lights, r.app);
      fio_rwy_line(&lat, &lon, r.num, &hdg, &len, &disp, &blast, &wid, &code, 0);
    }
    if (a.tower) {
      float lat, lon, dy;
      tower_viewpoint(a, radius, &lat, &lon, &dy);
      fio_tower_line(&lat, &lon, &dy, 0);
    }
  }
  ouf << "99\n";
  if (!ouf_close()) die("cannot write " + path);
}

// "nav.dat" as the editor writes it: by type, then by name.
void write_nav(const std::string& path, std::vector<Aid> aids)
{
  std::stable_sort(aids.begin(), aids.end(), [](const Aid& a, const Aid& b) {
    return a.type != b.type ? a.type < b.type : a.name < b.name;
  });
  snprintf(copyright_nav, sizeof copyright_nav, "%s", "Aerovant default navigation aids");
  if (!open_out(path, 22)) die("cannot write " + path);
  for (Aid& a : aids) {
    float lat = (float)a.lat, lon = (float)a.lon, el = (float)a.elev_ft, hd = (float)a.hdng;
    char id[NAV_ID_LEN] = {}, name[NAV_NAME_LEN] = {};
    snprintf(id, sizeof id, "%s", a.id.c_str());
    snprintf(name, sizeof name, "%s", a.name.c_str());
    fio_nav_line(&a.type, &lat, &lon, &el, &a.freq, &hd, id, name, 0);
  }
  ouf << "99\n";
  if (!ouf_close()) die("cannot write " + path);
}

// "fix.dat" in table order; a latitude of 99 ends it.
void write_fix(const std::string& path, const std::vector<Fix>& fixes)
{
  if (!open_out(path, 23)) die("cannot write " + path);
  for (const Fix& f : fixes) {
    float lat = (float)f.lat, lon = (float)f.lon;
    char name[FIX_NAME_LEN] = {};
    snprintf(name, sizeof name, "%s", f.name.c_str());
    fio_fix_line(&lat, &lon, name, 0);
  }
  ouf << "99\n";
  if (!ouf_close()) die("cannot write " + path);
}

// ---------------------------------------------------------------------------
// Terrain
// ---------------------------------------------------------------------------

uint32_t hash32(uint32_t x)
{
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// -1..1 at integer lattice point (i, j) under a seed.
double lattice(int64_t i, int64_t j, uint32_t seed)
{
  uint32_t h = hash32((uint32_t)i * 73856093U ^ hash32((uint32_t)j * 19349663U ^ seed));
  return (h & 0xFFFFFF) / 8388607.5 - 1.0;
}

// Smooth value noise, -1..1, one lattice cell per unit.
double value_noise(double x, double y, uint32_t seed)
{
  const double fx0 = std::floor(x), fy0 = std::floor(y);
  const int64_t x0 = (int64_t)fx0, y0 = (int64_t)fy0;
  double fx = x - fx0, fy = y - fy0;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  const double a = lattice(x0, y0, seed), b = lattice(x0 + 1, y0, seed);
  const double c = lattice(x0, y0 + 1, seed), d = lattice(x0 + 1, y0 + 1, seed);
  const double ab = a + (b - a) * fx, cd = c + (d - c) * fx;
  return ab + (cd - ab) * fy;
}

// Fractal relief, about -1..1: octaves from `km` kilometres down, each half
// the size and half the height of the one before.
double fractal(double east_km, double north_km, double km, int octaves, uint32_t seed)
{
  double sum = 0, amp = 1, tot = 0, scale = 1 / km;
  for (int o = 0; o < octaves; o++) {
    sum += amp * value_noise(east_km * scale, north_km * scale, seed + 977U * (uint32_t)o);
    tot += amp;
    amp *= 0.5;
    scale *= 2;
  }
  return sum / tot;
}

double smoothstep(double t)
{
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Whether p lies inside the closed outline (even-odd rule).
bool inside(const std::vector<LL>& poly, double lat, double lon)
{
  bool in = false;
  for (size_t a = 0, b = poly.size() - 1; a < poly.size(); b = a++) {
    const LL& p = poly[a];
    const LL& q = poly[b];
    if ((p.lat > lat) != (q.lat > lat) && lon < (q.lon - p.lon) * (lat - p.lat) / (q.lat - p.lat) + p.lon)
      in = !in;
  }
  return in;
}

struct Planet {
  int index = 0;                  // 0 Earth, 1 Mars
  std::string folder;             // "Earth nav data", "Mars nav data"
  const char* start_id = "";
  double radius = 0;              // m
  double h_lo = 0, h_hi = 0;      // range the terrain is held in, m
  double relief_amp = 0;          // m of fractal relief at ruggedness 1
  double fractal_km = 0;          // size of the largest fractal octave
  bool craters = false;
  std::vector<Airport> apts;
  std::vector<Aid> aids;
  std::vector<Fix> fixes;
  Scenery scn;
  HeightTable heights;            // empty: the relief points shape the land
  int lat_sou = 0, lon_wes = 0;   // region corner
};

// A runway on a local flat frame about its centre.
struct Strip {
  double lat, lon, coslat;
  double ux, uy;                  // unit vector of the heading, east and north
  double half_len, half_wid;      // m
};

struct AirportZone {
  double elev;                    // m, whole metres
  std::vector<Strip> strips;
  double lat_lo, lat_hi, lon_lo, lon_hi;   // box beyond which it has no say
};

// Distances of the levelling, m: nodes within `flat` of a runway sit at the
// airport's elevation, nodes within `dry` are land, and the surface returns
// to its own shape over `blend` beyond `flat`.
struct Levels { double flat, dry, blend; };

class Terrain {
 public:
  Terrain(const Planet& p) : P(p)
  {
    const int pi = P.index;
    m_per_deg = P.radius * kDeg;
    // The longest diagonal of a grid cell in the region: every corner of a
    // cell a runway touches lies within it of the runway, so ground level
    // that far out levels every such cell.  The simulator lays each water
    // cell flat at its lowest corner; land for twice that far keeps every
    // water cell, and so that lowering, off the corners of runway cells.
    const double lat_eq = std::min(std::fabs((double)P.lat_sou), std::fabs((double)P.lat_sou + lat_secs[pi]));
    const double cell = m_per_deg * std::hypot(1.0 / file_jmax[pi], std::cos(lat_eq * kDeg) / file_imax[pi]);
    lv = {1.15 * cell, 2.3 * cell, 2.0 * cell + 1500};
    for (const Airport& a : P.apts) {
      AirportZone z;
      z.elev = a.elev_m();
      z.lat_lo = z.lon_lo = 1e9;
      z.lat_hi = z.lon_hi = -1e9;
      for (const Runway& r : a.rwys) {
        Strip s;
        s.lat = r.lat;
        s.lon = r.lon;
        s.coslat = std::cos(r.lat * kDeg);
        s.ux = std::sin(r.hdg * kDeg);
        s.uy = std::cos(r.hdg * kDeg);
        s.half_len = r.len_ft * kFtToM / 2;
        s.half_wid = r.wid_ft * kFtToM / 2;
        z.strips.push_back(s);
        const double reach = s.half_len + lv.flat + lv.blend + lv.dry;
        const double dlat = reach / m_per_deg, dlon = reach / (m_per_deg * s.coslat);
        z.lat_lo = std::min(z.lat_lo, r.lat - dlat);
        z.lat_hi = std::max(z.lat_hi, r.lat + dlat);
        z.lon_lo = std::min(z.lon_lo, r.lon - dlon);
        z.lon_hi = std::max(z.lon_hi, r.lon + dlon);
      }
      zones.push_back(z);
    }
    // The samples the land is made from where a height table is given:
    // its points and every airport as points, its lines and the shore as
    // segments at sea level.
    if (!P.heights.spots.empty()) {
      pts = P.heights.spots;
      for (const Airport& a : P.apts) pts.push_back({a.rwys.front().lat, a.rwys.front().lon, a.elev_m()});
      auto add_line = [&](const std::vector<Spot>& line, bool closed) {
        for (size_t k = 0; k + (closed ? 0 : 1) < line.size(); k++) {
          const Spot& a = line[k];
          const Spot& b = line[(k + 1) % line.size()];
          segs.push_back({a, b, std::min(a.lat, b.lat), std::max(a.lat, b.lat), a.raised, a.reach});
        }
      };
      for (const auto& line : P.heights.lines) add_line(line, false);
      auto shore = [](const std::vector<LL>& v) {
        std::vector<Spot> out;
        for (const LL& p : v) out.push_back({p.lat, p.lon, 0.0});
        return out;
      };
      add_line(shore(P.scn.coast), false);
      for (const auto& isl : P.scn.islands) add_line(shore(isl), true);
    }
    // The sea: west of the coastline, closed round well outside the region.
    if (!P.scn.coast.empty()) {
      sea = P.scn.coast;
      const LL last = sea.back(), first = sea.front();
      sea.push_back({last.lat - 1, last.lon});
      sea.push_back({last.lat - 1, first.lon - 3});
      sea.push_back({first.lat, first.lon - 3});
    }
  }

  // Distance in metres from (lat, lon) to the nearest runway of zone z.
  double zone_distance(const AirportZone& z, double lat, double lon) const
  {
    double best = 1e18;
    for (const Strip& s : z.strips) {
      const double e = (lon - s.lon) * m_per_deg * s.coslat, n = (lat - s.lat) * m_per_deg;
      const double along = std::fabs(e * s.ux + n * s.uy), across = std::fabs(e * s.uy - n * s.ux);
      best = std::min(best, std::hypot(std::max(along - s.half_len, 0.0), std::max(across - s.half_wid, 0.0)));
    }
    return best;
  }

  // The land from the height table.  The floor is a weighted mean of the
  // places, passes, lakes, drainage lines, airports and shore within 25 km,
  // each weighing ((R - d) / (R d))^2 at distance d, so that a sample rules
  // the land next to it and has no say beyond R.  Summits and crest lines
  // rise from that floor: each lifts the land near it toward its own height
  // by 1 - smoothstep(d / r) of the difference, r its reach: a rounded top
  // on slopes that steepen and then ease to the floor, so the land falls away
  // from a summit on every side and from a crest line to either side, and
  // follows the line's own heights between its points.  The highest lift
  // wins, so no land rises above the summit or crest that lifts it, and it
  // fades out within 2 km of a floor sample, which keeps its own height.  The
  // roughness added is in proportion to the relief nearby, nothing at a
  // sample, and the result is held between the lowest and the highest
  // sample within reach.
  double from_heights(double lat, double lon) const
  {
    const double coslat = std::cos(lat * kDeg);
    auto seg_near = [&](const Seg& s, double* h) {
      const double ax = (s.a.lon - lon) * coslat * m_per_deg, ay = (s.a.lat - lat) * m_per_deg;
      const double bx = (s.b.lon - lon) * coslat * m_per_deg, by = (s.b.lat - lat) * m_per_deg;
      const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
      const double t = l2 > 0 ? std::clamp(-(ax * dx + ay * dy) / l2, 0.0, 1.0) : 0.0;
      *h = s.a.h + t * (s.b.h - s.a.h);
      return std::hypot(ax + t * dx, ay + t * dy);
    };
    // Where nothing is within reach the reach grows, so that no land is
    // left without a height.
    for (const double R : {25000.0, 100000.0}) {
      double sw = 0, sh = 0, mx = -1e9, mn = 1e9, dmin = 1e18, dfloor = 1e18;
      auto add = [&](double d, double h) {
        if (d >= R) return;
        dmin = std::min(dmin, d);
        dfloor = std::min(dfloor, d);
        d = std::max(d, 30.0);
        const double q = (R - d) / (R * d), w = q * q;
        sw += w;
        sh += w * h;
        mx = std::max(mx, h);
        mn = std::min(mn, h);
      };
      const double reach = R / m_per_deg;
      for (const Spot& p : pts)
        if (!p.raised && std::fabs(p.lat - lat) <= reach)
          add(std::hypot((p.lon - lon) * coslat * m_per_deg, (p.lat - lat) * m_per_deg), p.h);
      for (const Seg& s : segs) {
        if (s.raised || lat < s.lat_lo - reach || lat > s.lat_hi + reach) continue;
        double h;
        const double d = seg_near(s, &h);
        add(d, h);
      }
      if (sw <= 0) continue;
      const double floor = sh / sw;
      double lift = 0;
      auto raise = [&](double d, double h, double r) {
        if (d >= r) return;
        dmin = std::min(dmin, d);
        mx = std::max(mx, h);
        const double f = 1 - smoothstep(d / r);
        lift = std::max(lift, (h - floor) * f);
      };
      for (const Spot& p : pts)
        if (p.raised && std::fabs(p.lat - lat) * m_per_deg <= p.reach)
          raise(std::hypot((p.lon - lon) * coslat * m_per_deg, (p.lat - lat) * m_per_deg), p.h, p.reach);
      for (const Seg& s : segs) {
        if (!s.raised || (lat - s.lat_hi) * m_per_deg > s.reach || (s.lat_lo - lat) * m_per_deg > s.reach) continue;
        double h;
        const double d = seg_near(s, &h);
        raise(d, h, s.reach);
      }
      lift *= smoothstep(dfloor / 2000);   // a floor point keeps its own height
      const double e = lon * coslat * m_per_deg / 1000, n = lat * m_per_deg / 1000;
      const double amp = std::min(0.05 * (mx - mn) + 0.1 * lift, 60.0) * smoothstep(dmin / 2500);
      return std::clamp(floor + lift + amp * fractal(e, n, 4.0, 5, 0xA5A5u), mn, mx);
    }
    return 0;
  }

  // The smooth surface through the relief points and the airports, with
  // the ruggedness and dryness there; where a height table is given, its
  // land and the dryness of the climate points.
  void base(double lat, double lon, double* h, double* rug, double* arid) const
  {
    if (!pts.empty()) {
      *h = from_heights(lat, lon);
      *rug = 0;
      const double coslat = std::cos(lat * kDeg);
      double w0 = 1e-12, as = 0.5 * w0;
      for (const Climate& c : P.scn.climate) {
        const double e = (lon - c.lon) * coslat * m_per_deg, n = (lat - c.lat) * m_per_deg;
        const double q = (e * e + n * n) / (c.r_km * c.r_km * 1e6);
        if (q > 40) continue;
        const double w = std::exp(-q);
        w0 += w;
        as += w * c.arid;
      }
      *arid = as / w0;
      return;
    }
    double w0 = 1e-12, hs = 500 * w0, rs = 0.3 * w0, as = 0.5 * w0, wa = w0;
    const double coslat = std::cos(lat * kDeg);
    for (const Relief& r : P.scn.relief) {
      const double e = (lon - r.lon) * coslat * m_per_deg, n = (lat - r.lat) * m_per_deg;
      const double q = (e * e + n * n) / (r.r_km * r.r_km * 1e6);
      if (q > 40) continue;
      const double w = std::exp(-q);
      w0 += w;
      hs += w * r.h;
      rs += w * r.rug;
      as += w * r.arid;
      wa += w;
    }
    // Airports pull the surface toward their own elevation over a few
    // kilometres, so the land around a field is about its height.
    for (const Airport& a : P.apts) {
      const Runway& r = a.rwys.front();
      const double e = (lon - r.lon) * coslat * m_per_deg, n = (lat - r.lat) * m_per_deg;
      const double q = (e * e + n * n) / (6000.0 * 6000.0);
      if (q > 40) continue;
      const double w = std::exp(-q);
      w0 += w;
      hs += w * a.elev_m();
      rs += w * 0.05;
    }
    *h = hs / w0;
    *rug = rs / w0;
    *arid = as / wa;
  }

  // Whether the point is sea (before the airports claim their land).
  bool is_sea(double lat, double lon) const
  {
    if (sea.empty() || !inside(sea, lat, lon)) return false;
    for (const auto& isl : P.scn.islands)
      if (inside(isl, lat, lon)) return false;
    return true;
  }

  // Metres from the point to the nearest shore line (coast or island).
  double shore_distance(double lat, double lon) const
  {
    double best = 1e18;
    const double coslat = std::cos(lat * kDeg);
    auto seg = [&](const LL& a, const LL& b) {
      const double ax = (a.lon - lon) * coslat * m_per_deg, ay = (a.lat - lat) * m_per_deg;
      const double bx = (b.lon - lon) * coslat * m_per_deg, by = (b.lat - lat) * m_per_deg;
      const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
      double t = l2 > 0 ? -(ax * dx + ay * dy) / l2 : 0;
      t = std::clamp(t, 0.0, 1.0);
      best = std::min(best, std::hypot(ax + t * dx, ay + t * dy));
    };
    for (size_t k = 1; k < P.scn.coast.size(); k++) seg(P.scn.coast[k - 1], P.scn.coast[k]);
    for (const auto& isl : P.scn.islands)
      for (size_t k = 0; k < isl.size(); k++) seg(isl[k], isl[(k + 1) % isl.size()]);
    return best;
  }

  // Craters of Mars: a bowl with a raised rim, placed by the hash on a
  // lattice of 20 km cells, one crater in about a third of them.
  double craters(double lat, double lon) const
  {
    const double e = lon * std::cos(lat * kDeg) * m_per_deg / 1000, n = lat * m_per_deg / 1000;
    const double cell = 20;
    const int64_t ci = (int64_t)std::floor(e / cell), cj = (int64_t)std::floor(n / cell);
    double dh = 0;
    for (int64_t a = ci - 1; a <= ci + 1; a++)
      for (int64_t b = cj - 1; b <= cj + 1; b++) {
        const uint32_t h = hash32((uint32_t)a * 2654435761U ^ hash32((uint32_t)b ^ 0x5bd1e995U));
        if (h % 3) continue;
        const double cx = (a + 0.2 + 0.6 * ((h >> 8) & 255) / 255.0) * cell;
        const double cy = (b + 0.2 + 0.6 * ((h >> 16) & 255) / 255.0) * cell;
        const double r = 1.5 + 6.0 * ((h >> 24) & 255) / 255.0;   // km
        const double d = std::hypot(e - cx, n - cy) / r;
        if (d < 1) dh += -r * 40 * (1 - d * d) + r * 15 * d * d * d * d;   // bowl rising to the rim
        else if (d < 1.6) dh += r * 15 * std::pow((1.6 - d) / 0.6, 2);       // rim falling outward
      }
    return dh;
  }

  struct Node {
    double h;
    bool sea;
    int zone;          // airport zone whose flat or dry ground holds the node, -1 none
    double rug, arid;
  };

  Node node(double lat, double lon) const
  {
    Node out;
    double h, rug, arid;
    base(lat, lon, &h, &rug, &arid);
    const double e = lon * std::cos(lat * kDeg) * m_per_deg / 1000, n = lat * m_per_deg / 1000;
    if (pts.empty()) h += P.relief_amp * rug * fractal(e, n, P.fractal_km, 7, 0xA5A5u + (uint32_t)P.index);
    if (P.craters) h += craters(lat, lon);
    out.rug = rug;
    out.arid = arid;
    out.sea = is_sea(lat, lon);
    if (!sea.empty() && !out.sea) {
      // Beaches and river mouths: the land falls to a couple of metres at
      // the shore over its first three kilometres.
      const double t = smoothstep(shore_distance(lat, lon) / 3000);
      h = 2 + (h - 2) * t;
    }
    // Levelling: each airport near enough draws the surface to its
    // elevation, the nearest last so that its flat ground is exact.
    struct Pull { double w, elev; int zone; bool dry; };
    Pull pulls[8];
    int np = 0;
    out.zone = -1;
    for (size_t k = 0; k < zones.size(); k++) {
      const AirportZone& z = zones[k];
      if (lat < z.lat_lo || lat > z.lat_hi || lon < z.lon_lo || lon > z.lon_hi) continue;
      const double d = zone_distance(z, lat, lon);
      if (d > lv.flat + lv.blend) continue;
      const double w = d <= lv.flat ? 1.0 : 1.0 - smoothstep((d - lv.flat) / lv.blend);
      if (np < 8) pulls[np++] = {w, z.elev, (int)k, d <= lv.dry};
    }
    for (int k = 1; k < np; k++)   // weakest pull first
      for (int m = k; m > 0 && pulls[m].w < pulls[m - 1].w; m--) std::swap(pulls[m], pulls[m - 1]);
    for (int k = 0; k < np; k++) {
      h += (pulls[k].elev - h) * pulls[k].w;
      if (pulls[k].dry) {
        out.sea = false;
        out.zone = pulls[k].zone;
      }
    }
    if (out.sea) h = 0;
    else h = std::clamp(h, P.h_lo, P.h_hi);
    out.h = std::floor(h + 0.5);   // whole metres, what the tile keeps
    return out;
  }

  double m_per_deg = 0;

 private:
  struct Seg { Spot a, b; double lat_lo, lat_hi; bool raised; double reach; };
  const Planet& P;
  std::vector<Spot> pts;
  std::vector<Seg> segs;
  Levels lv{};
  std::vector<AirportZone> zones;
  std::vector<LL> sea;
};

// Land use of a node by its height, slope, dryness, towns and a patchy
// noise (the same for the same place).
int land_use(const Planet& P, const Terrain& T, const Terrain::Node& nd, double slope, double lat,
             double lon, const std::vector<Urban>& towns)
{
  if (nd.sea) return LANDUSE_SEA;
  const double e = lon * std::cos(lat * kDeg) * T.m_per_deg / 1000, n = lat * T.m_per_deg / 1000;
  const double patch = 0.5 + 0.5 * fractal(e, n, 3.0, 3, 0x1234u + (uint32_t)P.index);
  if (P.index == 1) {
    if (slope > 0.3) return 25;      // rock_red
    return patch > 0.55 ? 36 : 35;   // mars_dust, mars_regolith
  }
  const double coslat = std::cos(lat * kDeg);
  for (const Urban& u : towns) {
    const double de = (lon - u.lon) * coslat * T.m_per_deg, dn = (lat - u.lat) * T.m_per_deg;
    const double edge = u.r_km * 1000 * (0.75 + 0.5 * patch);
    if (de * de + dn * dn < edge * edge && nd.h < 1200 && slope < 0.25) return LANDUSE_URBAN;
  }
  // The open ground of an airfield: the land use the tile reader gives an
  // airport's cells in a town (urban_airport), grass with the aprons and
  // taxiways between the runways, wherever the airfield lies.
  if (nd.zone >= 0) return LANDUSE_URBAN_EDGE + 4;
  if (nd.arid >= 1.5 && slope < 0.05) return 23;             // salt_flat
  if (nd.h > 3050) return 27;                                // snow
  if (slope > 0.6) return nd.h > 1500 ? 24 : nd.arid > 0.6 ? 22 : 26;   // rock_grey, desert_rock, scree
  if (nd.h > 2400) return patch > 0.5 ? 24 : 8;              // rock_grey, grass_alpine
  if (nd.h > 1500) {
    if (nd.arid > 0.8) return patch > 0.5 ? 5 : 22;          // forest_sparse, desert_rock
    return patch > 0.4 ? 0 : 5;                              // forest_conifer, forest_sparse
  }
  if (nd.arid > 0.7) {
    if (slope > 0.25) return 22;                             // desert_rock
    return patch > 0.6 ? 20 : 17;                            // sand, scrub_dry
  }
  if (nd.h < 150) return patch > 0.55 ? 13 : 7;              // crop_irrigated, grass_dry
  if (nd.h > 900) return patch > 0.5 ? 5 : 17;               // forest_sparse, scrub_dry
  return patch > 0.45 ? 17 : 7;                              // scrub_dry, grass_dry
}

// ---------------------------------------------------------------------------
// Line features cut to a tile
// ---------------------------------------------------------------------------

// Cuts the polyline to the tile's square; each piece inside becomes a chain
// of two points or more, points on the square's edges where it crosses.
std::vector<std::vector<LL>> clip_chain(const std::vector<LL>& pts, double lat0, double lon0)
{
  std::vector<std::vector<LL>> out;
  std::vector<LL> cur;
  auto flush = [&] {
    if (cur.size() >= 2) out.push_back(cur);
    cur.clear();
  };
  for (size_t k = 1; k < pts.size(); k++) {
    const LL a = pts[k - 1], b = pts[k];
    double t0 = 0, t1 = 1;
    const double d[2] = {b.lat - a.lat, b.lon - a.lon};
    const double p0[2] = {a.lat, a.lon};
    const double lo[2] = {lat0, lon0}, hi[2] = {lat0 + 1, lon0 + 1};
    bool hit = true;
    for (int ax = 0; ax < 2 && hit; ax++) {
      if (d[ax] == 0) {
        if (p0[ax] < lo[ax] || p0[ax] > hi[ax]) hit = false;
        continue;
      }
      double ta = (lo[ax] - p0[ax]) / d[ax], tb = (hi[ax] - p0[ax]) / d[ax];
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
      if (t0 > t1) hit = false;
    }
    if (!hit) {
      flush();
      continue;
    }
    auto at = [&](double t) {
      return LL{std::clamp(a.lat + t * d[0], lat0, lat0 + 1), std::clamp(a.lon + t * d[1], lon0, lon0 + 1)};
    };
    const LL s = at(t0), e = at(t1);
    if (t0 > 0) flush();   // entered from outside: a new chain
    if (cur.empty()) cur.push_back(s);
    cur.push_back(e);
    if (t1 < 1) flush();   // left the square
  }
  flush();
  return out;
}

// ---------------------------------------------------------------------------
// Tiles
// ---------------------------------------------------------------------------

std::string tile_path(const std::string& folder, int lat, int lon)
{
  char name[64];
  return_latlon_str_ENV(lat, lon, name);
  std::string n = name;
  for (char& c : n)
    if (c == '\\') c = '/';
  return folder + "/" + n;
}

void write_tile_of(const Planet& P, const Terrain& T, int lat0, int lon0, const std::string& folder,
                   const std::vector<Urban>& towns)
{
  const int pi = P.index, imax = file_imax[pi], jmax = file_jmax[pi];
  mnw.planet = pi;
  tile_edit.map_lat_file = lat0;
  tile_edit.map_lon_file = lon0;
  for (auto& t : tile_edit.texpath) snprintf(t, TILE_NAME_LEN, "%s", "Untitled");

  // Heights with a ring of nodes beyond the tile, for the slopes at its edge.
  const int W = imax + 3, H = jmax + 3;
  std::vector<Terrain::Node> g((size_t)W * H);
  auto at = [&](int i, int j) -> Terrain::Node& { return g[(size_t)(j + 1) * W + (i + 1)]; };
  for (int j = -1; j <= jmax + 1; j++)
    for (int i = -1; i <= imax + 1; i++)
      at(i, j) = T.node(lat0 + (double)j / jmax, lon0 + (double)i / imax);

  const double dy = T.m_per_deg / jmax;
  static const float unrotated[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (int j = 0; j <= jmax; j++)
    for (int i = 0; i <= imax; i++) {
      const double lat = lat0 + (double)j / jmax, lon = lon0 + (double)i / imax;
      const double dx = T.m_per_deg * std::cos(lat * kDeg) / imax;
      const double sx = (at(i + 1, j).h - at(i - 1, j).h) / (2 * dx);
      const double sy = (at(i, j + 1).h - at(i, j - 1).h) / (2 * dy);
      const Terrain::Node& nd = at(i, j);
      planelat[i][j] = (float)lat;
      planelon[i][j] = (float)lon;
      planexyz[i][j][1] = (float)nd.h;
      landuse[i][j] = land_use(P, T, nd, std::hypot(sx, sy), lat, lon, towns);
      memcpy(planest[i][j], unrotated, sizeof unrotated);
      tex_polys[i][j] = i_in[i][j] = j_in[i][j] = ter_body_id[i][j] = 0;
    }

  tile_obj_max = -1;
  for (const Obj& o : P.scn.objects)
    if (o.lat >= lat0 && o.lat < lat0 + 1 && o.lon >= lon0 && o.lon < lon0 + 1) {
      tile_obj_struct& t = tile_obj[++tile_obj_max];
      memset(&t, 0, sizeof t);
      t.type = o.type;
      t.lat = (float)o.lat;
      t.lon = (float)o.lon;
      t.value = (float)o.value;
    }

  for (int& m : tile_line_max) m = -1;
  for (const Chain& c : P.scn.chains)
    for (const auto& piece : clip_chain(c.pts, lat0, lon0)) {
      // Points that fall on one position code are one point; a point whose
      // code would read as the group's end mark moves one step north.
      std::vector<LL> kept;
      int last_code = -1;
      for (LL p : piece) {
        int code = lat_lon_to_code((float)p.lat, (float)p.lon, (float)lat0, (float)lon0);
        if (code == 99) {
          p.lat += 1.0 / 9999;
          code = lat_lon_to_code((float)p.lat, (float)p.lon, (float)lat0, (float)lon0);
        }
        if (code == last_code) continue;
        last_code = code;
        kept.push_back(p);
      }
      if (kept.size() < 2) continue;
      const int g2 = c.group;
      for (size_t k = 0; k < kept.size(); k++) {
        if (tile_line_max[g2] + 1 >= tile_line_cap[g2]) die("too many line nodes in one tile");
        tile_line[g2][++tile_line_max[g2]] = {(float)kept[k].lat, (float)kept[k].lon,
                                             k + 1 == kept.size() ? -999.0f : 1.0f};
      }
    }

  const std::string path = tile_path(folder, lat0, lon0);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  char p[KL_STR];
  snprintf(p, sizeof p, "%s", path.c_str());
  if (!write_tile(p)) die("cannot write " + path);
}

// The region the simulator loads around the start airport: its corner is
// the airport's first runway (as the file orders them) less the planet's
// reference offsets, to the nearest whole degree.
void place_region(Planet& P)
{
  const Airport* start = nullptr;
  for (const Airport& a : P.apts)
    if (a.id == P.start_id) start = &a;
  if (!start) die(std::string("no start airport ") + P.start_id);
  const Runway* first = &start->rwys.front();
  for (const Runway& r : start->rwys)
    if (!is_taxiway(r) && r.len_ft + r.wid_ft > first->len_ft + first->wid_ft) first = &r;
  P.lat_sou = intround((float)first->lat - lat_secs_os[P.index]);
  P.lon_wes = intround((float)first->lon - lon_secs_os[P.index]);
  // Every runway end of every airport must lie on the region's tiles.
  const double lat1 = P.lat_sou + lat_secs[P.index], lon1 = P.lon_wes + lon_secs[P.index];
  const double m_per_deg = P.radius * kDeg;
  for (const Airport& a : P.apts)
    for (const Runway& r : a.rwys)
      for (int s = -1; s <= 1; s += 2) {
        const double half = r.len_ft * kFtToM / 2;
        const double lat = r.lat + s * half * std::cos(r.hdg * kDeg) / m_per_deg;
        const double lon = r.lon + s * half * std::sin(r.hdg * kDeg) / (m_per_deg * std::cos(r.lat * kDeg));
        if (lat < P.lat_sou || lat > lat1 || lon < P.lon_wes || lon > lon1)
          die("airport " + a.id + " lies outside the region of " + P.start_id);
      }
}

void make_planet(Planet& P, const std::string& src, const std::string& out)
{
  const std::string stem = src + "/" + (P.index == 0 ? "earth" : "mars");
  P.apts = read_airports(stem + "_airports.txt");
  P.aids = read_aids(stem + "_navaids.txt");
  P.fixes = read_fixes(stem + "_fixes.txt");
  P.scn = read_scenery(stem + "_scenery.txt");
  if (P.index == 0) P.heights = read_heights(stem + "_terrain.txt");
  place_region(P);

  const std::string folder = out + "/" + P.folder;
  std::filesystem::create_directories(folder);
  write_apt(folder + "/apt.dat", P.apts, P.radius);
  write_nav(folder + "/nav.dat", P.aids);
  write_fix(folder + "/fix.dat", P.fixes);

  // Towns: the table's, and one round each larger airport off the desert
  // (a towered field whose longest runway is 5000 ft or more).
  std::vector<Urban> towns = P.scn.urban;
  if (P.index == 0) {
    Terrain probe(P);
    for (const Airport& a : P.apts) {
      double longest = 0;
      for (const Runway& r : a.rwys) longest = std::max(longest, r.len_ft);
      double h, rug, arid;
      probe.base(a.rwys.front().lat, a.rwys.front().lon, &h, &rug, &arid);
      if (a.tower && longest >= 5000 && arid < 0.8)
        towns.push_back({a.rwys.front().lat, a.rwys.front().lon, 2 + longest / 3000});
    }
  }

  Terrain T(P);
  for (int k = 0; k < lat_secs[P.index]; k++)
    for (int l = 0; l < lon_secs[P.index]; l++) write_tile_of(P, T, P.lat_sou + k, P.lon_wes + l, folder, towns);
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 3) {
    fprintf(stderr, "usage: gen_world SOURCE_DIR RESOURCES_DIR\n");
    return 2;
  }
  KL_init_constants();
  const std::string src = argv[1], out = argv[2];

  Planet earth;
  earth.index = 0;
  earth.folder = "Earth nav data";
  earth.start_id = "KSBD";
  earth.radius = con.planet_rad[0];
  earth.h_lo = -70;          // the floor of the Coachella Valley
  earth.h_hi = 3600;         // above the highest summit of the region
  make_planet(earth, src, out);

  Planet mars;
  mars.index = 1;
  mars.folder = "Mars nav data";
  mars.start_id = "MAR1";
  mars.radius = con.planet_rad[1];
  mars.h_lo = -3000;
  mars.h_hi = 6000;
  mars.relief_amp = 900;
  mars.fractal_km = 25;
  mars.craters = true;
  make_planet(mars, src, out);
  return 0;
}
