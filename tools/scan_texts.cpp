// scan_texts.cpp -- the language-table entries the programs' code names,
// found by reading the code, for the language generator to check every
// language file against.
//
// Usage: scan_texts CODE_ROOT OUT_LIST
//
// A text index is found where the code writes it:
//   mnw.text[N], mnw.text[C ? N : M]   an entry read in place;
//   pln_text(N)                        the aircraft editor's reader;
//   txt(N)                             an index kept in a table or passed on;
//   txt_span(A, B)                     entries A to B, an index counted from A.
// Which programs a source file's texts belong to follows from its folder
// (table below); the framework's widgets, alerts and dialogs serve all five.
// A comment "// Texts of: Program ..." gives the lines after it, up to the
// next blank line, to those programs alone (one program's table in a
// shared file).
// OUT_LIST gets one line per program and index, "Program N file:line" with
// the first place that names it, sorted by program and index.
#include "gen_common.h"

#include <algorithm>
#include <filesystem>
#include <map>

using namespace gen;
namespace fs = std::filesystem;

namespace {

const char* const kPrograms[5] = {"Aerovant", "Airwright", "Terrasmith", "Wingshaper", "Wxdesk"};
enum : unsigned { AV = 1, AW = 2, TS = 4, WS = 8, WX = 16, EDITORS = AW | TS | WS, ALL = 31 };

// Source folders (or files) and the programs their texts belong to; the
// longest matching prefix wins.
struct Owner { const char* prefix; unsigned programs; };
const Owner kOwners[] = {
  {"simulator/", AV},
  {"aircraft_editor/", AW},
  {"scenery_editor/", TS},
  {"airfoil_editor/", WS},
  {"briefing/", WX},
  {"KLutils/app/", ALL},                  // widgets, alerts, dialogs, screens of every program
  {"KLutils/app/Kl_MNW.cpp", AV | AW | TS},   // the part names: the programs that fill them
  {"KLutils/edit/", EDITORS},
  {"KLutils/io/", AV},                    // network, data output, joystick screens
  {"KLutils/model/", AV | AW},            // the aircraft's airfoils and checks
  {"KLutils/draw/", AV | AW | TS},
};

unsigned owner_of(const std::string& rel)
{
  size_t best = 0;
  unsigned progs = 0;
  for (const Owner& o : kOwners) {
    size_t n = strlen(o.prefix);
    if (rel.compare(0, n, o.prefix) == 0 && n > best) best = n, progs = o.programs;
  }
  return progs;
}

bool ident_char(char c) { return isalnum((unsigned char)c) || c == '_' || c == '.'; }

// The code without its comments and string literals (kept as blanks, so
// line numbers stay), for a text index named in a comment or a message is
// no use of it.
std::string code_only(const std::string& s)
{
  std::string out = s;
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') out[i++] = ' ';
      i--;
    } else if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      size_t e = s.find("*/", i + 2);
      e = e == std::string::npos ? s.size() : e + 2;
      for (; i < e; i++)
        if (s[i] != '\n') out[i] = ' ';
      i--;
    } else if (s[i] == '"' || s[i] == '\'') {
      char q = s[i];
      for (i++; i < s.size() && s[i] != q && s[i] != '\n'; i++) {
        if (s[i] == '\\') out[i++] = ' ';
        if (i < s.size()) out[i] = ' ';
      }
    }
  }
  return out;
}

// The text between the bracket or parenthesis that opens at `open` and its
// partner; npos when it does not close.
size_t closing(const std::string& s, size_t open)
{
  char o = s[open], c = o == '[' ? ']' : ')';
  int depth = 0;
  for (size_t i = open; i < s.size(); i++) {
    if (s[i] == o) depth++;
    else if (s[i] == c && --depth == 0) return i;
  }
  return std::string::npos;
}

std::string trim(const std::string& s)
{
  size_t a = s.find_first_not_of(" \t\n"), b = s.find_last_not_of(" \t\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

bool all_digits(const std::string& s) { return !s.empty() && std::all_of(s.begin(), s.end(), ::isdigit); }

struct Uses {
  std::map<std::pair<int, int>, std::string> first;   // (program, index) -> file:line
  void add(unsigned progs, int n, const std::string& where)
  {
    for (int p = 0; p < 5; p++)
      if (progs & (1u << p)) first.emplace(std::make_pair(p, n), where);
  }
};

// Every place in `code` where `word` starts a name (not the tail of a longer one).
std::vector<size_t> starts_of(const std::string& code, const std::string& word)
{
  std::vector<size_t> out;
  for (size_t at = code.find(word); at != std::string::npos; at = code.find(word, at + 1))
    if (at == 0 || !ident_char(code[at - 1])) out.push_back(at);
  return out;
}

bool scan_file(const fs::path& file, const std::string& rel, unsigned progs, Uses& uses)
{
  std::string src;
  if (!read_file(file.string(), src)) return false;
  const std::string code = code_only(src);
  auto line_of = [&](size_t at) { return 1 + (int)std::count(code.begin(), code.begin() + (long)at, '\n'); };
  auto where = [&](size_t at) { return rel + ":" + std::to_string(line_of(at)); };
  // Lines given to other programs than the file's.
  std::map<int, unsigned> line_owner;
  {
    int n = 0;
    unsigned cur = 0;
    size_t start = 0;
    while (start <= src.size()) {
      size_t end = src.find('\n', start);
      if (end == std::string::npos) end = src.size();
      std::string line = src.substr(start, end - start);
      n++;
      size_t k = line.find("// Texts of:");
      if (k != std::string::npos) {
        cur = 0;
        for (int p = 0; p < 5; p++)
          if (line.find(kPrograms[p], k) != std::string::npos) cur |= 1u << p;
      } else if (trim(line).empty()) cur = 0;
      if (cur) line_owner[n] = cur;
      start = end + 1;
    }
  }
  auto add = [&](int index, size_t at) {
    auto o = line_owner.find(line_of(at));
    uses.add(o == line_owner.end() ? progs : o->second, index, where(at));
  };
  // Reads in place: a literal index, or a choice between two.
  for (const char* reader : {"mnw.text[", "pln_text("}) {
    for (size_t at : starts_of(code, reader)) {
      size_t open = at + strlen(reader) - 1, close = closing(code, open);
      if (close == std::string::npos) continue;
      std::string e = trim(code.substr(open + 1, close - open - 1));
      size_t q = e.find('?'), c = e.rfind(':');
      if (all_digits(e)) add(atoi(e.c_str()), at);
      else if (q != std::string::npos && c != std::string::npos && c > q) {
        std::string a = trim(e.substr(q + 1, c - q - 1)), b = trim(e.substr(c + 1));
        if (all_digits(a) && all_digits(b)) {
          add(atoi(a.c_str()), at);
          add(atoi(b.c_str()), at);
        }
      }
    }
  }
  // Marked indexes.
  for (size_t at : starts_of(code, "txt(")) {
    size_t close = closing(code, at + 3);
    if (close == std::string::npos) continue;
    std::string e = trim(code.substr(at + 4, close - at - 4));
    if (all_digits(e)) add(atoi(e.c_str()), at);
  }
  for (size_t at : starts_of(code, "txt_span(")) {
    size_t close = closing(code, at + 8);
    if (close == std::string::npos) continue;
    std::string e = code.substr(at + 9, close - at - 9);
    size_t comma = e.find(',');
    if (comma == std::string::npos) continue;
    std::string a = trim(e.substr(0, comma)), b = trim(e.substr(comma + 1));
    if (!all_digits(a) || !all_digits(b)) continue;
    for (int n = atoi(a.c_str()); n <= atoi(b.c_str()); n++) add(n, at);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 3) {
    fprintf(stderr, "usage: scan_texts CODE_ROOT OUT_LIST\n");
    return 2;
  }
  const fs::path root = argv[1];
  std::vector<std::pair<std::string, fs::path>> files;
  for (const char* top : {"simulator", "aircraft_editor", "scenery_editor", "airfoil_editor", "briefing", "KLutils"}) {
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(root / top, ec)) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      files.emplace_back(fs::relative(e.path(), root).generic_string(), e.path());
    }
    if (ec) {
      fprintf(stderr, "scan_texts: cannot read %s: %s\n", (root / top).string().c_str(), ec.message().c_str());
      return 1;
    }
  }
  std::sort(files.begin(), files.end());   // a fixed order: the first place named is the same every run
  Uses uses;
  for (const auto& [rel, path] : files) {
    unsigned progs = owner_of(rel);
    if (progs && !scan_file(path, rel, progs, uses)) return 1;
  }
  std::string out;
  for (const auto& [key, at] : uses.first) {
    if (key.second < 0 || key.second >= 700) {
      fprintf(stderr, "%s: text index %d outside the table (0..699)\n", at.c_str(), key.second);
      return 1;
    }
    out += std::string(kPrograms[key.first]) + " " + std::to_string(key.second) + " " + at + "\n";
  }
  return write_file(argv[2], out) ? 0 : 1;
}
