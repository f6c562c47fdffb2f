// The widget library's dispatch and drawing: one mouse-down (and its
// release) through the manager's hook into a tree of 200 widgets on one
// manager window, and one paint of that tree in a GL window of its own,
// with the built "AVLM.so" and "AVWidgets.so".
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <dlfcn.h>

#include "AVWidgets.h"
#include "plat_library.h"
#include "platform.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

void* manager() { static void* lib = plat_load_library(AV_AVLM_LIBRARY, 1, nullptr); return lib; }
void* widgets()
{
  manager();
  static void* lib = plat_load_library(AV_AVWIDGETS_LIBRARY, 1, nullptr);
  return lib;
}
template <typename F> F entry(void* lib, const char* n) { return reinterpret_cast<F>(dlsym(lib, n)); }
#define M(name) entry<decltype(&::name)>(manager(), #name)
#define W(name) entry<decltype(&::name)>(widgets(), #name)

int presses, draws;
int32_t leaf(int32_t m, AVWidgetID w, intptr_t, intptr_t)
{
  if (m == AVMSG_MOUSE_DOWN) return ++presses, 1;
  if (m == AVMSG_DRAW) {
    int32_t l, t, r, b;
    W(AVGetWidgetGeometry)(w, &l, &t, &r, &b);
    glRecti(l, b, r, t);
    return ++draws, 1;
  }
  return 0;
}
int32_t panel(int32_t, AVWidgetID, intptr_t, intptr_t) { return 0; }

// A manager without plugins and a tree: a root of 400 x 400, nine panels
// side by side, 190 leaves shared out among them.
struct Setup {
  fs::path dir;
  AVLMHooks table{};
  AVWidgetID root = nullptr;
  int count = 0;
  Setup()
  {
    dir = fs::temp_directory_path() / ("bench_avw_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Resources" / "plugins");
    table.version = 1;
    table.structSize = sizeof table;
    if (!widgets()) return;
    entry<AVLMSetUnattended_f>(manager(), "AVLMSetUnattended")(1);
    entry<AVLMInitializePlugins_f>(manager(), "AVLMInitializePlugins")(
        (dir.string() + "/").c_str(), &table);
    root = W(AVCreateCustomWidget)(0, 400, 400, 0, 1, "root", 1, nullptr, panel);
    std::vector<AVWidgetID> panels;
    for (int p = 0; p < 9; p++)
      panels.push_back(W(AVCreateCustomWidget)(p * 44, 400, p * 44 + 40, 0, 1, "panel", 0, root, panel));
    for (int k = 0; k < 190; k++) {
      const int p = k % 9, row = k / 9;
      W(AVCreateCustomWidget)(p * 44 + 2, 398 - row * 18, p * 44 + 38, 384 - row * 18, 1, "leaf",
                              0, panels[p], leaf);
    }
    count = 1 + W(AVCountChildWidgets)(root);
    for (AVWidgetID p : panels) count += W(AVCountChildWidgets)(p);
  }
  ~Setup()
  {
    if (root) W(AVDestroyWidget)(root, 1);
    if (widgets()) entry<AVLMShutdownPlugins_f>(manager(), "AVLMShutdownPlugins")();
    fs::remove_all(dir);
  }
};

void BM_MouseDownThrough200Widgets(benchmark::State& state)
{
  Setup s;
  if (s.count != 200) return state.SkipWithError("the tree was not built");
  auto click = entry<AVLMMouseClickHook_f>(manager(), "AVLMMouseClickHook");
  presses = 0;
  // The first panel's first leaf: the panels are searched from the last.
  for (auto _ : state) {
    click(20, 390, 1);
    click(20, 390, 0);
  }
  if (presses != (int)state.iterations()) state.SkipWithError("the leaf was not pressed");
}
BENCHMARK(BM_MouseDownThrough200Widgets);

void BM_PaintOf200Widgets(benchmark::State& state)
{
  Setup s;
  if (s.count != 200) return state.SkipWithError("the tree was not built");
  if (!plat_window_open(400, 400, 32, 0, "widgets")) return state.SkipWithError("no display");
  glViewport(0, 0, 400, 400);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 400, 0, 400, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  auto draw = entry<AVLMDoDrawingHook_f>(manager(), "AVLMDoDrawingHook");
  draws = 0;
  for (auto _ : state) {
    draw(17);
    glFinish();
  }
  if (draws != 190 * (int)state.iterations()) state.SkipWithError("the leaves were not drawn");
  plat_window_close();
}
BENCHMARK(BM_PaintOf200Widgets)->Unit(benchmark::kMicrosecond);

} // namespace
