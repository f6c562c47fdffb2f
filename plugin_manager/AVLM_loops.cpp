// AVLM_loops.cpp -- plugins acting in time with the simulation: flight
// loops called every frame or at set intervals on the simulator's clock,
// camera control by one plugin at a time, and the simulator's keys and
// button commands driven by plugins, with held buttons pressed again every
// frame.
#include <vector>

#include "AVLM_internal.h"
#include "AVLM_walk.h"

#define AVLM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct FlightLoop {
  float last_time = 0;     // the clock at its last call (or registration)
  int last_cycle = 0;      // the cycle counter then
  float interval = 0;      // > 0 seconds, < 0 dispatches, 0 off
  AVLMFlightLoop_f callback = nullptr;
  int owner = 0;
  void* refcon = nullptr;
  bool dead = false;
};

AvlmRegistry<FlightLoop> loops;
int cycle;                 // dispatches of the whole run
float previous_dispatch;   // the clock at the previous dispatch; 0 before the first

struct Camera {
  bool active = false;
  int controller = -1;
  int how = 0;
  AVLMCameraControl_f callback = nullptr;
  void* refcon = nullptr;
} camera;

std::vector<int32_t> held; // button commands pressed and not released, in order

float now()
{
  auto clock = AVLM_HOOK(AVLMGetElapsedTime_f);
  return clock ? clock() : 0.0f;
}

void press(int32_t button, int32_t release)
{
  auto slot = AVLM_HOOK(AVLMCommandButtonPress_f);
  if (!slot) return;
  int32_t list[2] = {button, 0};
  slot(list, release, 0);
  slot(list, release, 1);
}

bool due(const FlightLoop& r, float t)
{
  if (r.interval > 0) return t >= r.last_time + r.interval;
  if (r.interval < 0) return cycle >= (int)(r.last_cycle - r.interval);
  return false;
}

} // namespace

// ===========================================================================
// Within the manager
// ===========================================================================

void avlm_run_frame()
{
  if (!held.empty()) {
    if (auto slot = AVLM_HOOK(AVLMCommandButtonPress_f)) {
      std::vector<int32_t> list = held;
      list.push_back(0);
      slot(list.data(), 0, 1);
    }
  }
  const float t = now();
  cycle++;
  // A callback may register or remove loops, its own included: the walk
  // skips removed records and leaves new ones for the next dispatch.
  loops.walk([&](FlightLoop* r) {
    if (!due(*r, t) || !avlm_may_call(r->owner)) return false;
    const float since_call = t - r->last_time, since_loop = t - previous_dispatch;
    float next = r->interval;
    {
      AvlmCurrent cur(r->owner);
      next = r->callback(since_call, since_loop, cycle, r->refcon);
    }
    if (!r->dead) {
      r->interval = next;
      r->last_time = t;
      r->last_cycle = cycle;
    }
    return false;
  });
  previous_dispatch = t;
}

static void end_camera(bool tell)
{
  if (tell && camera.active && camera.callback) {
    const AVLMCameraControl_f cb = camera.callback;
    void* const refcon = camera.refcon;
    const int who = camera.controller;
    camera.active = false; // a callback that takes control again keeps it
    camera.controller = -1;
    avlm_guarded(who, [&] { cb(nullptr, 1, refcon); });
    return;
  }
  camera.active = false;
  camera.controller = -1;
}

void avlm_end_view_camera()
{
  if (camera.active && camera.how == AVLM_CAMERA_UNTIL_VIEW_CHANGES) end_camera(true);
}

void avlm_release_loops(int id)
{
  if (!camera.active || camera.controller != id) return;
  // The plugin is still enabled here, so the guard lets the notice through.
  end_camera(true);
}

void avlm_forget_loops(int id, void* module)
{
  for (FlightLoop* r : std::vector<FlightLoop*>(loops.live))
    if (r->owner == id || avlm_lives_in((const void*)r->callback, module)) loops.remove(r);
  if (camera.controller == id || avlm_lives_in((const void*)camera.callback, module))
    camera = Camera{};
}

void avlm_reset_loops()
{
  loops.clear();
  camera = Camera{};
}

// ===========================================================================
// Services for plugins
// ===========================================================================

AVLM_EXPORT float AVLMGetElapsedTime() { return now(); }

AVLM_EXPORT int32_t AVLMGetCycleNumber() { return cycle; }

AVLM_EXPORT void AVLMRegisterFlightLoopCallback(AVLMFlightLoop_f callback, float interval,
                                                void* refcon)
{
  if (!callback) return;
  auto* r = new FlightLoop;
  r->last_time = now();
  r->last_cycle = cycle;
  r->interval = interval;
  r->callback = callback;
  r->owner = avlm_current;
  r->refcon = refcon;
  loops.live.push_back(r);
}

AVLM_EXPORT void AVLMUnregisterFlightLoopCallback(AVLMFlightLoop_f callback, void* refcon)
{
  for (FlightLoop* r : loops.live)
    if (r->callback == callback && r->refcon == refcon) {
      loops.remove(r);
      return;
    }
}

AVLM_EXPORT void AVLMSetFlightLoopCallbackInterval(AVLMFlightLoop_f callback, float interval,
                                                   int32_t relative_to_now, void* refcon)
{
  const float t = now();
  for (FlightLoop* r : loops.live)
    if (r->callback == callback && r->refcon == refcon) {
      r->interval = interval;
      if (relative_to_now) r->last_time = t;
    }
}

AVLM_EXPORT void AVLMControlCamera(int32_t how, AVLMCameraControl_f callback, void* refcon)
{
  camera.active = true;
  camera.controller = avlm_current;
  camera.how = how;
  camera.callback = callback;
  camera.refcon = refcon;
}

AVLM_EXPORT void AVLMDontControlCamera() { camera.active = false; }

AVLM_EXPORT int32_t AVLMIsCameraBeingControlled(int32_t* how)
{
  if (camera.active && how) *how = camera.how;
  return camera.active;
}

AVLM_EXPORT void AVLMReadCameraPosition(AVLMCameraPosition_t* p)
{
  if (!p) return;
  *p = AVLMCameraPosition_t{};
  if (auto slot = AVLM_HOOK(AVLMReadCameraPosition_f))
    slot(&p->x, &p->y, &p->z, &p->pitch, &p->heading, &p->roll, &p->zoom);
}

AVLM_EXPORT void AVLMSimulateKeyPress(int32_t key_type, int32_t key)
{
  if (auto slot = AVLM_HOOK(AVLMSimulateKeyPress_f)) slot(key_type, key);
}

AVLM_EXPORT void AVLMSpeakString(const char* text)
{
  if (!text) return;
  if (auto slot = AVLM_HOOK(AVLMSpeakString_f)) slot(const_cast<char*>(text));
}

AVLM_EXPORT void AVLMCommandKeyStroke(int32_t command)
{
  if (command < 0 || command > 93) return;
  if (auto slot = AVLM_HOOK(AVLMCommandKeyStroke_f)) slot(command);
}

AVLM_EXPORT void AVLMCommandButtonPress(int32_t button)
{
  press(button, 0);
  held.push_back(button);
}

AVLM_EXPORT void AVLMCommandButtonRelease(int32_t button)
{
  press(button, 1);
  for (auto it = held.begin(); it != held.end(); ++it)
    if (*it == button) {
      held.erase(it);
      break;
    }
}

AVLM_EXPORT void AVLMReloadScenery()
{
  if (auto slot = AVLM_HOOK(AVLMShiftScenery_f)) slot();
}

// The simulator's camera each frame: the controller may rewrite it.
// Answers 0 when the plugin's position is to be used.
AVLM_EXPORT int32_t AVLMCameraHook(float* x, float* y, float* z, float* pitch, float* heading,
                                   float* roll, float* zoom)
{
  if (!camera.active) return 1;
  float* const v[7] = {x, y, z, pitch, heading, roll, zoom};
  AVLMCameraPosition_t p{};
  float* const f[7] = {&p.x, &p.y, &p.z, &p.pitch, &p.heading, &p.roll, &p.zoom};
  for (int i = 0; i < 7; i++) *f[i] = v[i] ? *v[i] : 0.0f;
  const int who = camera.controller;
  if (!avlm_may_call(who)) {
    end_camera(false);
    return 1;
  }
  const AVLMCameraControl_f cb = camera.callback;
  int r = 0;
  if (cb) {
    AvlmCurrent cur(who);
    r = cb(&p, 0, camera.refcon);
  }
  if (!r) {
    end_camera(false);
    return 1;
  }
  for (int i = 0; i < 7; i++)
    if (v[i]) *v[i] = *f[i];
  return 1 - r;
}
