// fuzz_bmp.cpp -- the BMP reader on arbitrary bytes, as a screen image and as
// a custom panel (the modes that need no texture upload).
#include "KL_BITMAP.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzz::setup();
  fuzz::put_str(app_path, fuzz::folder());
  const std::string path = fuzz::put_file(data, size, "image.bmp");
  int w = 0, h = 0;
  fuzz::run([&] { OGL_texbmp(BMP_SCREEN, 0, TEX_RGB, path.c_str(), &w, &h); });
  fuzz::run([&] { OGL_texbmp(BMP_PANEL_CUSTOM, 0, TEX_RGB, path.c_str(), &w, &h); });
  return 0;
}
