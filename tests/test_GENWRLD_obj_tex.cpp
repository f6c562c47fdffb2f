// Custom-object textures through the real bitmap loader: the day texture
// from the custom scenery's texture folder, the lit one beside it, and the
// program's no-light map where the lit file is missing.
#include "test_KL_GRAPH_util.h"

#include "GENWRLD_obj.h"
#include "KL_TYPES.h"
#include "KL_TYPES_obj.h"

namespace {

rgb_px red(int, int) { return {200, 30, 20}; }
rgb_px green(int, int) { return {10, 180, 60}; }

void put_bmp(const std::string& path, int w, int h, rgb_px (*colour)(int, int))
{
  bmp_spec s;
  s.w = w;
  s.h = h;
  std::vector<unsigned char> v = make_bmp_bytes(s, colour);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  fwrite(v.data(), 1, v.size(), f);
  fclose(f);
}

void put_text(const std::string& path, const std::string& text)
{
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  fwrite(text.data(), 1, text.size(), f);
  fclose(f);
}

void expect_texture(int slot, int w, int h, int r, int g, int b)
{
  int tw = 0, th = 0;
  std::vector<unsigned char> v = tex_pixels(slot, 0, &tw, &th);
  ASSERT_EQ(tw, w) << "slot " << slot;
  ASSERT_EQ(th, h) << "slot " << slot;
  for (size_t k = 0; k < v.size(); k += 4) {
    ASSERT_NEAR(v[k], r, 2) << "slot " << slot << " texel " << k / 4;
    ASSERT_NEAR(v[k + 1], g, 2) << "slot " << slot << " texel " << k / 4;
    ASSERT_NEAR(v[k + 2], b, 2) << "slot " << slot << " texel " << k / 4;
  }
}

TEST(ObjectTextures, DayLitAndTheNoLightMapLoadIntoTheirSlots)
{
  const int keep_tres = mnw.tres;
  mnw.tres = 4;   // full size, so the sizes show which picture a slot holds
  reset_object_tables();
  // A folder of the test's own: the data tree's folders are linked in, and
  // nothing may be written through them.
  const std::string pack = test_folder() + "object test pack/";
  const std::string scene = std::string(app_path) + "object test pack:";
  snprintf(mnw.custom_scene_path, KL_STR, "%s", scene.c_str());
  put_bmp(pack + "custom object textures/brick.BMP", 8, 4, red);
  put_bmp(pack + "custom object textures/slate.BMP", 4, 2, red);
  put_bmp(pack + "custom object textures/slateLIT.BMP", 2, 4, green);
  const std::string shed = pack + "custom objects/shed.obj", barn = pack + "custom objects/barn.obj";
  put_text(shed, "I\n2 version\nbrick\n4 0 1 0 1\n0 0 0 1 0 0 1 1 0 0 1 0\n99\n");
  put_text(barn, "I\n2 version\nslate\n3 0 1 0 1\n0 0 0 1 0 0 1 1 0\n99\n");

  const int d = build_obs(0, 0, 0, 0, shed.c_str(), 8, 0, 0);
  ASSERT_EQ(obj_tex1[d], 350);
  ASSERT_EQ(obj_tex2[d], 351);
  expect_texture(350, 8, 4, 200, 30, 20);
  expect_texture(351, 64, 64, 0, 0, 0);   // "brickLIT" is missing: the no-light map

  const int b = build_obs(0, 0, 0, 0, barn.c_str(), 8, 0, 0);
  ASSERT_EQ(obj_tex1[b], 352);
  ASSERT_EQ(obj_tex2[b], 353);
  expect_texture(353, 2, 4, 10, 180, 60);
  mnw.tres = keep_tres;
}

}  // namespace
