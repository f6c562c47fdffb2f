/* avlm_recorder.c -- a plugin manager for the host tests, written in C
 * against the project's header.  It answers as a manager without plugins
 * would, records every call it gets as one line of "AVLM calls.txt" in the
 * program folder, and lets an in-process test choose what the click, key
 * and drawing entries answer. */
#include <stdio.h>
#include <string.h>

#include "AVLMHooks.h"

/* Default visibility keeps these entries findable by name in the built library even when the build
   hides symbols by default. */
#define EXPORT __attribute__((visibility("default")))

/* Stays null until the first init opens it, and shutdown does not close it, so calls made after a
   shutdown are still recorded. */
static FILE* record;
static AVLMHooks* hooks;
static int32_t click_answer = 1, key_answer = 1, draw_answer = 1;

static void note(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
#include <stdarg.h>
static void note(const char* fmt, ...)
{
  /* Calls that arrive before init, or after a failed open, leave no line but still get their
     normal answer. */
  if (!record) return;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(record, fmt, ap);
  va_end(ap);
  fputc('\n', record);
  /* Flushed after each line, so a reader sees every call so far while the program still runs, and
     a crash loses none of them. */
  fflush(record);
}

/* The file name is joined straight onto app_path, which must therefore end in a separator:
   "/tmp/app/" gives "/tmp/app/AVLM calls.txt". */
EXPORT int32_t AVLMInitializePlugins(const char* app_path, AVLMHooks* h)
{
  char name[1024];
  snprintf(name, sizeof name, "%sAVLM calls.txt", app_path);
  /* Only the first successful open truncates the file; a later init in the same process goes on
     writing to it, even if given another folder. */
  if (!record) record = fopen(name, "w");
  hooks = h;
  note("init %s", app_path);
  /* The host's stated size stands beside the size this file was compiled with, so a differing
     table layout shows in the record. */
  note("version %ld size %ld expected %ld", (long)h->version, (long)h->structSize,
       (long)sizeof(AVLMHooks));
  note("slot6 %s", h->unused0 ? "set" : "null");
  int filled = 0;
  /* Reads the table from this member on as 35 consecutive pointers, so the count depends on the
     header's member order; "filled 35" means none of them is null. */
  void* const* slot = (void* const*)&h->AVLMGetScreenSize_f;
  for (int i = 0; i < 35; i++) filled += slot[i] != NULL;
  note("filled %d", filled);
  /* Calls back into the host during init, so this callback must already work by then. */
  note("planes %d", (int)h->AVLMCountPlanes_f());
  return 1;
}

EXPORT void AVLMShutdownPlugins(void) { note("shutdown"); }

EXPORT int32_t AVLMDoDrawingHook(int32_t code)
{
  note("draw %d", (int)code);
  return draw_answer;
}

EXPORT int32_t AVLMMouseClickHook(int32_t x, int32_t y, int32_t down)
{
  note("click %d %d %d", (int)x, (int)y, (int)down);
  return click_answer;
}

EXPORT int32_t AVLMKeyPressHook(int32_t message, intptr_t wparam, intptr_t lparam)
{
  note("key %d %ld %ld", (int)message, (long)wparam, (long)lparam);
  return key_answer;
}

EXPORT int32_t AVLMEventHook(int32_t code, float elapsed, float value, intptr_t param,
                             intptr_t param2)
{
  (void)value;
  (void)param2;
  /* The parameter is written before the time: code 3, elapsed 0.5 and param 7 give "event 3 7
     0.500". */
  note("event %d %ld %.3f", (int)code, (long)param, elapsed);
  return 1;
}

EXPORT int32_t AVLMCameraHook(float* x, float* y, float* z, float* pitch, float* heading,
                              float* roll, float* zoom)
{
  (void)x, (void)y, (void)z, (void)pitch, (void)heading, (void)roll, (void)zoom;
  return 1;
}

EXPORT void* AVLMRegisterDataAccessor(
    const char* name, int32_t type_bits, int32_t writable, int32_t (*read_int)(void*),
    void (*write_int)(void*, int32_t), float (*read_float)(void*),
    void (*write_float)(void*, float), double (*read_double)(void*),
    void (*write_double)(void*, double), int32_t (*read_int_array)(void*, int32_t*, int32_t, int32_t),
    void (*write_int_array)(void*, int32_t*, int32_t, int32_t),
    int32_t (*read_float_array)(void*, float*, int32_t, int32_t),
    void (*write_float_array)(void*, float*, int32_t, int32_t),
    int32_t (*read_data)(void*, void*, int32_t, int32_t), void (*write_data)(void*, void*, int32_t, int32_t),
    void* read_refcon, void* write_refcon)
{
  (void)type_bits, (void)writable, (void)read_int, (void)write_int, (void)read_float;
  (void)write_float, (void)read_double, (void)write_double, (void)read_int_array;
  (void)write_int_array, (void)read_float_array, (void)write_float_array, (void)read_data;
  (void)write_data, (void)read_refcon, (void)write_refcon;
  note("dataref %s", name);
  return NULL;
}

EXPORT void AVLMUnregisterDataAccessor(void* handle) { (void)handle; }

EXPORT int32_t AVLMMenuHook(int32_t item)
{
  note("menu %d", (int)item);
  return 1;
}

EXPORT int32_t AVLMCheckMenuHook(int32_t menu, int32_t index, int32_t* state)
{
  (void)menu, (void)index, (void)state;
  return 1;
}

EXPORT int32_t AVLMMenuItemEnabled(int32_t menu, int32_t index)
{
  (void)menu, (void)index;
  return 1;
}

EXPORT int32_t AVLMGetNumberPlanesToHandle(int32_t count, int32_t just_record)
{
  note("planes-to-handle %d %d", (int)count, (int)just_record);
  return count;
}

EXPORT void AVLMUpdatePlaneNameAndPath(int32_t plane, char* name, char* path)
{
  (void)name, (void)path;
  note("plane-name %d", (int)plane);
}

/* For in-process tests: what the click, key and drawing entries answer, and
 * the table the host handed over. */
EXPORT void avlm_recorder_answers(int32_t click, int32_t key, int32_t draw)
{
  /* The answers hold until set again; neither init nor shutdown restores the initial 1. */
  click_answer = click, key_answer = key, draw_answer = draw;
}
/* Gives the host's own table, not a copy, and null before the first init. */
EXPORT AVLMHooks* avlm_recorder_hooks(void) { return hooks; }
