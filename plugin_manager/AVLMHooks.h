/* AVLMHooks.h -- the interface between the simulator and its plugin
 * manager: the callback table the simulator hands over at start-up, the
 * aircraft draw state, the key flags and the data-reference type bits, and
 * the entry points the simulator looks up in the manager library.
 *
 * Plain C with fixed-width types, so that the manager and plugins written in
 * C compile against it.  Everything is native size: the table's structSize
 * is its sizeof on the machine that built it, and a manager calls a slot
 * only when structSize reaches past it.
 */
#ifndef AVLM_HOOKS_H
#define AVLM_HOOKS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Key flags (bits) that come with a key to plugins and widgets. */
enum {
  AVLM_SHIFT_FLAG = 1,
  AVLM_OPTION_FLAG = 2, /* Alt */
  AVLM_CONTROL_FLAG = 4,
  AVLM_DOWN_FLAG = 8,
  AVLM_UP_FLAG = 16
};

/* Data-reference type bits. */
enum {
  AVLM_TYPE_INT = 1,
  AVLM_TYPE_FLOAT = 2,
  AVLM_TYPE_DOUBLE = 4,
  AVLM_TYPE_FLOAT_ARRAY = 8,
  AVLM_TYPE_INT_ARRAY = 16,
  AVLM_TYPE_DATA = 32 /* a block of bytes */
};

/* The draw state of one aircraft drawn by a plugin.  structSize is the
 * number of bytes the caller filled in (44 for the whole record); fields
 * past it take their defaults: 0.0, thrust 0.3. */
typedef struct AVLMPlaneDrawState_t {
  int32_t structSize;
  float gearPosition;    /* 0 up .. 1 down */
  float flapRatio;       /* 0..1 */
  float spoilerRatio;    /* spoiler travel */
  float speedBrakeRatio; /* 0..1 */
  float slatRatio;       /* 0..1 */
  float wingSweep;       /* sweep ratio */
  float thrust;          /* throttle ratio of every engine */
  float yolkPitch;       /* control ratios, -1..1 */
  float yolkHeading;
  float yolkRoll;
} AVLMPlaneDrawState_t;

/* Sizes of the text buffers the path slots fill (bytes, terminator
 * included): a caller passes at least this much. */
#define AVLM_PATH_CHARS 500

/* The callback table.  Slot order is part of the interface; slot 6 is
 * unused and null. */
typedef struct AVLMHooks {
  intptr_t version;    /* 1 */
  intptr_t structSize; /* sizeof(AVLMHooks) */
  /*  0 */ void (*AVLMGetScreenSize_f)(int32_t* width, int32_t* height);
  /*  1 */ void (*AVLMGetMouseLocation_f)(int32_t* x, int32_t* y, int32_t unclipped);
  /*  2 */ void (*AVLMSetGraphicsState_f)(int32_t fog, int32_t texture_units, int32_t lighting,
                                         int32_t alpha_testing, int32_t alpha_blending,
                                         int32_t depth_testing, int32_t depth_writing);
  /*  3 */ void (*AVLMBindTexture2d_f)(int32_t texture, int32_t unit); /* unit from 0 */
  /*  4 */ void (*AVLMGenerateTextureIDs_f)(int32_t* out, int32_t count);
  /*  5 */ int32_t (*AVLMGetTexture_f)(int32_t plugin_texture); /* 0..2; else 0 */
  /*  6 */ void* unused0;
  /*  7 */ void (*AVLMWorldToLocal_f)(double lat, double lon, double elevation, double* x,
                                     double* y, double* z);
  /*  8 */ void (*AVLMLocalToWorld_f)(double x, double y, double z, double* lat, double* lon,
                                     double* elevation);
  /*  9 */ void (*AVLMDrawTranslucentDarkBox_f)(int32_t left, int32_t top, int32_t right,
                                               int32_t bottom);
  /* 10 */ void (*AVLMDrawString_f)(float* rgb, int32_t x, int32_t y, char* text,
                                   int32_t* wrap_width, int32_t font);
  /* 11 */ void (*AVLMDrawNumber_f)(float* rgb, int32_t x, int32_t y, double value,
                                   int32_t digits, int32_t decimals, int32_t show_sign,
                                   int32_t font);
  /* 12 */ void (*AVLMGetFontDimensions_f)(int32_t font, int32_t* width, int32_t* height,
                                          int32_t* digits_only);
  /* 13 */ float (*AVLMGetElapsedTime_f)(void);
  /* 14 */ void (*AVLMReadCameraPosition_f)(float* x, float* y, float* z, float* pitch,
                                           float* heading, float* roll, float* zoom);
  /* 15 */ void (*AVLMDrawPlane_f)(int32_t plane, float x, float y, float z, float pitch,
                                  float roll, float heading, int32_t full_draw,
                                  AVLMPlaneDrawState_t* state);
  /* 16 */ void (*AVLMLoadPlane_f)(int32_t plane, char* path, char* file_name);
  /* 17 */ void (*AVLMGetPlaneName_f)(int32_t plane, char* path, char* file_name);
  /* 18 */ int32_t (*AVLMCountPlanes_f)(void);
  /* 19 */ void (*AVLMLoadAirport_f)(char* identifier);
  /* 20 */ void (*AVLMSimulateKeyPress_f)(int32_t key_type, int32_t key);
  /* 21 */ void (*AVLMSpeakString_f)(char* text);
  /* 22 */ void (*AVLMCommandKeyStroke_f)(int32_t command);
  /* 23 */ void (*AVLMCommandButtonPress_f)(int32_t* commands, int32_t release, int32_t held);
  /* 24 */ void (*AVLMGetSystemPath_f)(char* out); /* AVLM_PATH_CHARS bytes */
  /* 25 */ void (*AVLMGetPrefsPath_f)(char* out);  /* AVLM_PATH_CHARS bytes */
  /* 26 */ void (*AVLMGetVersions_f)(int32_t* simulator_version, int32_t* host_id);
  /* 27 */ int32_t (*AVLMGetLanguage_f)(void);
  /* 28 */ void (*AVLMDebugString_f)(char* text);
  /* 29 */ int32_t (*AVLMCreateMenu_f)(int32_t parent_menu, int32_t parent_item, char* name);
  /* 30 */ int32_t (*AVLMAppendMenu_f)(int32_t menu, int32_t index, char* name,
                                      int32_t force_english);
  /* 31 */ void (*AVLMSetMenuTitle_f)(int32_t menu, int32_t index, char* name,
                                     int32_t force_english);
  /* 32 */ void (*AVLMDestroyMenu_f)(int32_t menu);
  /* 33 */ void (*AVLMReinitFlight_f)(int32_t start_code, int32_t second_code);
  /* 34 */ void (*AVLMShiftScenery_f)(void);
} AVLMHooks;

/* The manager's entry points the simulator looks up by name. */
typedef int32_t (*AVLMInitializePlugins_f)(const char* app_path, AVLMHooks* hooks);
typedef void (*AVLMShutdownPlugins_f)(void);
typedef int32_t (*AVLMDoDrawingHook_f)(int32_t code);
typedef int32_t (*AVLMMouseClickHook_f)(int32_t x, int32_t y, int32_t down);
typedef int32_t (*AVLMKeyPressHook_f)(int32_t message, intptr_t wparam, intptr_t lparam);
typedef int32_t (*AVLMEventHook_f)(int32_t code, float elapsed, float value, intptr_t param,
                                   intptr_t param2);
typedef int32_t (*AVLMCameraHook_f)(float* x, float* y, float* z, float* pitch, float* heading,
                                    float* roll, float* zoom);
typedef void* (*AVLMRegisterDataAccessor_f)(
    const char* name, int32_t type_bits, int32_t writable,
    int32_t (*read_int)(void*), void (*write_int)(void*, int32_t),
    float (*read_float)(void*), void (*write_float)(void*, float),
    double (*read_double)(void*), void (*write_double)(void*, double),
    int32_t (*read_int_array)(void*, int32_t*, int32_t, int32_t),
    void (*write_int_array)(void*, int32_t*, int32_t, int32_t),
    int32_t (*read_float_array)(void*, float*, int32_t, int32_t),
    void (*write_float_array)(void*, float*, int32_t, int32_t),
    int32_t (*read_data)(void*, void*, int32_t, int32_t),
    void (*write_data)(void*, void*, int32_t, int32_t), void* read_refcon, void* write_refcon);
typedef void (*AVLMUnregisterDataAccessor_f)(void* handle);
typedef int32_t (*AVLMMenuHook_f)(int32_t item_id);
typedef int32_t (*AVLMCheckMenuHook_f)(int32_t menu, int32_t index, int32_t* state);
typedef int32_t (*AVLMMenuItemEnabled_f)(int32_t menu, int32_t index);
typedef int32_t (*AVLMGetNumberPlanesToHandle_f)(int32_t count, int32_t just_record);
typedef void (*AVLMUpdatePlaneNameAndPath_f)(int32_t plane, char* name, char* path);
/* Told before initialisation when the run is unattended: the manager's
 * blocking message box is then acknowledged at once.  Optional. */
typedef void (*AVLMSetUnattended_f)(int32_t unattended);

#ifdef __cplusplus
}
#endif

#if defined(__cplusplus)
#define AVLM_STATIC_ASSERT static_assert
#else
#define AVLM_STATIC_ASSERT _Static_assert
#endif
AVLM_STATIC_ASSERT(sizeof(AVLMPlaneDrawState_t) == 44, "draw state is 44 bytes");
AVLM_STATIC_ASSERT(offsetof(AVLMPlaneDrawState_t, gearPosition) == 4, "gear follows the size");
AVLM_STATIC_ASSERT(offsetof(AVLMPlaneDrawState_t, thrust) == 28, "thrust is the seventh float");
AVLM_STATIC_ASSERT(offsetof(AVLMHooks, AVLMGetScreenSize_f) == 2 * sizeof(intptr_t),
                   "slots follow version and size");
AVLM_STATIC_ASSERT(offsetof(AVLMHooks, unused0) == 2 * sizeof(intptr_t) + 6 * sizeof(void*),
                   "slot 6 is the unused one");
AVLM_STATIC_ASSERT(offsetof(AVLMHooks, AVLMDestroyMenu_f) == 2 * sizeof(intptr_t) + 32 * sizeof(void*),
                   "slot 32 is menu removal");
AVLM_STATIC_ASSERT(sizeof(AVLMHooks) == 2 * sizeof(intptr_t) + 35 * sizeof(void*),
                   "35 slots");

#endif
