// SCN_CUS-SPEC.cpp -- custom and auto-generated scenery objects, and the
// texture spec files of the land uses.
#include "SCN_CUS-SPEC.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GENWRLD_obj.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "Kl_MNW.h"
#include "platform.h"

// Turns the texture spec file of one land use into one row of spe. grab_tex_specs empties the row,
// has read_lines split the whole file into words, and then lets each keyword pull its fields from
// its own line through that line's cursor. Random displacement is drawn during this load, so
// objects, trees, lights, parked cars and road points keep their places until the row is read
// again. A malformed record ends the program through spec_fatal, while a file that cannot be
// opened leaves the row empty.
specstruct spe;


// ---------------------------------------------------------------------------
// Texture spec files
// ---------------------------------------------------------------------------

namespace {

enum { OBJ_NAME_MAX = 100 };   // characters of an object name

const char* const kRatio = "Ratio must be 0 to 1!";
const char* const kFull = "The table of this kind is full; a land use holds at most 150 of it (10 forests).";

// Callers carry on as if their check had held, with no error value to test, so this must never
// come back to them.
[[noreturn]] void spec_fatal(const char* l1, const char* l2, const char* l3, const char* path)
{
  MACIBM_alert(0, l1, l2, l3, path, 16);
  exit(1);   // a fatal alert does not return
}

// -1 .. 1, drawn once at load time from the C library's 15-bit generator.
float rand_unit() { return (float)rand15() * 2.0f / 32767.0f - 1.0f; }

// The cursor at is the next unread word; whoever takes a word moves it on, and the record loop
// stops once it reaches the end of the line.
struct spec_line {
  std::vector<std::string> words;
  size_t at = 0;
  int number = 0;   // line of the file, 1 the byte-order letter
};

// The lines after the two header lines, split at blanks and tabs.
std::vector<spec_line> read_lines()
{
  xifstream& s = inf[inf_slot()];
  std::vector<spec_line> lines;
  spec_line cur;
  cur.number = 3;
  std::string word, raw;
  auto end_word = [&] {
    if (!word.empty()) cur.words.push_back(word);
    word.clear();
  };
  auto end_line = [&] {
    end_word();
    lines.push_back(cur);
    cur = spec_line{};
    // With the two header lines already gone, the first line here is 3; after one line is stored
    // the next gets 1 + 3 = 4.
    cur.number = (int)lines.size() + 3;
  };
  for (;;) {
    const int c = s.get();
    if (c < 0) break;
    if (c == '\r') {
      // Swallows the second half of a CR LF pair; otherwise each such ending would count as two
      // lines and the line numbers in the alerts would run ahead.
      if (s.peek() == '\n') s.get();
      end_line();
    } else if (c == '\n') {
      end_line();
    } else if (c == ' ' || c == '\t') {
      end_word();
    } else {
      word += (char)c;
    }
  }
  // Stores a last line that has no line ending; after a final line ending it adds an empty line,
  // which yields no record.
  end_line();
  return lines;
}

std::string lower(const std::string& w)
{
  std::string l = w;
  // tolower is undefined for negative values other than EOF, and a plain char above 127 may be
  // negative, hence the cast.
  for (char& c : l) c = (char)tolower((unsigned char)c);
  return l;
}

std::string line_text(const spec_line& l) { return "Line " + std::to_string(l.number) + " of the file."; }

float number_field(spec_line& l, const char* path)
{
  // Fields are sought on the record's own line only, so a record cannot run on to the next one.
  if (l.at >= l.words.size())
    spec_fatal("Missing number in custom texture spec file!", "A record ends before its last field.",
               line_text(l).c_str(), path);
  const std::string& w = l.words[l.at++];
  char* end = nullptr;
  const float v = strtof(w.c_str(), &end);
  // The whole word must be used up: "0.5" passes, while "0.5x" stops at the x and is refused.
  if (end == w.c_str() || *end != 0)
    spec_fatal("Bad number in custom texture spec file!", w.c_str(), line_text(l).c_str(), path);
  return v;
}

// Both comparisons fail for a NaN, which strtof accepts as a word, so it is refused like any value
// out of range.
bool ratio_ok(float v) { return v >= 0.0f && v <= 1.0f; }

// x, z, disp and chance of a record, each checked to lie in 0..1.
void common_fields(spec_line& l, const char* path, float* x, float* z, float* disp, float* chance)
{
  *x = number_field(l, path);
  *z = number_field(l, path);
  *disp = number_field(l, path);
  *chance = number_field(l, path);
  if (!ratio_ok(*x) || !ratio_ok(*z))
    spec_fatal("Out of range x/z ratio in custom texture spec file!", kRatio, "", path);
  if (!ratio_ok(*disp))
    spec_fatal("Out of range ran disp  in custom texture spec file!", kRatio, "", path);
  if (!ratio_ok(*chance))
    spec_fatal("Out of range ran chanc in custom texture spec file!", kRatio, "", path);
}

// The rest of the line as an object name: one plain name inside the
// auto-generated objects folder, registered as a definition.
int object_field(spec_line& l, const char* path)
{
  std::string name;
  // Words are joined by single blanks, so a run of blanks or tabs inside a name becomes one blank.
  // The cursor must stay put during the loop, as it marks the first word.
  for (size_t k = l.at; k < l.words.size(); k++) name += (k > l.at ? " " : "") + l.words[k];
  // Using up the line is what ends the caller's loop over it, which is why the "obj" and "ran"
  // branches need no break.
  l.at = l.words.size();
  const bool bad = name.empty() || name.size() > OBJ_NAME_MAX || name.find("..") != std::string::npos ||
                   name.find_first_of("/\\:") != std::string::npos;
  if (bad)
    spec_fatal("Refused object name in custom texture spec file!",
               "An object is one plain name of the AutoGen objects folder.", line_text(l).c_str(), path);
  const std::string file = std::string(aut_obj_path) + name + ".obj";
  return build_obs(0, 0, 0, 0, file.c_str(), 8, 0, 1);
}

// Must run before the entry at count is written: with a cap of 150 the last usable index is 149.
void check_room(int count, int cap, const char* what, const char* path)
{
  if (count >= cap) spec_fatal(what, kFull, "", path);
}

// Appends a point that leads to the next one, or, for a "ret", back to the start of its road.
// Roads share one array: points 0, 1, 2 closed by a "ret" hold links 1, 2, 0. If 3, 4, 5 follow,
// the search from 5 passes 4 and 3, stops at 2 because its link is 0 and not 3, and so links 5 to
// 3. A "ret" with no "roa" before it links to itself.
void add_road_point(int k, int closes, float x, float z, float disp, const char* path)
{
  int& n = spe.roa_max[k];
  check_room(n, SPEC_ITEMS, "Too many texture spec roads!", path);
  // The ratio was checked before this shift, so the stored value can leave 0..1: x 0.9 with disp
  // 0.2 lands between 0.7 and 1.1.
  spe.roa_rat_x[k][n] = x + disp * rand_unit();
  spe.roa_rat_z[k][n] = z + disp * rand_unit();
  spe.roa_sp1[k][n] = n + 1;
  if (closes) {
    // Back to the first point of this road: the one after the nearest
    // earlier point that does not lead on to its neighbour.
    int first = 0;
    for (int m = n - 1; m >= 0; m--)
      if (spe.roa_sp1[k][m] != m + 1) {
        first = m + 1;
        break;
      }
    spe.roa_sp1[k][n] = first;
  }
  // Every road point also starts one moving car on its own segment, under the same index, at a
  // ratio between 0.1 and 0.9.
  spe.act_road[k][n] = n;
  spe.act_ratio[k][n] = 0.1f + (float)rand15() * 0.8f / 32767.0f;
  spe.act_rat_x[k][n] = spe.roa_rat_x[k][n];
  spe.act_rat_z[k][n] = spe.roa_rat_z[k][n];
  spe.act_psi[k][n] = 0;
  n++;
}

}  // namespace

void grab_tex_specs(char* path, int index)
{
  if (index >= LAND_TEXES || index < 0) spec_fatal("Too large a tex_index!", "", "", path);
  const int k = index;
  // Clearing the counts before the open makes a missing file leave an empty row; old entries may
  // stay in the arrays but lie beyond the counts.
  spe.obj_max[k] = spe.tre_max[k] = spe.for_max[k] = 0;
  spe.lit_max[k] = spe.car_max[k] = spe.roa_max[k] = 0;

  // A copy for the alerts, cut to KL_STR if longer, so that set_dir_chars below changes this one
  // and not the caller's path.
  char shown[KL_STR];
  snprintf(shown, sizeof shown, "%s", path);
  inf_use = 0;
  if (!inf_open(path, 0, 1, 1)) {
    inf_close();
    // A texture without a spec file is usual and has no objects; one whose
    // file is there but no spec file is named.
    if ((inf_is_there(path) || plat_is_folder(plat_resolve_case(plat_native_path(path)))) && xer) {
      fprintf(xer,
              "The texture spec file \"%s\" is damaged (it is empty, unreadable or no texture spec file): it is "
              "not read, and its texture gets no objects, trees, lights, cars or roads.\n",
              plat_resolve_case(plat_native_path(path)).c_str());
      fflush(xer);
    }
    return;
  }
  std::vector<spec_line> lines = read_lines();
  inf_close();
  set_dir_chars(shown);

  int last_road_line = 0;   // line of a "roa" not yet closed by a "ret"
  bool done = false;
  for (spec_line& l : lines) {
    // A word that is no keyword is passed over and the next one tried, so a record may start after
    // other words on its line.
    while (!done && l.at < l.words.size()) {
      const std::string key = lower(l.words[l.at++]);
      float x, z, disp, chance;
      // The rest of a remark must be dropped, or a word in it such as "car" would be taken as a
      // keyword.
      if (key == "com") {
        break;
      } else if (key == "end") {
        done = true;
      } else if (key == "obj") {
        common_fields(l, shown, &x, &z, &disp, &chance);
        const float psi = number_field(l, shown);
        check_room(spe.obj_max[k], SPEC_ITEMS, "Too many texture spec objects!", shown);
        const int n = spe.obj_max[k];
        spe.obj_rat_x[k][n] = x + disp * rand_unit();
        spe.obj_rat_z[k][n] = z + disp * rand_unit();
        spe.obj_chance[k][n] = chance;
        spe.obj_psi[k][n] = psi;
        // Both choices start as the same object, so an entry without a "ran" line gives that
        // object whichever is picked.
        spe.obj_index1[k][n] = spe.obj_index2[k][n] = object_field(l, shown);
        spe.obj_max[k]++;
      } else if (key == "ran") {
        if (spe.obj_max[k] == 0)
          spec_fatal("A \"ran\" line comes before any \"obj\" line in custom texture spec file!",
                     "A random alternative needs an object entry before it.", line_text(l).c_str(),
                     shown);
        // Applies to the latest "obj" even when other records stand between them; a second "ran"
        // replaces the first one's object.
        spe.obj_index2[k][spe.obj_max[k] - 1] = object_field(l, shown);
      } else if (key == "tre") {
        common_fields(l, shown, &x, &z, &disp, &chance);
        // The fraction is cut off, so 2.7 gives type 2.
        const int typ = (int)number_field(l, shown);
        check_room(spe.tre_max[k], SPEC_ITEMS, "Too many texture spec trees!", shown);
        const int n = spe.tre_max[k]++;
        spe.tre_rat_x[k][n] = x + disp * rand_unit();
        spe.tre_rat_z[k][n] = z + disp * rand_unit();
        spe.tre_chance[k][n] = chance;
        spe.tre_typ[k][n] = typ;
        break;
      } else if (key == "for") {
        common_fields(l, shown, &x, &z, &disp, &chance);
        const int typ = (int)number_field(l, shown);
        check_room(spe.for_max[k], SPEC_FORESTS, "Too many texture spec trees!", shown);
        const int n = spe.for_max[k]++;
        // Unlike the other kinds, a forest keeps its centre unshifted and stores disp, because its
        // shift is drawn anew for each cell.
        spe.for_rat_x[k][n] = x;
        spe.for_rat_z[k][n] = z;
        spe.for_offset[k][n] = disp;
        spe.for_chance[k][n] = chance;
        spe.for_typ[k][n] = typ;
        break;
      } else if (key == "lit") {
        common_fields(l, shown, &x, &z, &disp, &chance);
        const float y = number_field(l, shown);
        // Separate declarators are evaluated from left to right, so the fields are taken in file
        // order; as arguments of one call their order would not be fixed.
        const float r = number_field(l, shown), g = number_field(l, shown), b = number_field(l, shown);
        check_room(spe.lit_max[k], SPEC_ITEMS, "Too many texture spec lights!", shown);
        const int n = spe.lit_max[k]++;
        spe.lit_rat_x[k][n] = x + disp * rand_unit();
        spe.lit_rat_z[k][n] = z + disp * rand_unit();
        spe.lit_chance[k][n] = chance;
        spe.lit_y[k][n] = y;
        // Colours are written in tenths: 10 in the file is stored as 1.0. No range is imposed on
        // them here.
        spe.lit_r[k][n] = r * 0.1f;
        spe.lit_g[k][n] = g * 0.1f;
        spe.lit_b[k][n] = b * 0.1f;
        break;
      } else if (key == "car") {
        common_fields(l, shown, &x, &z, &disp, &chance);
        const float psi = number_field(l, shown);
        check_room(spe.car_max[k], SPEC_ITEMS, "Too many texture spec cars!", shown);
        const int n = spe.car_max[k]++;
        spe.car_rat_x[k][n] = x + disp * rand_unit();
        spe.car_rat_z[k][n] = z + disp * rand_unit();
        spe.car_chance[k][n] = chance;
        spe.car_psi[k][n] = psi;
        break;
      } else if (key == "roa" || key == "ret") {
        // A road point must carry a valid chance like the other records, although none is stored
        // for it.
        common_fields(l, shown, &x, &z, &disp, &chance);
        const int closes = key == "ret";
        add_road_point(k, closes, x, z, disp, shown);
        last_road_line = closes ? 0 : l.number;
        break;
      }
    }
    // Lines after "end" are not looked at, but the check for an open road below still runs.
    if (done) break;
  }
  // A road left open would send its last car to a point past the road.
  if (last_road_line) {
    const std::string where = "Line " + std::to_string(last_road_line) + " of the file.";
    spec_fatal("A road in custom texture spec file is not closed!",
               "The last \"roa\" point of a road needs a \"ret\" point after it.", where.c_str(),
               shown);
  }
}
