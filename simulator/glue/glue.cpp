// glue.cpp -- the host's state and the forwarding to the plugin manager.
#include "glue.h"

#include "KL_TYPES.h"
#include "Kl_MNW.h"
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
  // The box starts inside out, so a menu without named items ends with left 9999 and right 0,
  // which no point satisfies.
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

// The order of the tests matters: a click in the strip is first refused or clamped, and the
// clamped height is the one compared with the open menu and sent to the manager.
int glue_AVPMouseClickHook(int x, int y, int down)
{
  if (!avlmMouseClickHook || settings_screen_open()) return 1;
  const float strip = mnw.yoff + MENU_STRIP_BOTTOM;
  if (y > strip) {
    // With yoff 0, a new press at 760 belongs to the simulator, but a drag that began in a plugin
    // window and is let go there is reported at 750.
    if (!hasMouse) return 1;
    y = (int)strip;
  }
  if (inside_open_menu(x, y)) return 1;
  const int r = avlmMouseClickHook(x, y, down);
  // Only a press the manager answered with 0 takes hold of the mouse; a release lets go whatever
  // the answer.
  hasMouse = down ? (r == 0) : 0;
  return r;
}

// The manager takes key messages by their window-message numbers.
enum { KEY_DOWN_MESSAGE = 256, KEY_UP_MESSAGE = 257 };

int glue_AVPKeyPressHook(int message, int wParam, int lParam)
{
  if (!avlmKeyPressHook || settings_screen_open()) return 1;
  // Other messages go through with their number unchanged.
  if (message == PLAT_MSG_KEYDOWN) message = KEY_DOWN_MESSAGE;
  else if (message == PLAT_MSG_KEYUP) message = KEY_UP_MESSAGE;
  return avlmKeyPressHook(message, wParam, lParam);
}

int glue_AVPHandleMenu(int code) { return avlmMenuHook ? avlmMenuHook(code) : 1; }

int glue_AVPCheckMenu(int menu, int item, int* state)
{
  // Without a manager *state is not written, so the caller may read it only when the answer is not
  // 1.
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
  // The lower limit is tested first, so slot 0 stays with the simulator whatever the manager says.
  // With max 10, an answer of 0 becomes 1 and 12 becomes 10.
  return n < 1 ? 1 : n > max ? max : n;
}
