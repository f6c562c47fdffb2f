// AVLM_menus.cpp -- plugin menus on the simulator's menus: each plugin menu
// is one simulator menu with its items' reference values, check marks and
// enabled flags, and the owner's handler; the root "Plugins" menu belongs
// to plugin 0.  The simulator asks whether a clicked item is a plugin's,
// which mark an item shows and whether it is enabled.
#include <vector>

#include "AVLM_internal.h"
#include "AVLM_walk.h"

#define AVLM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Item {
  int id;      // the simulator's item id: menu number x 100 + index
  void* refcon;
  int check;   // AVLM_MENU_NO_CHECK / UNCHECKED / CHECKED
  int enabled;
};

struct Menu {
  int number; // the simulator's menu, -1 when it had none free
  void* refcon;
  std::vector<Item> items;
  AVLMMenuHandler_f handler;
  int owner;
  bool dead = false;
};

AvlmRegistry<Menu> menus; // in creation order
Menu* root;

Item* item_of(AVLMMenuID menu, int index)
{
  Menu* m = menus.find(menu);
  if (!m || index < 0 || index >= (int)m->items.size()) return nullptr;
  return &m->items[index];
}

void set_title(const Menu* m, int index, const char* name, int force_english)
{
  if (auto title = AVLM_HOOK(AVLMSetMenuTitle_f))
    title(m->number, index, const_cast<char*>(name ? name : ""), force_english);
}

void blank_items(Menu* m)
{
  for (int i = 0; i < (int)m->items.size(); i++) set_title(m, i, "", 1);
  m->items.clear();
}

void free_simulator_menu(const Menu* m)
{
  if (m->number < 0) return;
  if (auto destroy = AVLM_HOOK(AVLMDestroyMenu_f)) destroy(m->number);
}

} // namespace

// At every unload of all plugins: every menu's items lose their titles,
// its simulator menu is freed and the record goes, the root one included.
void avlm_reset_menus()
{
  while (!menus.live.empty()) {
    Menu* m = menus.live.front();
    blank_items(m);
    m->handler = nullptr;
    free_simulator_menu(m);
    menus.remove(m);
  }
  root = nullptr;
}

void avlm_forget_menus(int id, void* module)
{
  for (Menu* m : std::vector<Menu*>(menus.live)) {
    if (m == root || (m->owner != id && !avlm_lives_in((const void*)m->handler, module))) continue;
    blank_items(m);
    m->handler = nullptr;
    free_simulator_menu(m);
    menus.remove(m);
  }
}

void avlm_create_root_menu()
{
  AvlmCurrent sim(0);
  root = (Menu*)AVLMCreateMenu("Plugins", nullptr, 0, nullptr, nullptr);
}

AVLM_EXPORT AVLMMenuID AVLMFindPluginsMenu() { return root; }

AVLM_EXPORT AVLMMenuID AVLMCreateMenu(const char* name, AVLMMenuID parent_menu,
                                      int32_t parent_item, AVLMMenuHandler_f handler,
                                      void* menu_refcon)
{
  const Menu* parent = menus.find(parent_menu);
  int number = -1;
  if (auto create = AVLM_HOOK(AVLMCreateMenu_f))
    number = create(parent ? parent->number : 0, parent_item, const_cast<char*>(name ? name : ""));
  Menu* m = new Menu{number, menu_refcon, {}, handler, avlm_current};
  menus.live.push_back(m);
  return m;
}

AVLM_EXPORT void AVLMClearAllMenuItems(AVLMMenuID menu)
{
  Menu* m = menus.find(menu);
  if (!m || m->owner != avlm_current) return;
  blank_items(m);
}

AVLM_EXPORT void AVLMDestroyMenu(AVLMMenuID menu)
{
  Menu* m = menus.find(menu);
  if (!m || m->owner != avlm_current) return;
  blank_items(m);
  free_simulator_menu(m);
  if (m == root) root = nullptr;
  menus.remove(m);
}

AVLM_EXPORT int32_t AVLMAppendMenuItem(AVLMMenuID menu, const char* name, void* item_refcon,
                                       int32_t force_english)
{
  Menu* m = menus.find(menu);
  if (!m || (int)m->items.size() >= AVLM_MENU_ITEMS) return -1;
  const int index = (int)m->items.size();
  int id = -1;
  if (auto append = AVLM_HOOK(AVLMAppendMenu_f))
    id = append(m->number, index, const_cast<char*>(name ? name : ""), force_english);
  m->items.push_back({id, item_refcon, AVLM_MENU_NO_CHECK, 1});
  return index;
}

AVLM_EXPORT void AVLMAppendMenuSeparator(AVLMMenuID menu)
{
  AVLMAppendMenuItem(menu, "-", nullptr, 1);
}

AVLM_EXPORT void AVLMSetMenuItemName(AVLMMenuID menu, int32_t index, const char* name,
                                     int32_t force_english)
{
  if (item_of(menu, index)) set_title((const Menu*)menu, index, name, force_english);
}

AVLM_EXPORT void AVLMCheckMenuItem(AVLMMenuID menu, int32_t index, int32_t state)
{
  if (Item* it = item_of(menu, index)) it->check = state;
}

AVLM_EXPORT int32_t AVLMCheckMenuItemState(AVLMMenuID menu, int32_t index, int32_t* state)
{
  const Item* it = item_of(menu, index);
  const int s = it ? it->check : 0;
  if (state) *state = s;
  return s;
}

AVLM_EXPORT void AVLMEnableMenuItem(AVLMMenuID menu, int32_t index, int32_t enabled)
{
  if (Item* it = item_of(menu, index)) it->enabled = enabled;
}

// ===========================================================================
// Entry points of the simulator
// ===========================================================================

AVLM_EXPORT int32_t AVLMMenuHook(int32_t item_id)
{
  for (Menu* m : menus.live)
    for (const Item& it : m->items) {
      if (it.id != item_id) continue;
      // The handler may destroy its menu: nothing of it is used after.
      AVLMMenuHandler_f handler = m->handler;
      void *menu_refcon = m->refcon, *item_refcon = it.refcon;
      if (handler && it.enabled) {
        AvlmRegistry<Menu>::Hold hold(menus);
        avlm_guarded(m->owner, [&] { handler(menu_refcon, item_refcon); });
      }
      return 0;
    }
  return 1;
}

AVLM_EXPORT int32_t AVLMCheckMenuHook(int32_t menu, int32_t index, int32_t* state)
{
  for (const Menu* m : menus.live) {
    if (m->number != menu || index < 0 || index >= (int)m->items.size()) continue;
    const int check = m->items[index].check;
    if (check < AVLM_MENU_NO_CHECK || check > AVLM_MENU_CHECKED) continue;
    if (state) *state = check - 1;
    return 0;
  }
  return 1;
}

AVLM_EXPORT int32_t AVLMMenuItemEnabled(int32_t menu, int32_t index)
{
  for (const Menu* m : menus.live) {
    if (m->number != menu) continue;
    if (index < 0 || index >= (int)m->items.size()) return 1;
    if (m->owner >= 0 && !AVLMIsPluginEnabled(m->owner)) return 0;
    return m->items[index].enabled;
  }
  return 1;
}
