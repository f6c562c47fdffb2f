// seeds.cpp -- makes the seed folders of the fuzz targets from the default
// data tree, following seeds.txt: one folder per target, one file per seed.
//   fuzz_make_seeds DATA_DIR seeds.txt OUT_DIR
#include <fnmatch.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KL_FILE.h"
#include "Kl_MNW.h"
#include "platform.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

static std::string read_all(const fs::path& p)
{
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

static fs::path src_root;   // the source tree: the folder above seeds.txt's
// The test fixtures beside the fuzz folder, for files the default data
// does not hold.
static fs::path fixtures;

// The bytes of one seed item, or of each file an item's pattern matches.
static std::vector<std::string> items(const fs::path& data, const std::string& item,
                                      const fs::path& scratch)
{
  std::vector<std::string> out;
  if (item.rfind("@src:", 0) == 0) {
    // Files of one folder of the source tree, for readers whose files the
    // default data does not hold.
    const fs::path pattern = item.substr(5);
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(src_root / pattern.parent_path(), ec))
      if (e.is_regular_file() &&
          fnmatch(pattern.filename().c_str(), e.path().filename().c_str(), 0) == 0)
        found.push_back(e.path());
    std::sort(found.begin(), found.end());
    for (const fs::path& p : found) out.push_back(read_all(p));
    return out;
  }
  if (item.rfind("@fixture:", 0) == 0) return items(fixtures, item.substr(9), scratch);
  if (item.rfind("@prefs:", 0) == 0) {
    char path[KL_STR];
    snprintf(path, sizeof path, "%s", (scratch / "seed.prf").c_str());
    if (handle_prefs(std::stoi(item.substr(7)), 8, path)) out.push_back(read_all(path));
    return out;
  }
  if (item == "@logbook") {
    // A pilot's logbook of two entries as the simulator writes it.
    out.push_back("I\n1 version\n"
                  "2  31214  KSBD  KLAX   3   1.3   0.5  12.0   0.0  N172SP  Trainer 172\n"
                  "2 260102  -  EGLL  12  101.0   0.0   0.0   2.5  -  Long Name\n"
                  "99\n");
    return out;
  }
  if (item == "@fms") {
    // A flight-management plan of two waypoints: header, then 17208 bytes.
    std::string b("i\x03\0\0\0", 5);
    auto put4 = [&](const void* v) { b.append((const char*)v, 4); };
    const int next = 1, disp = 0, zero = 0;
    put4(&next);
    put4(&disp);
    for (int i = 0; i < 100; i++) put4(i < 2 ? &next : &zero);
    for (int i = 0; i < 100; i++) {
      std::string id(150, '\0');
      if (i == 0) id.replace(0, 4, "KSBD");
      if (i == 1) id.replace(0, 3, "PDZ");
      b += id;
    }
    for (int i = 0; i < 100; i++) put4(&zero);
    for (int i = 0; i < 100; i++) b += i < 2 ? std::string("5000\0\0", 6) : std::string(6, '\0');
    const float lat[2] = {34.1f, 33.7f}, lon[2] = {-117.2f, -117.5f}, fz = 0;
    for (int i = 0; i < 100; i++) put4(i < 2 ? &lat[i] : &fz);
    for (int i = 0; i < 100; i++) put4(i < 2 ? &lon[i] : &fz);
    out.push_back(b);
    return out;
  }
  if (item.rfind("@body:", 0) == 0) {
    // The records of a text data file: what follows its two header lines.
    for (const std::string& s : items(data, item.substr(6), scratch)) {
      size_t at = s.find('\n');
      if (at != std::string::npos) at = s.find('\n', at + 1);
      out.push_back(at == std::string::npos ? std::string() : s.substr(at + 1));
    }
    return out;
  }
  if (item.rfind("@scan:", 0) == 0) {
    const size_t colon = item.find(':', 6);
    const char lead = (char)std::stoi(item.substr(6, colon - 6));
    for (const std::string& s : items(data, item.substr(colon + 1), scratch)) out.push_back(lead + s);
    return out;
  }
  std::vector<fs::path> found;
  for (const auto& e : fs::recursive_directory_iterator(data)) {
    if (!e.is_regular_file()) continue;
    const std::string rel = fs::relative(e.path(), data).string();
    if (fnmatch(item.c_str(), rel.c_str(), 0) == 0) found.push_back(e.path());
  }
  std::sort(found.begin(), found.end());
  for (const fs::path& p : found) out.push_back(read_all(p));
  return out;
}

int main(int argc, char** argv)
{
  if (argc != 4) {
    fprintf(stderr, "usage: fuzz_make_seeds DATA_DIR seeds.txt OUT_DIR\n");
    return 2;
  }
  const fs::path data = argv[1], out = argv[3];
  src_root = fs::absolute(argv[2]).parent_path().parent_path();
  fixtures = fs::absolute(argv[2]).parent_path().parent_path() / "tests" / "fixtures";
  plat_opt.frames = 1L << 40;   // unattended: a failed write is logged, not waited on
  fs::create_directories(out);
  const fs::path scratch = out / ".scratch";
  fs::create_directories(scratch);

  std::ifstream list(argv[2]);
  std::string line;
  int bad = 0;
  while (std::getline(list, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string target, item;
    words >> target;
    const fs::path dir = out / target;
    fs::remove_all(dir);
    fs::create_directories(dir);
    int n = 0;
    while (words >> item)
      for (const std::string& bytes : items(data, item, scratch)) {
        std::ofstream(dir / ("seed" + std::to_string(n++)), std::ios::binary) << bytes;
      }
    if (n == 0) {
      fprintf(stderr, "fuzz_make_seeds: no seed for %s\n", target.c_str());
      bad = 1;
    }
  }
  fs::remove_all(scratch);
  std::ofstream(out / ".made") << "made\n";
  return bad;
}
