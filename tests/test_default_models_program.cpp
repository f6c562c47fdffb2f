// The default floatplane and helicopter seen whole in the circling view of
// a real run: each flies the default start in the default airliner's place
// (its file under the airliner's name, which a fresh start loads) with a
// paint of one colour no scene has, the pilot turns to the circling view
// ("m") and round to the aircraft's side, and the last frame's painted
// pixels form one connected region: wings on the body, floats on their
// struts, the helicopter's fuselage and tail boom in one piece.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

const char* kDefaultStem = "Aircraft/Heavy Metal/Airliner 400/Airliner-400";
constexpr int kW = 1024, kH = 768;

int run_aerovant(const fs::path& d, const std::string& args)
{
  const std::string cmd = "AV_LAST_FRAME_SHOT=1 '" AV_AEROVANT_EXE "' --data '" + (d / "data").string() +
                          "' --prefs '" + (d / "prefs").string() + "' " + args + " >/dev/null 2>&1 </dev/null";
  const int rc = system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// The shipped paint with every pixel magenta, its header kept.
std::string magenta_paint(const fs::path& shipped)
{
  std::string bmp = slurp(shipped);
  EXPECT_GT(bmp.size(), 54u);
  if (bmp.size() <= 54) return bmp;
  const uint32_t off = at_offset<uint32_t>(bmp, 10);
  const uint16_t bpp = at_offset<uint16_t>(bmp, 28);
  EXPECT_EQ(bpp, 24) << "the paint is not a 24-bit picture";
  for (size_t at = off; at + 3 <= bmp.size(); at += 3) bmp[at] = '\xff', bmp[at + 1] = 0, bmp[at + 2] = '\xff';
  return bmp;
}

// Magenta however lit: red and blue both well above green.
bool painted(const std::string& shot, int x, int y)
{
  const size_t at = 54 + ((size_t)y * kW + x) * 3;
  const int b = (unsigned char)shot[at], g = (unsigned char)shot[at + 1], r = (unsigned char)shot[at + 2];
  return r > 2 * g + 30 && b > 2 * g + 30;
}

// Sizes of the painted regions (pixels touching by side or corner join),
// largest first.
std::vector<long> regions(const std::string& shot)
{
  std::vector<char> seen((size_t)kW * kH, 0);
  std::vector<long> sizes;
  std::vector<int> stack;
  for (int y0 = 0; y0 < kH; y0++)
    for (int x0 = 0; x0 < kW; x0++) {
      if (seen[(size_t)y0 * kW + x0] || !painted(shot, x0, y0)) continue;
      long n = 0;
      stack.assign(1, y0 * kW + x0);
      seen[(size_t)y0 * kW + x0] = 1;
      while (!stack.empty()) {
        const int p = stack.back();
        stack.pop_back();
        n++;
        const int x = p % kW, y = p / kW;
        for (int dy = -1; dy <= 1; dy++)
          for (int dx = -1; dx <= 1; dx++) {
            const int u = x + dx, v = y + dy;
            if (u < 0 || v < 0 || u >= kW || v >= kH || seen[(size_t)v * kW + u] || !painted(shot, u, v)) continue;
            seen[(size_t)v * kW + u] = 1;
            stack.push_back(v * kW + u);
          }
      }
      sizes.push_back(n);
    }
  std::sort(sizes.rbegin(), sizes.rend());
  return sizes;
}

// "m" for the circling view, then shift held and the left arrow pressed
// kTurns times: the camera goes round to the aircraft's left front quarter,
// where the whole of one side and the far wing show.
constexpr int kTurns = 12;
std::string round_keys()
{
  std::string k = "20 keydown 0x4D\n21 keyup 0x4D\n25 keydown 0x10\n";
  for (int i = 0; i < kTurns; i++)
    k += std::to_string(26 + 2 * i) + " keydown 0x25\n" + std::to_string(27 + 2 * i) + " keyup 0x25\n";
  return k + std::to_string(26 + 2 * kTurns) + " keyup 0x10\n";
}

}  // namespace

TEST(DefaultModelsProgram, TheFloatplaneAndTheHelicopterAreOnePieceInTheCirclingView)
{
  const char* const fleet[] = {
      "Aircraft/General Aviation/Floatplane/Floatplane",
      "Aircraft/Helicopters/Light Turbine/Helicopter",
  };
  for (const char* stem : fleet) {
    SCOPED_TRACE(stem);
    const fs::path d = fs::temp_directory_path() / ("default_models_" + std::to_string(getpid()));
    fs::remove_all(d);
    const fs::path data = d / "data";
    make_data_folder(data);
    fs::remove(data / "Aircraft");
    const fs::path dst = data / kDefaultStem, src = fs::path(AV_DATA_DIR) / stem;
    fs::create_directories(dst.parent_path());
    for (const char* end : {".acf", "_panel.BMP", "_panel_LIT.BMP"})
      if (fs::exists(src.string() + end)) fs::create_symlink(src.string() + end, dst.string() + end);
    spit(dst.string() + "_paint.BMP", magenta_paint(src.string() + "_paint.BMP"));
    fs::create_directories(d / "prefs");

    // The camera eases out to its circling distance over a few seconds
    // after the turns: the last frame is taken once it is there.
    spit(d / "keys.txt", round_keys());
    ASSERT_EQ(run_aerovant(d, "--frames 200 --fixed-dt 0.02 --events '" + (d / "keys.txt").string() + "'"), 0)
        << slurp(data / "Error.out");
    const std::string shot = slurp(data / "screenshot_0.BMP");
    ASSERT_EQ(shot.size(), 54u + (size_t)kW * kH * 3) << "no screenshot of the last frame";

    const std::vector<long> sizes = regions(shot);
    ASSERT_FALSE(sizes.empty()) << "the aircraft is not in the picture";
    long total = 0;
    for (long n : sizes) total += n;
    printf("%s: %ld painted pixels in %zu regions, the largest %ld\n", fs::path(stem).filename().c_str(), total,
           sizes.size(), sizes[0]);
    EXPECT_GT(total, 5000) << "the aircraft is hardly in the picture";
    EXPECT_EQ(sizes.size(), 1u) << "the aircraft is drawn in pieces; the second largest holds "
                                << (sizes.size() > 1 ? sizes[1] : 0) << " pixels";
    fs::remove_all(d);
  }
}
