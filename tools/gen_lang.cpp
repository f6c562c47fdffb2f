// gen_lang.cpp -- the menu files and text files of the five programs in the
// six languages, and the Korean glyph sheet their Korean files refer to.
//
// Usage: gen_lang SOURCE_DIR RESOURCES_DIR HANGUL_TTF [USED_LIST]
//
// USED_LIST, written by scan_texts from the code, names every text entry a
// program's code uses ("Program N file:line" a line); a program whose text
// source lacks one of them in any language is refused, so no screen, alert
// or help text of a fresh build shows an empty caption.
//
// Sources, one pair per program (SOURCE_DIR/Program.menus, .texts), UTF-8,
// '#' lines and blank lines ignored, columns in the order
// English, French, German, Italian, Spanish, Korean, separated by " | " (a
// single column serves every language):
//   menus:  "menu PARENT | titles..." opens the next menu (PARENT 0 for the
//           bar, else parent menu x 100 + item); "CODE | texts..." adds an
//           item ("A-B | texts..." one item per code, '#' counting 1, 2,
//           ...); "-" adds a divider.
//   texts:  "N | texts..." sets entry N; "A-B | texts..." sets entries A to
//           B, '#' in a text standing for 1, 2, ... along the range.
// The bitmap fonts hold 7-bit characters only, so the Latin languages are
// written with their accents taken off (German umlauts as ae, oe, ue).
// Korean is written as glyph numbers separated by blanks; glyph 0 is the
// blank and the others are the distinct characters of all Korean texts in
// code order, drawn into "menus:korean:menu_text" (13 x 13 cells, 40 a row;
// the 40th cell of each row runs past the sheet and is left unused).
#include "gen_common.h"

#include <array>
#include <map>
#include <set>

using namespace gen;

namespace {

const char* const kLang[6] = {"english", "french", "german", "italian", "spanish", "korean"};
const char* const kPrograms[5] = {"Aerovant", "Airwright", "Terrasmith", "Wingshaper", "Wxdesk"};
const int KOREAN = 5;

struct Item { int code; std::string text[6]; };
struct Menu { int parent; std::string title[6]; std::vector<Item> items; };
struct Program {
  std::vector<Menu> menus;
  std::map<int, std::array<std::string, 6>> texts;
};

std::string trim(const std::string& s)
{
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Columns are separated by " | " (a bar with a blank on each side), so a
// text may hold a bare '|' (the option lists of the selectors use it).
std::vector<std::string> split_bar(const std::string& s)
{
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t bar = s.find(" | ", start);
    out.push_back(trim(s.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
    if (bar == std::string::npos) break;
    start = bar + 3;
  }
  return out;
}

std::vector<std::string> lines_of(const std::string& text)
{
  std::vector<std::string> out;
  std::string cur;
  for (size_t i = 0; i < text.size(); i++) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      out.push_back(cur);
      cur.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') i++;
    } else cur += c;
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

bool fail(const std::string& where, const std::string& what)
{
  fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
  return false;
}

// Six texts from the columns after the first; one column serves all.
bool six(const std::vector<std::string>& cols, std::string* out, const std::string& where)
{
  if (cols.size() == 2) { for (int l = 0; l < 6; l++) out[l] = cols[1]; return true; }
  if (cols.size() != 7) return fail(where, "wants 1 or 6 texts, has " + std::to_string(cols.size() - 1));
  for (int l = 0; l < 6; l++) out[l] = cols[l + 1];
  return true;
}

// Calls `take(line, where)` for each line of the source file at `path`,
// trimmed, but empty lines and comments ('#'); `where` is "path:N".  Stops
// at the first that fails.
template <class Take>
bool each_source_line(const std::string& path, Take take)
{
  std::string src;
  if (!read_file(path, src)) return false;
  int n = 0;
  for (const std::string& raw : lines_of(src)) {
    n++;
    std::string line = trim(raw), where = path + ":" + std::to_string(n);
    if (line.empty() || line[0] == '#') continue;
    if (!take(line, where)) return false;
  }
  return true;
}

// "CODE" or "A-B": the first and last code of the range.
bool code_range(const std::string& col, int* a, int* b)
{
  char dash = 0;
  int got = sscanf(col.c_str(), "%d%c%d", a, &dash, b);
  if (got == 1) *b = *a;
  return got == 1 || (got == 3 && dash == '-');
}

// Text t for code k of the range a..b: its '#' counts the range 1, 2, ...
std::string numbered(std::string t, int k, int a, int b)
{
  size_t h = t.find('#');
  if (h != std::string::npos && a != b) t.replace(h, 1, std::to_string(k - a + 1));
  return t;
}

bool read_menus(const std::string& path, Program& p)
{
  bool ok = each_source_line(path, [&p](const std::string& line, const std::string& where) {
    if (line == "-") {
      if (p.menus.empty()) return fail(where, "divider before any menu");
      Item it{0, {}};
      for (auto& t : it.text) t = "-";
      p.menus.back().items.push_back(it);
      return true;
    }
    std::vector<std::string> cols = split_bar(line);
    if (cols[0].rfind("menu ", 0) == 0) {
      Menu m;
      m.parent = atoi(cols[0].c_str() + 5);
      if (!six(cols, m.title, where)) return false;
      p.menus.push_back(m);
      return true;
    }
    if (p.menus.empty()) return fail(where, "item before any menu");
    // "CODE" or "A-B" (one item per code, '#' counting 1, 2, ...).
    int a = 0, b = 0;
    if (!code_range(cols[0], &a, &b) || b < a) return fail(where, "bad item code " + cols[0]);
    std::string t[6];
    if (!six(cols, t, where)) return false;
    for (int code = a; code <= b; code++) {
      Item it;
      it.code = code;
      for (int l = 0; l < 6; l++) it.text[l] = numbered(t[l], code, a, b);
      if (p.menus.back().items.size() >= 100) return fail(where, "more than 100 items in a menu");
      p.menus.back().items.push_back(it);
    }
    return true;
  });
  if (!ok) return false;
  if (p.menus.size() > 420) return fail(path, "more than 420 menus");
  return true;
}

bool read_texts(const std::string& path, Program& p)
{
  return each_source_line(path, [&p](const std::string& line, const std::string& where) {
    std::vector<std::string> cols = split_bar(line);
    int a = 0, b = 0;
    if (!code_range(cols[0], &a, &b)) return fail(where, "bad entry number " + cols[0]);
    if (a < 0 || b > 699 || b < a) return fail(where, "entry out of 0..699");
    std::string t[6];
    if (!six(cols, t, where)) return false;
    for (int k = a; k <= b; k++) {
      if (p.texts.count(k)) return fail(where, "entry " + std::to_string(k) + " given twice");
      std::array<std::string, 6> v;
      for (int l = 0; l < 6; l++) v[l] = numbered(t[l], k, a, b);
      p.texts[k] = v;
    }
    return true;
  });
}

// Latin text for the 7-bit fonts: accents off, umlauts and sharp s spelt out.
bool to_ascii(const std::string& s, std::string& out, const std::string& where)
{
  static const std::map<uint32_t, const char*> table = {
    {0xE0, "a"}, {0xE1, "a"}, {0xE2, "a"}, {0xE4, "ae"}, {0xE7, "c"}, {0xE8, "e"}, {0xE9, "e"}, {0xEA, "e"},
    {0xEB, "e"}, {0xEC, "i"}, {0xED, "i"}, {0xEE, "i"}, {0xEF, "i"}, {0xF1, "n"}, {0xF2, "o"}, {0xF3, "o"},
    {0xF4, "o"}, {0xF6, "oe"}, {0xF9, "u"}, {0xFA, "u"}, {0xFB, "u"}, {0xFC, "ue"}, {0xDF, "ss"},
    {0xC0, "A"}, {0xC1, "A"}, {0xC2, "A"}, {0xC4, "Ae"}, {0xC7, "C"}, {0xC8, "E"}, {0xC9, "E"}, {0xCA, "E"},
    {0xCD, "I"}, {0xCE, "I"}, {0xD1, "N"}, {0xD3, "O"}, {0xD4, "O"}, {0xD6, "Oe"}, {0xDA, "U"}, {0xDC, "Ue"},
    {0x153, "oe"}, {0x2019, "'"}, {0xAB, "\""}, {0xBB, "\""}, {0xA1, ""}, {0xBF, ""}, {0xB0, " deg"},
  };
  out.clear();
  for (uint32_t cp : utf8_decode(s)) {
    if (cp < 128) { out += (char)cp; continue; }
    auto it = table.find(cp);
    if (it == table.end()) return fail(where, "no 7-bit form for a character in \"" + s + "\"");
    out += it->second;
  }
  return true;
}

struct Korean {
  std::vector<uint32_t> glyphs{' '};      // glyph number -> code point
  std::map<uint32_t, int> number;
  void collect(const std::string& s)
  {
    for (uint32_t cp : utf8_decode(s))
      if (cp != ' ') number[cp] = 0;
  }
  bool finish()
  {
    // The sheet is 512 texels wide, so the 40th cell of a row (from texel
    // 507) would run past its edge: those numbers stay unused.
    for (auto& [cp, n] : number) {
      if (glyphs.size() % 40 == 39) glyphs.push_back(0);
      n = (int)glyphs.size();
      glyphs.push_back(cp);
    }
    number[' '] = 0;
    if (glyphs.size() > 1000) return fail("korean", "more than 1000 glyphs (numbers have 3 digits)");
    return true;
  }
  std::string encode(const std::string& s) const
  {
    if (s == "-" || s == "=") return s;   // dividers and markers stay as they are
    std::string out;
    for (uint32_t cp : utf8_decode(s)) {
      if (!out.empty()) out += ' ';
      out += std::to_string(number.at(cp));
    }
    return out;
  }
  size_t count(const std::string& s) const { return utf8_decode(s).size(); }
};

bool write_program(const std::string& res, const char* name, const Program& p, const Korean& ko)
{
  for (int l = 0; l < 6; l++) {
    std::string where = std::string(name) + " (" + kLang[l] + ")";
    auto conv = [&](const std::string& s, std::string& out) {
      if (l == KOREAN) { out = ko.encode(s); return true; }
      return to_ascii(s, out, where);
    };
    // Menu file.
    std::string m = "I\n1 version\n" + std::string(name) + " menus: parent code and title, then code and text of each item.\n";
    for (const Menu& menu : p.menus) {
      std::string t;
      if (!conv(menu.title[l], t)) return false;
      size_t len = l == KOREAN ? ko.count(menu.title[l]) : t.size();
      if (t.empty() || len >= 40) return fail(where, "menu title empty or 40 characters or more: " + menu.title[0]);
      m += std::to_string(menu.parent) + " " + t + "\n";
      for (const Item& it : menu.items) {
        std::string x;
        if (!conv(it.text[l], x)) return false;
        size_t bytes = l == KOREAN && x != "-" ? 2 * ko.count(it.text[l]) : x.size();
        if (bytes >= 40) return fail(where, "item text too long: " + it.text[l]);
        m += std::to_string(it.code) + " " + x + "\n";
      }
      m += "\n";
    }
    m += "\n";
    // Text file.
    std::string t = "I\n1 version\n";
    for (const auto& [n, v] : p.texts) {
      if (v[l].empty()) continue;
      std::string x;
      if (!conv(v[l], x)) return false;
      if (x.size() > 498) return fail(where, "text " + std::to_string(n) + " longer than a line holds");
      t += std::to_string(n) + " " + x + "\n";
    }
    t += "-1\n";
    std::string md = res + "/menus/" + kLang[l] + "/", td = res + "/text/" + kLang[l] + "/";
    if (!make_folders(md) || !make_folders(td)) return false;
    if (!write_file(md + name + ".txt", m) || !write_file(td + name + ".txt", t)) return false;
  }
  return true;
}

// The Korean glyph sheet: glyph n at column n % 40, row n / 40 of 13 x 13
// cells from the sheet's bottom-left corner; the last column and the top
// row of each cell stay blank.
bool korean_sheet(const std::string& path, const Korean& ko, const char* ttf)
{
  Font f;
  if (!f.open(ttf, 12)) return false;
  Image im(512, 512, KEY);
  Glyph g;
  for (size_t n = 1; n < ko.glyphs.size(); n++) {
    if (!ko.glyphs[n]) continue;   // an unused number
    if (!f.has(ko.glyphs[n])) return fail("korean", "the Hangul font lacks a character");
    if (!f.render(ko.glyphs[n], true, g)) continue;
    int cx = (int)(n % 40) * 13, cy = (int)(n / 40) * 13;
    int pen = cx + (12 - g.w) / 2 - g.left;
    bool hangul = ko.glyphs[n] >= 0x1100;
    int base = hangul ? cy + (12 - g.h) / 2 + (g.h - g.top) : cy + 2;   // Hangul centred, Latin on a baseline
    draw_glyph(im, g, pen, base, {255, 255, 255}, cx, cy, cx + 12, cy + 12, false);
  }
  return write_bmp(path, im);
}

// Every entry the code uses, present in every language of its program.
bool check_used(const std::string& list, const Program* progs)
{
  std::string src;
  if (!read_file(list, src)) return false;
  bool ok = true;
  for (const std::string& line : lines_of(src)) {
    char prog[64] = {0}, where[400] = {0};
    int n = -1;
    if (sscanf(line.c_str(), "%63s %d %399s", prog, &n, where) != 3) return fail(list, "bad line: " + line);
    int p = 0;
    while (p < 5 && strcmp(kPrograms[p], prog)) p++;
    if (p == 5) return fail(list, "no program " + std::string(prog));
    auto it = progs[p].texts.find(n);
    for (int l = 0; l < 6; l++)
      if (it == progs[p].texts.end() || it->second[l].empty()) {
        ok = fail(std::string(prog) + ".texts", "entry " + std::to_string(n) + ", used at " + where + ", has no " +
                                                  kLang[l] + " text");
        break;
      }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 4 && argc != 5) {
    fprintf(stderr, "usage: gen_lang SOURCE_DIR RESOURCES_DIR HANGUL_TTF [USED_LIST]\n");
    return 2;
  }
  std::string src = argv[1], res = argv[2];
  Program progs[5];
  Korean ko;
  for (int i = 0; i < 5; i++) {
    if (!read_menus(src + "/" + kPrograms[i] + ".menus", progs[i])) return 1;
    if (!read_texts(src + "/" + kPrograms[i] + ".texts", progs[i])) return 1;
    for (const Menu& m : progs[i].menus) {
      ko.collect(m.title[KOREAN]);
      for (const Item& it : m.items) ko.collect(it.text[KOREAN]);
    }
    for (const auto& [n, v] : progs[i].texts) ko.collect(v[KOREAN]);
  }
  if (argc == 5 && !check_used(argv[4], progs)) return 1;
  if (!ko.finish()) return 1;
  for (int i = 0; i < 5; i++)
    if (!write_program(res, kPrograms[i], progs[i], ko)) return 1;
  if (!make_folders(res + "/menus/korean")) return 1;
  return korean_sheet(res + "/menus/korean/menu_text.BMP", ko, argv[3]) ? 0 : 1;
}
