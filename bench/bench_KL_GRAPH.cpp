// Composing a screen image in software and reading a full-screen bitmap into
// it: the work the screen builder and the panel composition do at a screen
// switch or an aircraft load.  No GL context is needed for either.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "KL_BITMAP.h"
#include "KL_GRAPH.h"
#include "Kl_MNW.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

static void BM_software_fill_screen(benchmark::State& state)
{
  OGL_fill_palette();
  to_array = 1;
  for (auto _ : state) {
    OGL_fillrect(31, 1.0f, 0, 0, 1024, 768);
    benchmark::DoNotOptimize(scratch_array[4]);
  }
  to_array = 0;
}
BENCHMARK(BM_software_fill_screen);

static void BM_software_lines(benchmark::State& state)
{
  OGL_fill_palette();
  to_array = 1;
  for (auto _ : state) {
    for (int i = 0; i < 100; i++) OGL_line(7, 1.0f, 0, (float)i * 7, 1023, 767 - (float)i * 7);
    benchmark::DoNotOptimize(scratch_array[4]);
  }
  to_array = 0;
}
BENCHMARK(BM_software_lines);

// A 1024 x 750 panel picture read row by row into the screen image.
static void BM_read_screen_bitmap(benchmark::State& state)
{
  char dir[] = "/tmp/av_bench_XXXXXX";
  if (!mkdtemp(dir)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::string path = std::string(dir) + "/panel.BMP";
  const int w = 1024, h = 750;
  std::vector<unsigned char> f(54 + (size_t)w * h * 3, 0);
  f[0] = 'B';
  f[1] = 'M';
  auto put = [&](int at, unsigned int v, int n) {
    for (int i = 0; i < n; i++) f[at + i] = (unsigned char)(v >> (8 * i));
  };
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, w, 4);
  put(22, h, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (size_t i = 54; i < f.size(); i++) f[i] = (unsigned char)(i * 7);
  FILE* out = fopen(path.c_str(), "wb");
  fwrite(f.data(), 1, f.size(), out);
  fclose(out);
  snprintf(app_path, KL_STR, "%s/", dir);
  int gw = 0, gh = 0;
  for (auto _ : state) {
    OGL_texbmp(BMP_SCREEN, 0, TEX_RGB, path.c_str(), &gw, &gh);
    benchmark::DoNotOptimize(scratch_array[4]);
  }
  remove(path.c_str());
  remove(dir);
}
BENCHMARK(BM_read_screen_bitmap);
