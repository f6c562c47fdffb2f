// glue.cpp -- loading the plugin manager and forwarding to it.
#include "glue.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "plat_library.h"
#include "platform.h"

void* avlmDLL;
void* widgetDLL;
AVLMHooks avlmHooks;
int hasMouse;

AVLMInitializePlugins_f avlmInitializePlugins;
AVLMShutdownPlugins_f avlmShutdownPlugins;
AVLMDoDrawingHook_f avlmDoDrawingHook;
AVLMMouseClickHook_f avlmMouseClickHook;
AVLMKeyPressHook_f avlmKeyPressHook;
int (*avlmEventHook)(int, float, float, intptr_t, intptr_t);
AVLMCameraHook_f avlmCameraHook;
AVLMRegisterDataAccessor_f avlmRegisterDataAccessor;
AVLMUnregisterDataAccessor_f avlmUnregisterDataAccessor;
AVLMMenuHook_f avlmMenuHook;
AVLMCheckMenuHook_f avlmCheckMenuHook;
AVLMMenuItemEnabled_f avlmMenuItemEnabled;
int (*avlmGetNumberPlanesToHandle)(int, int);
void (*avlmUpdatePlaneNameAndPath)(int, char*, char*);

// The menu strip's lower edge, program units above the screen's margin.
static constexpr float MENU_STRIP_BOTTOM = 750.0f;

// ===========================================================================
// Loading
// ===========================================================================

static bool exists(const std::string& path)
{
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

static void plugin_error(const std::string& line)
{
  if (!xer) return;
  fprintf(xer, "%s\n", line.c_str());
  fflush(xer);
}

template <typename F> static void bind(F* slot, const char* name)
{
  *slot = reinterpret_cast<F>(plat_find_symbol(avlmDLL, name));
}

// The manager's entry points, in the order they are looked up.
static void bind_manager()
{
  bind(&avlmInitializePlugins, "AVLMInitializePlugins");
  bind(&avlmShutdownPlugins, "AVLMShutdownPlugins");
  bind(&avlmDoDrawingHook, "AVLMDoDrawingHook");
  bind(&avlmMouseClickHook, "AVLMMouseClickHook");
  bind(&avlmKeyPressHook, "AVLMKeyPressHook");
  bind(&avlmEventHook, "AVLMEventHook");
  bind(&avlmCameraHook, "AVLMCameraHook");
  bind(&avlmRegisterDataAccessor, "AVLMRegisterDataAccessor");
  bind(&avlmUnregisterDataAccessor, "AVLMUnregisterDataAccessor");
  bind(&avlmMenuHook, "AVLMMenuHook");
  bind(&avlmCheckMenuHook, "AVLMCheckMenuHook");
  bind(&avlmMenuItemEnabled, "AVLMMenuItemEnabled");
  bind(&avlmGetNumberPlanesToHandle, "AVLMGetNumberPlanesToHandle");
  bind(&avlmUpdatePlaneNameAndPath, "AVLMUpdatePlaneNameAndPath");
}

static void unbind_manager()
{
  avlmInitializePlugins = nullptr;
  avlmShutdownPlugins = nullptr;
  avlmDoDrawingHook = nullptr;
  avlmMouseClickHook = nullptr;
  avlmKeyPressHook = nullptr;
  avlmEventHook = nullptr;
  avlmCameraHook = nullptr;
  avlmRegisterDataAccessor = nullptr;
  avlmUnregisterDataAccessor = nullptr;
  avlmMenuHook = nullptr;
  avlmCheckMenuHook = nullptr;
  avlmMenuItemEnabled = nullptr;
  avlmGetNumberPlanesToHandle = nullptr;
  avlmUpdatePlaneNameAndPath = nullptr;
}

// Stand-in until the published data references are written: the simulator
// registers none yet.
static void RegisterDataAccessors() {}

int AVPInitializePlugins(const char* app_path)
{
  if (!app_path) return 0;
  // Only a full path under the program folder is ever loaded.
  const std::string root = plat_native_path(app_path);
  if (root.empty() || root[0] != '/' || root.back() != '/') return 0;
  const std::string folder = root + "Resources/plugins/";
  const std::string manager = folder + "AVLM.so";
  if (!exists(manager)) return 0;                   // no manager: no plugins, no message

  std::string why;
  avlmDLL = plat_load_library(manager, 1, &why);
  if (!avlmDLL) {
    plugin_error("The plugin manager \"" + manager + "\" could not be loaded: " + why);
    return 0;
  }
  bind_manager();
  if (!avlmInitializePlugins) {
    plugin_error("The plugin manager \"" + manager +
                 "\" has no entry AVLMInitializePlugins: running without plugins.");
    unbind_manager();
    return 0;
  }
  // Loaded into the process for the plugins to find; whether it loads does
  // not matter to the simulator.
  const std::string widgets = folder + "AVWidgets.so";
  if (exists(widgets)) widgetDLL = plat_load_library(widgets, 1, nullptr);

  AV_fill_hooks(&avlmHooks);
  RegisterDataAccessors();
  return avlmInitializePlugins(root.c_str(), &avlmHooks);
}

void AVPShutdownPlugins()
{
  if (avlmShutdownPlugins) avlmShutdownPlugins();
}

// ===========================================================================
// Forwarding
// ===========================================================================

static bool settings_screen_open() { return mnw.top_win != 0; }

int glue_AVPDoDrawingHook(int code)
{
  if (!avlmDoDrawingHook || settings_screen_open()) return 1;
  return avlmDoDrawingHook(code);
}

// Whether (x, y) lies in the bounding box of the open menu's named items.
static bool inside_open_menu(int x, int y)
{
  const int m = mnw.menu_up;
  if (m < 0 || m >= MENU_MAX) return false;
  float left = 9999, right = 0, bottom = 9999, top = 0;
  for (int i = 0; i < ITEM_MAX; i++) {
    if (!mnw.item_name[m][i][0]) continue;
    if (mnw.itemx1[m][i] < left) left = mnw.itemx1[m][i];
    if (mnw.itemx2[m][i] > right) right = mnw.itemx2[m][i];
    if (mnw.itemy1[m][i] < bottom) bottom = mnw.itemy1[m][i];
    if (mnw.itemy2[m][i] > top) top = mnw.itemy2[m][i];
  }
  return left <= x && x <= right && bottom <= y && y <= top;
}

int glue_AVPMouseClickHook(int x, int y, int down)
{
  if (!avlmMouseClickHook || settings_screen_open()) return 1;
  const float strip = mnw.yoff + MENU_STRIP_BOTTOM;
  if (y > strip) {
    if (!hasMouse) return 1;
    y = (int)strip;
  }
  if (inside_open_menu(x, y)) return 1;
  const int r = avlmMouseClickHook(x, y, down);
  hasMouse = down ? (r == 0) : 0;
  return r;
}

int glue_AVPKeyPressHook(int message, int wParam, int lParam)
{
  if (!avlmKeyPressHook || settings_screen_open()) return 1;
  return avlmKeyPressHook(message, wParam, lParam);
}

int glue_AVPHandleMenu(int code) { return avlmMenuHook ? avlmMenuHook(code) : 1; }

int glue_AVPCheckMenu(int menu, int item, int* state)
{
  return avlmCheckMenuHook ? avlmCheckMenuHook(menu, item, state) : 1;
}

int glue_AVPMenuItemEnabled(int menu, int item)
{
  return avlmMenuItemEnabled ? avlmMenuItemEnabled(menu, item) : 1;
}

void AVPUpdatePlaneNameAndPath(int s, char* name, char* path)
{
  if (avlmUpdatePlaneNameAndPath) avlmUpdatePlaneNameAndPath(s, name, path);
}

int AVPEventHook(int event, float time, float value, int a, int b)
{
  return avlmEventHook ? avlmEventHook(event, time, value, a, b) : 1;
}

int AVPCameraHook(float* x, float* y, float* z, float* pitch, float* heading, float* roll,
                  float* zoom)
{
  return avlmCameraHook ? avlmCameraHook(x, y, z, pitch, heading, roll, zoom) : 1;
}

int AVPGetNumberPlanesToHandle(int max, int just_record)
{
  if (!avlmGetNumberPlanesToHandle) return max;
  const int n = avlmGetNumberPlanesToHandle(max, just_record);
  return n < 1 ? 1 : n > max ? max : n;
}

void glue_hook_host()
{
  KL_host.AVPInitializePlugins = [](const char* path) { AVPInitializePlugins(path); };
  KL_host.AVPShutdownPlugins = AVPShutdownPlugins;
  KL_host.AVPDoDrawingHook = glue_AVPDoDrawingHook;
  KL_host.AVPMouseClickHook = glue_AVPMouseClickHook;
  KL_host.AVPKeyPressHook = glue_AVPKeyPressHook;
  KL_host.AVPHandleMenu = glue_AVPHandleMenu;
  KL_host.AVPCheckMenu = glue_AVPCheckMenu;
  KL_host.AVPMenuItemEnabled = glue_AVPMenuItemEnabled;
}
