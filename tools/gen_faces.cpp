// gen_faces.cpp -- the face bitmap of every instrument type code, below
// "cockpit" in the bitmaps folder under the name the panel's table gives
// it, painted by the face painter (gen_face_paint.cpp).
//
// Usage: gen_faces BITMAPS_DIR MONO_BOLD_TTF
#include <filesystem>
#include <string>

#include "P_UPDATE.h"
#include "gen_common.h"
#include "gen_face_table.h"

using namespace gen;

int main(int argc, char** argv)
{
  if (argc != 3) {
    fprintf(stderr, "usage: gen_faces BITMAPS_DIR MONO_BOLD_TTF\n");
    return 2;
  }
  Font small;
  if (!small.open(argv[2], 7)) return 1;
  namespace fs = std::filesystem;
  for (int code = 0; code < FACE_CODES; code++) {
    std::string rel = ins_path[code];
    if (rel.empty()) continue;
    for (char& c : rel)
      if (c == ':') c = '/';
    const fs::path file = fs::path(argv[1]) / (rel + ".BMP");
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      fprintf(stderr, "cannot make %s\n", file.parent_path().c_str());
      return 1;
    }
    if (!write_bmp(file.string(), paint_face(code, small))) return 1;
  }
  return 0;
}
