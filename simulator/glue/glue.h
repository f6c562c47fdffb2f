// glue.h -- the simulator's side of the plugin interface: loading the plugin
// manager and the widget library, the callback table handed to the manager,
// and the forwarding functions through which the simulator tells the
// manager what it does and asks it what plugins want.  Every forwarding
// function answers as if no plugin existed while no manager is bound.
#pragma once

#include <cstdint>

#include "AVLMHooks.h"

// ---------------------------------------------------------------------------
// Host state: alive for the whole run, zero until AVPInitializePlugins.
// ---------------------------------------------------------------------------

extern void* avlmDLL;        // the manager library, null when absent
extern void* widgetDLL;      // the widget library; nothing is bound from it
extern AVLMHooks avlmHooks;  // the one callback table; the manager keeps its address
extern int hasMouse;         // 1 while a plugin window holds the mouse after a press

// Entry points bound from the manager; each stays null while the manager is
// missing or lacks that export.
extern AVLMInitializePlugins_f avlmInitializePlugins;
extern AVLMShutdownPlugins_f avlmShutdownPlugins;
extern AVLMDoDrawingHook_f avlmDoDrawingHook;
extern AVLMMouseClickHook_f avlmMouseClickHook;
extern AVLMKeyPressHook_f avlmKeyPressHook;
extern int (*avlmEventHook)(int event, float time, float value, intptr_t a, intptr_t b);
extern AVLMCameraHook_f avlmCameraHook;
extern AVLMRegisterDataAccessor_f avlmRegisterDataAccessor;
extern AVLMUnregisterDataAccessor_f avlmUnregisterDataAccessor;
extern AVLMMenuHook_f avlmMenuHook;
extern AVLMCheckMenuHook_f avlmCheckMenuHook;
extern AVLMMenuItemEnabled_f avlmMenuItemEnabled;
extern int (*avlmGetNumberPlanesToHandle)(int max, int just_record);
extern void (*avlmUpdatePlaneNameAndPath)(int s, char* name, char* path);

// (glue_load.cpp) Puts the loader and the forwarders below into the framework's host table
// (KL_host), so that start-up, shut-down, the frame loop, the window
// procedure and the menus reach them.
void glue_hook_host();

// ---------------------------------------------------------------------------
// Loading and finishing
// ---------------------------------------------------------------------------

// (glue_load.cpp) Loads "Resources/plugins/AVLM.so" under the program folder app_path
// (absolute, ending in '/'), binds the manager's entry points, loads
// "AVWidgets.so" beside it for plugins to find, fills avlmHooks and hands
// it to the manager.  A missing library means no plugins, silently; one
// that is there but does not load, or lacks its start-up entry, is one line
// in "Error.out" and no plugins.  Gives the manager's answer, 0 without one.
int AVPInitializePlugins(const char* app_path);

// Tells the manager the run is over; nothing without one.
void AVPShutdownPlugins();

// ---------------------------------------------------------------------------
// Drawing, mouse, keys and menus (reached through the framework's AVP*
// functions of the same name without the prefix "glue_")
// ---------------------------------------------------------------------------

// Drawing codes 2..17 around the simulator's own drawing of each phase:
// 1 draw, 0 a plugin asked to skip it.  1 while a settings screen is open.
int glue_AVPDoDrawingHook(int code);
// A press (down 1) or release (0) at program coordinates: 0 a plugin took
// it.  Clicks in the menu strip stay the simulator's unless a plugin window
// holds the mouse, and then reach it clamped to the strip's lower edge;
// clicks inside an open menu's items stay the simulator's.
int glue_AVPMouseClickHook(int x, int y, int down);
// A key-down or key-up message of the window procedure, handed on as the
// window-message numbers 256 and 257: 0 a plugin took it.
int glue_AVPKeyPressHook(int message, int wParam, int lParam);
// 1 when the item is not a plugin's (the simulator runs the command).
int glue_AVPHandleMenu(int code);
// 1 when not a plugin's item; else *state is -1 no mark, 0 unchecked, 1 checked.
int glue_AVPCheckMenu(int menu, int item, int* state);
// 1 when enabled or not a plugin's item.
int glue_AVPMenuItemEnabled(int menu, int item);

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

// ---------------------------------------------------------------------------
// The callbacks behind the table's slots (AVCallbacks.cpp)
// ---------------------------------------------------------------------------

// Fills every slot of the table (version, size, slot 6 null).
void AV_fill_hooks(AVLMHooks* hooks);
