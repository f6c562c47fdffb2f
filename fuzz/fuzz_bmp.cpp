// fuzz_bmp.cpp -- the BMP reader on arbitrary bytes, as a screen image, as
// an instrument face composed into the panel picture and as a custom panel
// (the modes that need no texture upload); and the soundness check the
// panel asks before reading a face or a panel picture: a bitmap it calls
// sound must never be refused by the screen-mode reader.
#include <cstdlib>

#include "KL_BITMAP.h"
#include "KL_GRAPH.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzz::setup();
  fuzz::put_str(app_path, fuzz::folder());
  const std::string path = fuzz::put_file(data, size, "image.bmp");
  int w = 0, h = 0;
  fuzz::run([&] { OGL_texbmp(BMP_SCREEN, 0, TEX_RGB, path.c_str(), &w, &h); });
  fuzz::run([&] { OGL_texbmp(BMP_PANEL_CUSTOM, 0, TEX_RGB, path.c_str(), &w, &h); });
  const int sound = OGL_bitmap_sound(path.c_str());
  bool refused = true;
  fuzz::run([&] {
    to_array = 1;
    OGL_texbmp(BMP_SCREEN, 50005000, TEX_INSTRUMENT + 3, path.c_str(), &w, &h);
    refused = false;
  });
  to_array = 0;
  if (sound && refused) abort();
  return 0;
}
