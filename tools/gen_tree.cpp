// gen_tree.cpp -- the folders of the program folder: every folder the
// framework's path table names, the language folders of the menu and text
// files, the bitmap folders and the plugins folder.  Folders that ship
// nothing yet stay empty.
//
// Usage: gen_tree DATA_DIR       (writes DATA_DIR/Resources/.tree when done)
#include "gen_common.h"

static const char* const kFolders[] = {
  "Airfoils", "Weapons", "Aircraft",
  "Resources/AutoGen objects", "Resources/AutoGen textures",
  "Output/situations", "Output/movies", "Output/logbooks", "Output/FMS plans",
  "Caldrune Resources/saved games", "Caldrune Resources/planets",
  "Wheelix Resources/tracks", "Wheelix Resources/cars",
  "Orbitfray Resources/spaceships", "Orbitfray Resources/regions",
  "Resources/keys", "Resources/sounds", "Resources/sounds/radio chatter",
  "Resources/bitmaps", "Resources/bitmaps/intro", "Resources/bitmaps/world/overlays",
  "Resources/bitmaps/terrain", "Resources/bitmaps/panels", "Resources/bitmaps/cockpit",
  "Custom Scenery", "Resources/Earth nav data", "Resources/Mars nav data",
  "Resources/plugins",
};
static const char* const kLanguages[] = {"english", "french", "german", "italian", "spanish", "korean"};

int main(int argc, char** argv)
{
  if (argc != 2) {
    fprintf(stderr, "usage: gen_tree DATA_DIR\n");
    return 2;
  }
  std::string root = std::string(argv[1]) + "/";
  for (const char* f : kFolders)
    if (!gen::make_folders(root + f)) return 1;
  for (const char* l : kLanguages)
    if (!gen::make_folders(root + "Resources/menus/" + l) || !gen::make_folders(root + "Resources/text/" + l))
      return 1;
  return gen::write_file(root + "Resources/.tree", "folders made\n") ? 0 : 1;
}
