// AVLM_internal.h -- what the manager's own files share: the simulator's
// table, the log, the registry's guard.  Nothing here is exported.
#pragma once

#include <cstddef>
#include <cstdint>

#include "AVLM.h"

// The simulator's callback table; null until initialisation.
extern AVLMHooks* avlm_hooks;

// A slot of the table, or null when the table is missing or too short to
// hold it (an older simulator).
#define AVLM_HOOK(slot)                                                                      \
  ((avlm_hooks && avlm_hooks->structSize >=                                                 \
                      (intptr_t)(offsetof(AVLMHooks, slot) + sizeof(avlm_hooks->slot)))      \
       ? avlm_hooks->slot                                                                    \
       : nullptr)

// Writes the pieces in turn through the table's debug slot ("Error.out").
void avlm_log(const char* a, const char* b = nullptr, const char* c = nullptr);

// Copies text into a buffer of size bytes, cut to fit and terminated.
void avlm_copy(char* out, const char* text, size_t size);

// Whether the guard lets a call into plugin id go ahead: the plugin exists
// and is enabled (plugin 0 while the registry is still empty).  Code
// registered while no plugin ran (id -1) always runs, as id -1.
bool avlm_may_call(int id);
extern int avlm_current; // the plugin whose code runs; -1 none

// The one guard around every call into a plugin: the callee is current
// while it runs, a disabled one is skipped, and the previous current plugin
// comes back however the call ends.
struct AvlmCurrent {
  int saved;
  explicit AvlmCurrent(int id) : saved(avlm_current) { avlm_current = id; }
  ~AvlmCurrent() { avlm_current = saved; }
  AvlmCurrent(const AvlmCurrent&) = delete;
  AvlmCurrent& operator=(const AvlmCurrent&) = delete;
};

template <typename F> inline void avlm_guarded(int id, F&& call)
{
  const bool may = avlm_may_call(id);
  AvlmCurrent cur(id);
  if (may) call();
}

// Whether the code at address lies in the loaded file module (a handle of
// the platform's library loader); false for a null address or module.
bool avlm_lives_in(const void* address, void* module);

// (each file below) Plugin id's file module is about to be closed, or the
// plugin refused to start: everything it owns and everything whose code
// lies in its file goes, so that nothing calls into a closed file.
void avlm_forget_data(int id, void* module);
void avlm_forget_display(int id, void* module);
void avlm_forget_menus(int id, void* module);
void avlm_forget_loops(int id, void* module);
void avlm_forget_planes(int id, void* module);

// (AVLM_data.cpp) At every unload of all plugins: the data references of
// plugins other than 0 go, the shared items' notification lists are
// emptied, and every shared item is registered again as plugin 0's so its
// name still resolves.
void avlm_reset_data();

// (AVLM_display.cpp) At every unload of all plugins: drawing callbacks,
// sniffers, windows and hot keys go, focus and the mouse holder are
// cleared.  When plugin id is disabled: its window gives the keyboard back
// and, holding the mouse, is sent the release.
void avlm_reset_display();
void avlm_release_display(int id);

// (AVLM_menus.cpp) At every unload of all plugins every menu goes, the root
// one included; the root menu is then made again, owned by plugin 0.
void avlm_reset_menus();
void avlm_create_root_menu();

// (AVLM_loops.cpp) The frame's work: held buttons resent, then the flight
// loops.  A view change ends camera control of the until-the-view-changes
// kind.  When plugin id is disabled its camera control ends with notice;
// at every unload of all plugins the loops and camera control go (the
// cycle counter and the held buttons stay).
void avlm_run_frame();
void avlm_end_view_camera();
void avlm_release_loops(int id);
void avlm_reset_loops();

// (AVLM_nav.cpp) At start-up: the addresses of the simulator's navigation
// and flight-plan arrays, from its private byte-block rows.
void avlm_read_navigation_addresses();

// (AVLM_planes.cpp) When plugin id is disabled, the other aircraft it owns
// are released on its behalf; at every unload of all plugins the owner,
// the queue and the counts go.
void avlm_release_planes(int id);
void avlm_reset_planes();
