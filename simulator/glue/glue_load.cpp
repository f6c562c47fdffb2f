// glue_load.cpp -- loading the plugin manager and the widget library, and
// putting the host into the framework's table.
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "Kl_MNW.h"
#include "glue.h"
#include "AVDataRefs.h"
#include "plat_library.h"
#include "platform.h"

// ===========================================================================
// Loading
// ===========================================================================

static bool exists(const std::string& path)
{
  // True for a directory as well as a file; a stat that fails for whatever reason counts as
  // absent.
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

static void plugin_error(const std::string& line)
{
  // With no log file open the message is dropped, and loading carries on as it would otherwise.
  if (!xer) return;
  fprintf(xer, "%s\n", line.c_str());
  // Flushed at once, so the line is not left in the buffer if a library loaded later brings the
  // process down.
  fflush(xer);
}

// F is deduced from the slot, so each pointer keeps its own type. Nothing checks that type against
// the library, so a declaration must match the entry it names. avlmDLL has to be set first.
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

// Mirrors bind_manager: a pointer added there must be cleared here too, or it would stay set after
// a refused manager.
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

// Gives 0 when no manager is started, otherwise whatever the manager's own initialisation returns.
int AVPInitializePlugins(const char* app_path)
{
  if (!app_path) return 0;
  // Only a full path under the program folder is ever loaded.
  const std::string root = plat_native_path(app_path);
  // Folder names are appended directly, so the closing slash is required: "/sim/" gives
  // "/sim/Resources/plugins/AVLM.so". The empty test comes first because back() needs at least one
  // character.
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
  // This is the one entry start-up cannot do without. Clearing the rest turns a later
  // AVPShutdownPlugins into a no-op.
  if (!avlmInitializePlugins) {
    plugin_error("The plugin manager \"" + manager +
                 "\" has no entry AVLMInitializePlugins: running without plugins.");
    unbind_manager();
    return 0;
  }
  // Loaded into the process for the plugins to find; whether it loads does
  // not matter to the simulator.
  const std::string widgets = folder + "AVWidgets.so";
  // A missing widget library is passed over silently; one that is present but fails to load is
  // logged.
  if (exists(widgets)) {
    widgetDLL = plat_load_library(widgets, 1, &why);
    if (!widgetDLL)
      plugin_error("The widget library \"" + widgets + "\" could not be loaded: " + why +
                   "; plugins that draw widgets will not find them.");
  }

  // An unattended run never waits on the manager's message box.
  if (auto unattended = reinterpret_cast<AVLMSetUnattended_f>(
          plat_find_symbol(avlmDLL, "AVLMSetUnattended")))
    unattended(plat_unattended() ? 1 : 0);
  // The hook table must be filled before the manager is started, since its address is handed over
  // in that call.
  AV_fill_hooks(&avlmHooks);
  RegisterDataAccessors();
  return avlmInitializePlugins(root.c_str(), &avlmHooks);
}

void AVPShutdownPlugins()
{
  // Null when no manager was bound, so the host may call this after a start that found no plugins.
  if (avlmShutdownPlugins) avlmShutdownPlugins();
}

void glue_hook_host()
{
  // The lambda discards the int result, so the host does not learn here whether plugins started.
  KL_host.AVPInitializePlugins = [](const char* path) { AVPInitializePlugins(path); };
  KL_host.AVPShutdownPlugins = AVPShutdownPlugins;
  KL_host.AVPDoDrawingHook = glue_AVPDoDrawingHook;
  KL_host.AVPMouseClickHook = glue_AVPMouseClickHook;
  KL_host.AVPKeyPressHook = glue_AVPKeyPressHook;
  KL_host.AVPHandleMenu = glue_AVPHandleMenu;
  KL_host.AVPCheckMenu = glue_AVPCheckMenu;
  KL_host.AVPMenuItemEnabled = glue_AVPMenuItemEnabled;
}
