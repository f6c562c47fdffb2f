/* AVLM.h -- the plugin manager's interface for plugin authors: what a
 * plugin file exports, and the manager's services it may call.
 *
 * Plain C.  A plugin is an ELF shared object named "*.avp" in the folder
 * "Resources/plugins" of the program folder; it is built with its undefined
 * symbols left open, and they are found in the manager, which the simulator
 * loads first with its exports visible to later libraries.
 *
 * Text buffers a plugin hands to the manager must hold at least the size
 * given here (terminator included); the manager never writes more and
 * always terminates what it writes.
 */
#ifndef AVLM_H
#define AVLM_H

#include <stdint.h>

#include "AVLMHooks.h"

#ifdef __cplusplus
extern "C" {
#endif

#define AVLM_NAME_CHARS 256 /* name, signature and description buffers */
/* AVLM_PATH_CHARS (AVLMHooks.h) for file and folder paths. */

/* The manager's own version, given by AVLMGetVersions. */
#define AVLM_MANAGER_VERSION 100

/* The simulator's messages, sent from plugin 0 to every plugin. */
enum {
  AVLM_MSG_WORLD_EVENT = 101,     /* parameter 0 */
  AVLM_MSG_AIRCRAFT_LOADED = 102, /* parameter: the aircraft slot */
  AVLM_MSG_FLIGHT_RESET = 103,    /* parameter 0 */
  AVLM_MSG_REGION_LOADED = 104    /* parameter 0 */
};

/* The entry points of a plugin file.  Only AVPluginStart is required. */
typedef int32_t (*AVPluginStart_f)(char* name, char* signature, char* description);
typedef void (*AVPluginStop_f)(void);
typedef int32_t (*AVPluginEnable_f)(void);
typedef void (*AVPluginDisable_f)(void);
typedef void (*AVPluginReceiveMessage_f)(int32_t sender, int32_t message, intptr_t param);

/* ---- registry, messages, reload ---- */
int32_t AVLMGetMyID(void);              /* -1: no plugin is running */
int32_t AVLMCountPlugins(void);         /* plugin 0 (the simulator) included */
int32_t AVLMGetNthPlugin(int32_t index); /* -1 out of range */
int32_t AVLMFindPluginByPath(const char* path);           /* -1 if none */
int32_t AVLMFindPluginBySignature(const char* signature); /* -1 if none */
/* Copies the plugin's texts (null buffers skipped; path AVLM_PATH_CHARS,
 * the others AVLM_NAME_CHARS); 0 for an id out of range, else 1. */
int32_t AVLMGetPluginInfo(int32_t id, char* name, char* path, char* signature,
                          char* description);
int32_t AVLMIsPluginEnabled(int32_t id);
int32_t AVLMEnablePlugin(int32_t id); /* the resulting enabled state */
void AVLMDisablePlugin(int32_t id);
/* target -1: every plugin; otherwise one id (out of range: nothing). */
void AVLMSendMessageToPlugin(int32_t target, int32_t message, intptr_t param);
void AVLMReloadPlugins(void); /* done at the end of the frame's flight loops */
/* For libraries beside the manager that keep records for plugins: told of
 * each plugin as it is unloaded, after its stop entry and before its file
 * is closed and the manager frees its windows; module is the plugin file's
 * handle from dlopen (null for plugin 0).  Registering twice is one. */
typedef void (*AVLMPluginUnloading_f)(int32_t id, void* module);
void AVLMRegisterUnloadNotification(AVLMPluginUnloading_f callback);
void AVLMUnregisterUnloadNotification(AVLMPluginUnloading_f callback);

/* ---- data references and shared data ---- */
/* Type bits (AVLMHooks.h); a reference may carry several. */
typedef void* AVLMDataRef; /* opaque; an unknown or stale one answers 0 */
typedef void (*AVLMDataChanged_f)(void* refcon);

/* Registers a reference owned by the current plugin; every accessor may be
 * null.  The earliest registration of a name is the one found by name. */
AVLMDataRef AVLMRegisterDataAccessor(
    const char* name, int32_t type_bits, int32_t writable, int32_t (*read_int)(void*),
    void (*write_int)(void*, int32_t), float (*read_float)(void*),
    void (*write_float)(void*, float), double (*read_double)(void*),
    void (*write_double)(void*, double),
    int32_t (*read_int_array)(void*, int32_t*, int32_t, int32_t),
    void (*write_int_array)(void*, int32_t*, int32_t, int32_t),
    int32_t (*read_float_array)(void*, float*, int32_t, int32_t),
    void (*write_float_array)(void*, float*, int32_t, int32_t),
    int32_t (*read_data)(void*, void*, int32_t, int32_t),
    void (*write_data)(void*, void*, int32_t, int32_t), void* read_refcon, void* write_refcon);
void AVLMUnregisterDataAccessor(AVLMDataRef ref);
AVLMDataRef AVLMFindDataRef(const char* name); /* null if none */
int32_t AVLMCanWriteDataRef(AVLMDataRef ref);
int32_t AVLMIsDataRefGood(AVLMDataRef ref);
int32_t AVLMGetDataRefTypes(AVLMDataRef ref);
/* Reads give 0 for an unknown reference, a missing accessor of that kind
 * or a disabled owner; writes are then dropped, as they are for a
 * read-only reference.  The owner is the current plugin while its
 * accessor runs. */
int32_t AVLMGetDatai(AVLMDataRef ref);
void AVLMSetDatai(AVLMDataRef ref, int32_t value);
float AVLMGetDataf(AVLMDataRef ref);
void AVLMSetDataf(AVLMDataRef ref, float value);
double AVLMGetDatad(AVLMDataRef ref);
void AVLMSetDatad(AVLMDataRef ref, double value);
/* With values null the array reads give the total count (bytes for the
 * byte form), otherwise the number copied. */
int32_t AVLMGetDatavi(AVLMDataRef ref, int32_t* values, int32_t offset, int32_t max);
void AVLMSetDatavi(AVLMDataRef ref, int32_t* values, int32_t offset, int32_t count);
int32_t AVLMGetDatavf(AVLMDataRef ref, float* values, int32_t offset, int32_t max);
void AVLMSetDatavf(AVLMDataRef ref, float* values, int32_t offset, int32_t count);
int32_t AVLMGetDatab(AVLMDataRef ref, void* values, int32_t offset, int32_t max);
void AVLMSetDatab(AVLMDataRef ref, void* values, int32_t offset, int32_t count);
/* A shared item of one type whose storage the manager keeps: 1 when
 * shared (callback, when not null, is told of every scalar write), 0 when
 * the name is shared with another type. */
int32_t AVLMShareData(const char* name, int32_t type, AVLMDataChanged_f callback, void* refcon);
/* Removes the first matching notification: 1 when one was removed. */
int32_t AVLMUnshareData(const char* name, int32_t type, AVLMDataChanged_f callback,
                        void* refcon);

/* ---- drawing, windows, mouse and keyboard ---- */
/* Screen coordinates in pixels, x to the right and y up.  Drawing phases
 * 0, 5, .. 55, each with a before pass (before 1) and an after pass; a
 * before pass whose callbacks answer 0 asks the simulator to skip its own
 * drawing of that phase. */
typedef int32_t (*AVLMDrawCallback_f)(int32_t phase, int32_t before, void* refcon);
/* A key sniffer answers 0 to consume the key. */
typedef int32_t (*AVLMKeySniffer_f)(char key, int32_t flags, char virtual_key, void* refcon);
typedef void* AVLMWindowID;
typedef void (*AVLMDrawWindow_f)(AVLMWindowID window, void* refcon);
typedef void (*AVLMHandleKey_f)(AVLMWindowID window, char key, int32_t flags, char virtual_key,
                                void* refcon, int32_t losing_focus);
/* Mouse status: 1 down, 2 drag, 3 up.  Answer 1 to take the click. */
typedef int32_t (*AVLMHandleMouseClick_f)(AVLMWindowID window, int32_t x, int32_t y,
                                          int32_t status, void* refcon);
typedef void* AVLMHotKeyID;
typedef void (*AVLMHotKey_f)(void* refcon);
enum { AVLM_MOUSE_DOWN = 1, AVLM_MOUSE_DRAG = 2, AVLM_MOUSE_UP = 3 };

/* 0 when the same callback, phase, flag and refcon is already registered
 * by this plugin, else 1.  Unregistering answers 1 when one was found. */
int32_t AVLMRegisterDrawCallback(AVLMDrawCallback_f callback, int32_t phase, int32_t before,
                                 void* refcon);
int32_t AVLMUnregisterDrawCallback(AVLMDrawCallback_f callback, int32_t phase, int32_t before,
                                   void* refcon);
int32_t AVLMRegisterKeySniffer(AVLMKeySniffer_f callback, int32_t before_windows, void* refcon);
int32_t AVLMUnregisterKeySniffer(AVLMKeySniffer_f callback, int32_t before_windows,
                                 void* refcon);
/* A new window goes to the front.  A null callback is never called. */
AVLMWindowID AVLMCreateWindow(int32_t left, int32_t top, int32_t right, int32_t bottom,
                              int32_t visible, AVLMDrawWindow_f draw, AVLMHandleKey_f key,
                              AVLMHandleMouseClick_f mouse, void* refcon);
void AVLMDestroyWindow(AVLMWindowID window);
void AVLMGetWindowGeometry(AVLMWindowID window, int32_t* left, int32_t* top, int32_t* right,
                           int32_t* bottom);
void AVLMSetWindowGeometry(AVLMWindowID window, int32_t left, int32_t top, int32_t right,
                           int32_t bottom);
int32_t AVLMGetWindowIsVisible(AVLMWindowID window);
void AVLMSetWindowIsVisible(AVLMWindowID window, int32_t visible);
void* AVLMGetWindowRefCon(AVLMWindowID window);
void AVLMSetWindowRefCon(AVLMWindowID window, void* refcon);
void AVLMTakeKeyboardFocus(AVLMWindowID window); /* null: back to the simulator */
void AVLMBringWindowToFront(AVLMWindowID window);
int32_t AVLMIsWindowInFront(AVLMWindowID window);
/* Flags must match a key's exactly, down or up flag included. */
AVLMHotKeyID AVLMRegisterHotKey(char virtual_key, int32_t flags, const char* description,
                                AVLMHotKey_f callback, void* refcon);
void AVLMUnregisterHotKey(AVLMHotKeyID hot_key);
int32_t AVLMCountHotKeys(void);
AVLMHotKeyID AVLMGetNthHotKey(int32_t index);
/* description: AVLM_NAME_CHARS bytes. */
void AVLMGetHotKeyInfo(AVLMHotKeyID hot_key, char* virtual_key, int32_t* flags,
                       char* description, int32_t* owner);
void AVLMSetHotKeyCombination(AVLMHotKeyID hot_key, char virtual_key, int32_t flags);
void AVLMGetScreenSize(int32_t* width, int32_t* height);
void AVLMGetMouseLocation(int32_t* x, int32_t* y);

/* ---- menus ---- */
/* A menu holds at most AVLM_MENU_ITEMS items; the simulator knows item
 * index i of its menu m as m * 100 + i. */
#define AVLM_MENU_ITEMS 100
typedef void* AVLMMenuID;
typedef void (*AVLMMenuHandler_f)(void* menu_refcon, void* item_refcon);
enum { AVLM_MENU_NO_CHECK = 0, AVLM_MENU_UNCHECKED = 1, AVLM_MENU_CHECKED = 2 };
AVLMMenuID AVLMFindPluginsMenu(void);
AVLMMenuID AVLMCreateMenu(const char* name, AVLMMenuID parent_menu, int32_t parent_item,
                          AVLMMenuHandler_f handler, void* menu_refcon);
void AVLMDestroyMenu(AVLMMenuID menu);       /* by its owner only */
void AVLMClearAllMenuItems(AVLMMenuID menu); /* by its owner only */
/* The new item's index; -1 when the menu is unknown or full. */
int32_t AVLMAppendMenuItem(AVLMMenuID menu, const char* name, void* item_refcon,
                           int32_t force_english);
void AVLMAppendMenuSeparator(AVLMMenuID menu);
/* Item calls with an unknown menu or an index out of range do nothing
 * (the state read then gives and writes 0). */
void AVLMSetMenuItemName(AVLMMenuID menu, int32_t index, const char* name,
                         int32_t force_english);
void AVLMCheckMenuItem(AVLMMenuID menu, int32_t index, int32_t state);
int32_t AVLMCheckMenuItemState(AVLMMenuID menu, int32_t index, int32_t* state);
void AVLMEnableMenuItem(AVLMMenuID menu, int32_t index, int32_t enabled);

/* ---- flight loops, camera control and command keys ---- */
/* A flight loop is given the seconds since its own last call, the seconds
 * since the previous dispatch of all loops, the dispatch (cycle) number and
 * its refcon; it answers its next interval: above 0 seconds, below 0 a
 * number of dispatches, 0 not called until the interval is set again. */
typedef float (*AVLMFlightLoop_f)(float since_last_call, float since_last_loop, int32_t cycle,
                                  void* refcon);
/* The camera's position: x, y, z, pitch, heading, roll, zoom. */
typedef struct AVLMCameraPosition_t {
  float x, y, z, pitch, heading, roll, zoom;
} AVLMCameraPosition_t;
/* Called each frame with the simulator's camera to change in place (answer
 * 1 to keep control, 0 to give it up), or with a null position and losing
 * control 1 when control is taken away. */
typedef int32_t (*AVLMCameraControl_f)(AVLMCameraPosition_t* position, int32_t losing_control,
                                       void* refcon);
/* Camera control modes: until the view changes, or until released. */
enum { AVLM_CAMERA_UNTIL_VIEW_CHANGES = 1, AVLM_CAMERA_FOREVER = 2 };

float AVLMGetElapsedTime(void);
int32_t AVLMGetCycleNumber(void);
void AVLMRegisterFlightLoopCallback(AVLMFlightLoop_f callback, float interval, void* refcon);
void AVLMUnregisterFlightLoopCallback(AVLMFlightLoop_f callback, void* refcon);
void AVLMSetFlightLoopCallbackInterval(AVLMFlightLoop_f callback, float interval,
                                       int32_t relative_to_now, void* refcon);
void AVLMControlCamera(int32_t how, AVLMCameraControl_f callback, void* refcon);
void AVLMDontControlCamera(void);
int32_t AVLMIsCameraBeingControlled(int32_t* how);
void AVLMReadCameraPosition(AVLMCameraPosition_t* position);
void AVLMSimulateKeyPress(int32_t key_type, int32_t key);
void AVLMSpeakString(const char* text);
void AVLMCommandKeyStroke(int32_t command);   /* 0..93 */
/* A pressed button command stays held, resent every frame, until released. */
void AVLMCommandButtonPress(int32_t button);
void AVLMCommandButtonRelease(int32_t button);
void AVLMReloadScenery(void);

/* ---- navigation database, flight plan and GPS ---- */
/* A navaid reference: 0 .. count for navigation aids, 1000000 + i for fix
 * i, 2000000 + i for airport i, -1 none.  A reference outside the counts
 * matches nothing: the next one is -1 and nothing is written. */
#define AVLM_NAVAID_ID_CHARS 32 /* identifier buffers; names AVLM_NAME_CHARS */
enum {
  AVLM_NAV_AIRPORT = 1,
  AVLM_NAV_NDB = 2,
  AVLM_NAV_VOR = 4,
  AVLM_NAV_FIX = 512,
  AVLM_NAV_DME = 1024,
  AVLM_NAV_LATLON = 2048
};
int32_t AVLMGetFirstNavAid(void);
int32_t AVLMGetNextNavAid(int32_t ref);
int32_t AVLMFindFirstNavAidOfType(int32_t flag);
int32_t AVLMFindLastNavAidOfType(int32_t flag);
/* Null filters match everything; with lat and lon the nearest match. */
int32_t AVLMFindNavAid(const char* name, const char* id, float* lat, float* lon,
                       int32_t* frequency, int32_t flags);
void AVLMGetNavAidInfo(int32_t ref, int32_t* type, float* lat, float* lon, float* height,
                       int32_t* frequency, float* heading, char* id, char* name,
                       char* in_region);
/* Flight-plan entries 0..99; an index outside them does nothing.  The
 * identifier buffer holds AVLM_NAME_CHARS bytes. */
int32_t AVLMCountFMSEntries(void);
int32_t AVLMGetDisplayedFMSEntry(void);
int32_t AVLMGetDestinationFMSEntry(void);
void AVLMSetDisplayedFMSEntry(int32_t index);
void AVLMSetDestinationFMSEntry(int32_t index);
void AVLMGetFMSEntryInfo(int32_t index, int32_t* type, char* id, int32_t* ref,
                         int32_t* altitude, float* lat, float* lon);
void AVLMSetFMSEntryInfo(int32_t index, int32_t ref, int32_t altitude);
void AVLMSetFMSEntryLatLon(int32_t index, float lat, float lon, int32_t altitude);
void AVLMClearFMSEntry(int32_t index);
int32_t AVLMGetGPSDestinationType(void);
int32_t AVLMGetGPSDestination(void);

/* ---- the other aircraft ---- */
/* Slots 1..7 are the other aircraft, 0 the user's.  Paths are split at the
 * last "/"; path and file-name buffers hold AVLM_PATH_CHARS bytes. */
typedef void (*AVLMPlanesAvailable_f)(void* refcon);
void AVLMSetUsersAircraft(const char* path);
void AVLMPlaceUserAtAirport(const char* identifier);
void AVLMCountAircraft(int32_t* total, int32_t* active, int32_t* controller);
void AVLMGetNthAircraftModel(int32_t index, char* file_name, char* path);
/* 1 when the current plugin now owns the other aircraft; 0 while another
 * owns them: the callback, when given, is called (that plugin current)
 * once they are released, and the plugin must then acquire them again. */
int32_t AVLMAcquirePlanes(char** paths, AVLMPlanesAvailable_f callback, void* refcon);
void AVLMReleasePlanes(void);
/* The owner's only; other plugins' calls do nothing. */
void AVLMSetActiveAircraftCount(int32_t count);
void AVLMSetAircraftModel(int32_t index, const char* path);
void AVLMDrawAircraft(int32_t plane, float x, float y, float z, float pitch, float roll,
                      float heading, int32_t full_draw, AVLMPlaneDrawState_t* state);
void AVLMReinitUsersPlane(void);
/* Any plugin: the simulator stops driving that aircraft itself. */
void AVLMDisableAIForPlane(int32_t index);

/* ---- forwarders to the simulator ---- */
void AVLMSetGraphicsState(int32_t fog, int32_t texture_units, int32_t lighting,
                          int32_t alpha_testing, int32_t alpha_blending, int32_t depth_testing,
                          int32_t depth_writing);
void AVLMBindTexture2d(int32_t texture, int32_t unit);
void AVLMGenerateTextureNumbers(int32_t* out, int32_t count);
int32_t AVLMGetTexture(int32_t id);
void AVLMWorldToLocal(double lat, double lon, double elevation, double* x, double* y, double* z);
void AVLMLocalToWorld(double x, double y, double z, double* lat, double* lon, double* elevation);
void AVLMDrawTranslucentDarkBox(int32_t left, int32_t top, int32_t right, int32_t bottom);
void AVLMDrawString(float* rgb, int32_t x, int32_t y, char* text, int32_t* wrap_width,
                    int32_t font);
void AVLMDrawNumber(float* rgb, int32_t x, int32_t y, double value, int32_t digits,
                    int32_t decimals, int32_t show_sign, int32_t font);
void AVLMGetFontDimensions(int32_t font, int32_t* width, int32_t* height, int32_t* digits_only);
void AVLMGetSystemPath(char* out); /* AVLM_PATH_CHARS; ends in the separator */
void AVLMGetPrefsPath(char* out);  /* AVLM_PATH_CHARS */
int32_t AVLMGetLanguage(void);
void AVLMDebugString(const char* text); /* appended to "Error.out" */

/* ---- the manager's own utilities ---- */
int32_t AVLMInitialized(void);
void AVLMGetVersions(int32_t* simulator_version, int32_t* manager_version, int32_t* host_id);
const char* AVLMGetDirectorySeparator(void); /* "/" */
/* Splits path in place: gives the file part and leaves the folder. */
char* AVLMExtractFileAndPath(char* path);
/* Lists the files (not folders) of a folder in byte order, from name number
 * first: names are copied one after another into names (names_size bytes),
 * their starts into indices (index_count slots).  1 when the list is
 * complete (an empty name and a null index end it), 0 when more remain. */
int32_t AVLMGetDirectoryContents(const char* folder, int32_t first, char* names,
                                 int32_t names_size, char** indices, int32_t index_count,
                                 int32_t* total, int32_t* returned);
const char* AVLMGetVirtualKeyDescription(int32_t virtual_key); /* "Unknown" if none */

#ifdef __cplusplus
}
#endif

#endif
