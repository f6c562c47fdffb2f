// glue.h -- the simulator's side of the plugin interface: the forwarding
// functions through which the simulator tells the plugin manager what it
// does and asks it what plugins want.  Every forwarding function answers as
// if no plugin existed while no plugin manager is bound.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// Entry points bound from the plugin manager; each stays null while the
// manager is missing or lacks that export.
// ---------------------------------------------------------------------------

extern int (*avlmEventHook)(int event, float time, float value, intptr_t a, intptr_t b);
extern void (*avlmUpdatePlaneNameAndPath)(int s, char* name, char* path);

// ---------------------------------------------------------------------------
// Aircraft bookkeeping
// ---------------------------------------------------------------------------

// Lets a plugin choose the aircraft file of slot s.  name and path are the
// caller's KL_STR buffers (file name and full path); when a plugin has
// assigned a file to the slot (never slot 0) both are replaced, otherwise
// both are left as they are.  The caller checks what comes back: it is an
// outside name.
void AVPUpdatePlaneNameAndPath(int s, char* name, char* path);

// ---------------------------------------------------------------------------
// Simulator events
// ---------------------------------------------------------------------------

// Event codes: 0 flight loop, 1 view command, 2 crash, 3 aircraft loaded
// (a = the slot), 4 flight reset, 6 region loaded.  Returns the manager's
// answer, 1 without a manager.
int AVPEventHook(int event, float time, float value, int a, int b);

// Lets a plugin rewrite the camera (position in local metres, angles in
// degrees, zoom); 0 when it did, non-zero when the simulator keeps its own.
int AVPCameraHook(float* x, float* y, float* z, float* pitch, float* heading, float* roll,
                  float* zoom);

// The number of aircraft slots (slot 0 included) the simulator flies
// itself; max while no plugin manager is bound, never more than max nor
// less than 1.  just_record is passed on to the manager.
int AVPGetNumberPlanesToHandle(int max, int just_record);
extern int (*avlmGetNumberPlanesToHandle)(int max, int just_record);
