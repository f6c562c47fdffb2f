// fuzz_custom_object.cpp -- the custom object file reader on arbitrary
// bytes, placed as a tile's object and defined for a land-use entry.
// Every run starts from empty object tables; textures are
// only recorded, never drawn.
#include "fuzz_common.h"

#include <cstring>

#include "GENWRLD_obj.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_obj.h"

static int no_texture(int, int, const char*) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzz::setup();
  obj_tex_loader = no_texture;
  fuzz::put_str(mnw.custom_scene_path, fuzz::folder() + "Pack:");
  fuzz::put_str(aut_tex_path, fuzz::folder() + "AutoGen textures:");
  const std::string path = fuzz::put_file(data, size, "object.obj");
  for (int define_only = 0; define_only < 2; define_only++) {
    reset_object_tables();
    inf_use = 0;
    fuzz::run([&] { build_obs(10, -20, 30, 0, path.c_str(), 8, 0, define_only); });
    // The second stream is released and the first made current again, even
    // when a fatal alert ended the read.
    if (inf_use != 0 || inf[1].is_open()) abort();
    if (mnw.pol_max >= POL_CAP || mnw.obj_max >= OBJ_CAP || tex_ind > OBJ_TEX_CAP) abort();
  }
  return 0;
}
