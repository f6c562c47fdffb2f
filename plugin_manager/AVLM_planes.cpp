// AVLM_planes.cpp -- the other aircraft for plugins: one plugin at a time
// owns them (the others wait in a queue), chooses their files, limits how
// many the simulator flies, switches off the simulator's driving of single
// aircraft and draws aircraft itself; any plugin may load the user's
// aircraft or place the user at an airport.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AVLM_internal.h"

#define AVLM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Waiting {
  AVLMPlanesAvailable_f callback;
  void* refcon;
  int plugin;
};

int owner = -1;
std::vector<std::string> models; // aircraft file paths by slot
int active = -1;                 // how many the owner wants flown; -1 none set
int aircraft = -1;               // the simulator's slot count as last told
bool loading;                    // while the manager asks the simulator to load
std::vector<Waiting> waiting;

void set_ai(int slot, int value)
{
  char name[64];
  snprintf(name, sizeof name, "sim/private/net_disables/ai_loc[%d]", slot);
  if (AVLMDataRef ref = AVLMFindDataRef(name)) AVLMSetDatai(ref, value);
}

// Loads path into slot through the simulator, the file name being the
// text after the last "/".
void load(int slot, const char* path)
{
  auto slot_load = AVLM_HOOK(AVLMLoadPlane_f);
  if (!slot_load || !path) return;
  char full[AVLM_PATH_CHARS], file[AVLM_PATH_CHARS];
  avlm_copy(full, path, sizeof full);
  const char* cut = strrchr(full, '/');
  avlm_copy(file, cut ? cut + 1 : full, sizeof file);
  loading = true;
  slot_load(slot, full, file);
  loading = false;
}

void release()
{
  owner = -1;
  active = -1;
  models.clear();
  std::vector<Waiting> taken;
  taken.swap(waiting);
  for (int i = 1; i < aircraft; i++) set_ai(i, 0);
  for (const Waiting& w : taken) avlm_guarded(w.plugin, [&] { w.callback(w.refcon); });
}

} // namespace

void avlm_release_planes(int id)
{
  if (owner != id || id < 0) return;
  AvlmCurrent cur(id);
  release();
}

void avlm_forget_planes(int id, void* module)
{
  waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                               [&](const Waiting& w) {
                                 return w.plugin == id ||
                                        avlm_lives_in((const void*)w.callback, module);
                               }),
                waiting.end());
  if (owner == id && id >= 0) {
    AvlmCurrent cur(id);
    release();
  }
}

void avlm_reset_planes()
{
  waiting.clear();
  owner = -1;
  active = -1;
  aircraft = -1;
  loading = false;
  models.clear();
}

// ===========================================================================
// Services for plugins
// ===========================================================================

AVLM_EXPORT void AVLMSetUsersAircraft(const char* path) { load(0, path); }

AVLM_EXPORT void AVLMPlaceUserAtAirport(const char* identifier)
{
  if (!identifier) return;
  char id[AVLM_NAME_CHARS];
  avlm_copy(id, identifier, sizeof id);
  if (auto slot = AVLM_HOOK(AVLMLoadAirport_f)) slot(id);
}

AVLM_EXPORT void AVLMCountAircraft(int32_t* total, int32_t* active_out, int32_t* controller)
{
  auto count = AVLM_HOOK(AVLMCountPlanes_f);
  const int32_t n = count ? count() : 0;
  if (total) *total = n;
  if (active_out) *active_out = n;
  if (controller) *controller = owner;
}

AVLM_EXPORT void AVLMGetNthAircraftModel(int32_t index, char* file_name, char* path)
{
  auto slot = AVLM_HOOK(AVLMGetPlaneName_f);
  char p[AVLM_PATH_CHARS] = {}, f[AVLM_PATH_CHARS] = {};
  if (slot) slot(index, p, f);
  p[AVLM_PATH_CHARS - 1] = f[AVLM_PATH_CHARS - 1] = 0;
  avlm_copy(path, p, AVLM_PATH_CHARS);
  avlm_copy(file_name, f, AVLM_PATH_CHARS);
}

AVLM_EXPORT int32_t AVLMAcquirePlanes(char** paths, AVLMPlanesAvailable_f callback, void* refcon)
{
  const int me = avlm_current;
  if (owner == me) return 1;
  if (owner != -1) {
    if (callback) waiting.push_back({callback, refcon, me});
    return 0;
  }
  models.clear();
  active = -1;
  owner = me;
  if (paths)
    for (char** p = paths; *p; p++) models.emplace_back(*p);
  return 1;
}

AVLM_EXPORT void AVLMReleasePlanes()
{
  if (owner == -1 || owner != avlm_current) return;
  release();
}

AVLM_EXPORT void AVLMSetActiveAircraftCount(int32_t count)
{
  if (owner != -1 && owner == avlm_current) active = count;
}

AVLM_EXPORT void AVLMSetAircraftModel(int32_t index, const char* path)
{
  if (owner == -1 || owner != avlm_current || index < 0 || index >= 64 || !path) return;
  if ((int)models.size() <= index) models.resize(index + 1);
  models[index] = path;
  if (aircraft != -1 && index < aircraft) load(index, path);
}

AVLM_EXPORT void AVLMDisableAIForPlane(int32_t index) { set_ai(index, 1); }

AVLM_EXPORT void AVLMDrawAircraft(int32_t plane, float x, float y, float z, float pitch,
                                  float roll, float heading, int32_t full_draw,
                                  AVLMPlaneDrawState_t* state)
{
  if (owner == -1 || owner != avlm_current) return;
  if (auto slot = AVLM_HOOK(AVLMDrawPlane_f))
    slot(plane, x, y, z, pitch, roll, heading, full_draw, state);
}

AVLM_EXPORT void AVLMReinitUsersPlane()
{
  if (owner == -1 || owner != avlm_current) return;
  if (auto slot = AVLM_HOOK(AVLMReinitFlight_f)) slot(208, 201);
}

// ===========================================================================
// Entry points of the simulator
// ===========================================================================

AVLM_EXPORT int32_t AVLMGetNumberPlanesToHandle(int32_t count, int32_t just_record)
{
  aircraft = count;
  if (just_record || loading || owner == -1) return count;
  return active >= 0 && active < count ? active : count;
}

// Asked before the simulator loads a slot by itself: the owner's model for
// it, when there is one, goes into the buffers (AVLM_PATH_CHARS each).
// Nothing is written without an owner, for the user's slot, while the
// manager is loading or for a slot without a model.
AVLM_EXPORT void AVLMUpdatePlaneNameAndPath(int32_t index, char* name, char* path)
{
  if (owner == -1 || loading || index <= 0) return;
  if (index >= (int)models.size() || models[index].empty()) return;
  const std::string& m = models[index];
  avlm_copy(path, m.c_str(), AVLM_PATH_CHARS);
  const size_t cut = m.rfind('/');
  avlm_copy(name, cut == std::string::npos ? m.c_str() : m.c_str() + cut + 1, AVLM_PATH_CHARS);
}
