// AVLM_core.cpp -- the plugin manager's heart: the registry of loaded
// plugins, loading plugin files and their entry points, the current plugin,
// enabling and disabling, messages, start-up, shut-down and reload.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <dirent.h>
#include <dlfcn.h>
#include <link.h>

#include "AVLM_internal.h"
#include "plat_box.h"
#include "plat_library.h"

#define AVLM_EXPORT extern "C" __attribute__((visibility("default")))

AVLM_EXPORT void AVLMShutdownPlugins();

// ===========================================================================
// State
// ===========================================================================

// One loaded plugin; its id is its index in the registry.  Record 0 stands
// for the simulator.  Wiped by every unload of all plugins.
struct Plugin {
  void* module = nullptr;                   // the loaded file; none for plugin 0
  std::string name, path, signature, description;
  AVPluginStop_f stop = nullptr;            // entry points, each may be null
  AVPluginEnable_f enable = nullptr;
  AVPluginDisable_f disable = nullptr;
  AVPluginReceiveMessage_f receive = nullptr;
  bool enabled = false;
};

AVLMHooks* avlm_hooks;                      // kept from initialisation on
int avlm_current = 0;                       // 0 until initialisation
static std::vector<Plugin> registry;
static bool reload_pending;
static int unattended;                      // the box is acknowledged at once

static const char* const SIM_NAME = "Aerovant";
static const char* const SIM_SIGNATURE = "velmar.aerovant.aerovant";
static const char* const SIM_DESCRIPTION = "Aerovant flight simulator";
static const char* const PLUGIN_FOLDER = "Resources/plugins";
static const char* const PLUGIN_EXTENSION = ".avp";

static bool known(int id) { return id >= 0 && id < (int)registry.size(); }

bool avlm_may_call(int id)
{
  if (id == -1) return true; // registered from a library's load-time code
  if (registry.empty()) return id == 0;
  return known(id) && registry[id].enabled;
}

bool avlm_lives_in(const void* address, void* module)
{
  if (!address || !module) return false;
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fbase) return false;
  struct link_map* map = nullptr;
  if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map) return false;
  return info.dli_fbase == (void*)map->l_addr ||
         (info.dli_fname && map->l_name && strcmp(info.dli_fname, map->l_name) == 0);
}

void avlm_log(const char* a, const char* b, const char* c)
{
  auto debug = AVLM_HOOK(AVLMDebugString_f);
  if (!debug) return;
  for (const char* piece : {a, b, c})
    if (piece) debug(const_cast<char*>(piece));
}

void avlm_copy(char* out, const char* text, size_t size)
{
  if (!out || size == 0) return;
  size_t n = text ? strnlen(text, size - 1) : 0;
  memcpy(out, text ? text : "", n);
  out[n] = 0;
}

// ===========================================================================
// Loading
// ===========================================================================

static void reset_other_registries()
{
  avlm_reset_display();
  avlm_reset_menus();
  avlm_reset_loops();
  avlm_reset_planes();
}
static void release_plugin_services(int id)
{
  avlm_release_display(id);
  avlm_release_loops(id);
  avlm_release_planes(id);
}
static void create_root_menu() { avlm_create_root_menu(); }

static void tell_unloading(int id, void* module);

// Plugin id's file is about to be closed: the libraries beside the manager
// are told, then every record it owns or whose code lies in its file goes.
static void forget_plugin(int id, void* module)
{
  tell_unloading(id, module);
  avlm_forget_display(id, module);
  avlm_forget_loops(id, module);
  avlm_forget_menus(id, module);
  avlm_forget_planes(id, module);
  avlm_forget_data(id, module);
}


static std::string real(const std::string& path)
{
  char* r = realpath(path.c_str(), nullptr);
  if (!r) return {};
  std::string s = r;
  free(r);
  return s;
}

static bool inside(const std::string& path, const std::string& root)
{
  return !root.empty() && path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
         path[root.size()] == '/';
}

static bool has_extension(const std::string& name)
{
  const size_t n = strlen(PLUGIN_EXTENSION);
  return name.size() > n && strcasecmp(name.c_str() + name.size() - n, PLUGIN_EXTENSION) == 0;
}

static void load_file(const std::string& path)
{
  std::string why;
  int fault = PLAT_LIB_WHOLE;
  void* module = plat_load_library(path, 0, &why, &fault);
  if (!module && fault == PLAT_LIB_DAMAGED) {
    // A library cut short or otherwise damaged: named, skipped like the rest.
    avlm_log("Failed: ", path.c_str(), (".  (This file is a damaged DLL: " + why + ".)\n").c_str());
    return;
  }
  if (!module) {
    avlm_log("Failed: ", path.c_str(),
             ".  (This file is not a DLL or could not be loaded due to another missing DLL.)\n");
    return;
  }
  auto start = reinterpret_cast<AVPluginStart_f>(plat_find_symbol(module, "AVPluginStart"));
  Plugin p;
  p.module = module;
  p.path = path;
  p.stop = reinterpret_cast<AVPluginStop_f>(plat_find_symbol(module, "AVPluginStop"));
  p.enable = reinterpret_cast<AVPluginEnable_f>(plat_find_symbol(module, "AVPluginEnable"));
  p.disable = reinterpret_cast<AVPluginDisable_f>(plat_find_symbol(module, "AVPluginDisable"));
  p.receive = reinterpret_cast<AVPluginReceiveMessage_f>(
      plat_find_symbol(module, "AVPluginReceiveMessage"));
  const int id = (int)registry.size();
  avlm_current = id;
  if (!start) {
    avlm_log("Failed: ", path.c_str(),
             ".  (This file is a loadable DLL but is missing the AVPluginStart callback.)\n");
    dlclose(module);
    avlm_current = -1;
    return;
  }
  // The plugin has its id while it starts; the buffers are cleared and cut
  // to their size afterwards, whatever the plugin wrote.
  registry.push_back(p);
  char name[AVLM_NAME_CHARS] = {}, signature[AVLM_NAME_CHARS] = {},
       description[AVLM_NAME_CHARS] = {};
  const int ok = start(name, signature, description);
  name[AVLM_NAME_CHARS - 1] = signature[AVLM_NAME_CHARS - 1] =
      description[AVLM_NAME_CHARS - 1] = 0;
  if (ok) {
    Plugin& r = registry[id];
    r.name = name, r.signature = signature, r.description = description;
    r.enabled = false;
    avlm_log("Loaded: ", path.c_str(), ".\n");
  } else {
    // Nothing it registered while starting may run under the id the next
    // file is given, nor call into its file once closed.
    forget_plugin(id, module);
    registry.erase(registry.begin() + id);
    avlm_log("Failed: ", path.c_str(),
             ". (The plugin refused to start by returning 0 from AVPluginStart.)\n");
    dlclose(module);
  }
  avlm_current = -1;
}

// The plugin files of the program folder, in byte order of their names.
// Only the folder itself is searched, and neither it nor a file in it may
// lead outside the program folder through a symbolic link.
static void scan_and_load(const std::string& app_path)
{
  avlm_current = -1;
  Plugin sim;
  sim.name = SIM_NAME, sim.signature = SIM_SIGNATURE, sim.description = SIM_DESCRIPTION;
  sim.enabled = true;
  registry.push_back(sim);

  std::string base = app_path;
  if (!base.empty() && base.back() != '/') base += '/';
  if (base.empty() || base[0] != '/') return;
  const std::string folder = base + PLUGIN_FOLDER;
  const std::string root = real(base);
  const std::string real_folder = real(folder);
  if (real_folder.empty()) return;                  // no plugins folder: no plugins
  // A plugins folder that leads elsewhere is not searched; it is no fault
  // of a plugin, so nothing is logged.
  if (!inside(real_folder, root)) return;
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d))
      if (has_extension(e->d_name)) names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    const std::string path = folder + "/" + n;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    if (S_ISLNK(st.st_mode)) {
      struct stat target;
      if (!inside(real(path), root) || stat(path.c_str(), &target) != 0) {
        avlm_log("Failed: ", path.c_str(), ".  (This file lies outside the program folder.)\n");
        continue;
      }
      st = target;
    }
    if (!S_ISREG(st.st_mode)) continue;             // no devices or pipes
    load_file(path);
  }
}

static void enable_all()
{
  for (int id = 1; id < (int)registry.size(); id++) AVLMEnablePlugin(id);
}

static void disable_all()
{
  for (int id = 0; id < (int)registry.size(); id++) AVLMDisablePlugin(id);
}

// The libraries told of every plugin's unloading, in registration order.
static std::vector<AVLMPluginUnloading_f> unload_notifications;

AVLM_EXPORT void AVLMRegisterUnloadNotification(AVLMPluginUnloading_f callback)
{
  auto& l = unload_notifications;
  if (callback && std::find(l.begin(), l.end(), callback) == l.end()) l.push_back(callback);
}

AVLM_EXPORT void AVLMUnregisterUnloadNotification(AVLMPluginUnloading_f callback)
{
  auto& l = unload_notifications;
  l.erase(std::remove(l.begin(), l.end(), callback), l.end());
}

// A callback may unregister itself or others; one that lies in a file
// closed meanwhile is gone from the list and is not called.
static void tell_unloading(int id, void* module)
{
  const auto told = unload_notifications;
  for (AVLMPluginUnloading_f f : told) {
    auto& l = unload_notifications;
    if (std::find(l.begin(), l.end(), f) != l.end()) f(id, module);
  }
  if (!module) return;
  auto& l = unload_notifications;
  l.erase(std::remove_if(l.begin(), l.end(),
                         [&](AVLMPluginUnloading_f f) { return avlm_lives_in((const void*)f, module); }),
          l.end());
}

static void unload_all()
{
  for (int id = 0; id < (int)registry.size(); id++) {
    AvlmCurrent cur(id);
    if (registry[id].stop) registry[id].stop();
    void* module = registry[id].module;
    if (module) {
      forget_plugin(id, module);
      dlclose(module);
    } else {
      tell_unloading(id, nullptr);
    }
  }
  avlm_current = -1;
  registry.clear();
  reset_other_registries();
  avlm_reset_data();
}

static void reload()
{
  reload_pending = false;
  disable_all();
  unload_all();
  create_root_menu();
  plat_wait_box("Plugin Replacement", "Press OK after copying over Plugin(s)", unattended);
  char app_path[AVLM_PATH_CHARS] = {};
  if (auto path = AVLM_HOOK(AVLMGetSystemPath_f)) path(app_path);
  app_path[AVLM_PATH_CHARS - 1] = 0;
  scan_and_load(app_path);
  enable_all();
}

// ===========================================================================
// Entry points of the simulator
// ===========================================================================

AVLM_EXPORT void AVLMSetUnattended(int32_t on) { unattended = on; }

AVLM_EXPORT int32_t AVLMInitializePlugins(const char* app_path, AVLMHooks* hooks)
{
  if (!registry.empty()) AVLMShutdownPlugins();
  avlm_hooks = hooks;
  avlm_current = 0;
  create_root_menu();
  avlm_read_navigation_addresses();
  scan_and_load(app_path ? app_path : "");
  enable_all();
  return 1;
}

AVLM_EXPORT void AVLMShutdownPlugins()
{
  disable_all();
  unload_all();
}

AVLM_EXPORT int32_t AVLMEventHook(int32_t code, float elapsed, float value, intptr_t param,
                                  intptr_t param2)
{
  (void)elapsed, (void)value, (void)param2;
  int message = 0;
  switch (code) {
  case 0:
    avlm_run_frame();
    if (reload_pending) reload();
    return 1;
  case 1: avlm_end_view_camera(); return 1;
  case 2: message = AVLM_MSG_WORLD_EVENT; break;
  case 3: message = AVLM_MSG_AIRCRAFT_LOADED; break;
  case 4: message = AVLM_MSG_FLIGHT_RESET; break;
  case 6: message = AVLM_MSG_REGION_LOADED; break;
  default: return 1;
  }
  AvlmCurrent sim(0);
  AVLMSendMessageToPlugin(-1, message, code == 3 ? param : 0);
  return 1;
}

// ===========================================================================
// Registry services for plugins
// ===========================================================================

AVLM_EXPORT int32_t AVLMGetMyID()
{
  if (avlm_current == -1)
    avlm_log("WARNING: dispatched plugin requested without pointing to a plugin.\n");
  return avlm_current;
}

AVLM_EXPORT int32_t AVLMCountPlugins() { return (int32_t)registry.size(); }

AVLM_EXPORT int32_t AVLMGetNthPlugin(int32_t index) { return known(index) ? index : -1; }

AVLM_EXPORT int32_t AVLMFindPluginByPath(const char* path)
{
  if (!path) return -1;
  for (int id = 0; id < (int)registry.size(); id++)
    if (registry[id].path == path) return id;
  return -1;
}

AVLM_EXPORT int32_t AVLMFindPluginBySignature(const char* signature)
{
  if (!signature) return -1;
  for (int id = 0; id < (int)registry.size(); id++)
    if (registry[id].signature == signature) return id;
  return -1;
}

AVLM_EXPORT int32_t AVLMGetPluginInfo(int32_t id, char* name, char* path, char* signature,
                                      char* description)
{
  if (!known(id)) return 0;
  const Plugin& p = registry[id];
  avlm_copy(name, p.name.c_str(), AVLM_NAME_CHARS);
  avlm_copy(path, p.path.c_str(), AVLM_PATH_CHARS);
  avlm_copy(signature, p.signature.c_str(), AVLM_NAME_CHARS);
  avlm_copy(description, p.description.c_str(), AVLM_NAME_CHARS);
  return 1;
}

AVLM_EXPORT int32_t AVLMIsPluginEnabled(int32_t id) { return known(id) && registry[id].enabled; }

AVLM_EXPORT int32_t AVLMEnablePlugin(int32_t id)
{
  if (id < 1 || !known(id)) return 0;
  if (registry[id].enabled) return 1;
  if (AVPluginEnable_f enable = registry[id].enable) {
    AvlmCurrent cur(id);
    const bool agreed = enable() != 0;
    if (known(id)) registry[id].enabled = agreed;
  } else {
    registry[id].enabled = true;
  }
  return known(id) && registry[id].enabled;
}

AVLM_EXPORT void AVLMDisablePlugin(int32_t id)
{
  if (id < 1 || !known(id) || !registry[id].enabled) return;
  release_plugin_services(id);
  registry[id].enabled = false;
  if (AVPluginDisable_f disable = registry[id].disable) {
    AvlmCurrent cur(id);
    disable();
  }
}

AVLM_EXPORT void AVLMSendMessageToPlugin(int32_t target, int32_t message, intptr_t param)
{
  const int sender = avlm_current;
  auto deliver = [&](int id) {
    AVPluginReceiveMessage_f receive = registry[id].receive;
    if (receive) avlm_guarded(id, [&] { receive(sender, message, param); });
  };
  if (target == -1) {
    for (int id = 0; id < (int)registry.size(); id++) deliver(id);
  } else if (known(target)) {
    deliver(target);
  }
}

AVLM_EXPORT void AVLMReloadPlugins() { reload_pending = true; }
