/* datarefs_plugin.c -- a sample plugin that uses data references: when
 * enabled it reads and writes some of the simulator's published rows, shares
 * items of its own and publishes one reference, and writes what it saw as
 * lines of "<its file name>.txt" in the folder of the simulator's
 * preferences.  Message 7101 makes it write the shared int once. */
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "AVLM.h"

/* Start opens a log named after the plugin's own file, Enable runs the whole sequence of
   data-reference calls and logs each result, and Stop closes the log. Two callbacks handed over
   during Enable, one for changes to the shared int and one for reads of the published value, log
   through the same helper whenever they are called later. Start has to come first, since without
   an open log every line is silently dropped. */
#define EXPORT __attribute__((visibility("default")))

static FILE* record;
static int32_t own_value = 42;

static void line(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/* Flushes after every line, so what was logged can be read while the program runs and survives it
   being killed. */
static void line(const char* fmt, ...)
{
  if (!record) return;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(record, fmt, ap);
  va_end(ap);
  fputc('\n', record);
  fflush(record);
}

/* The refcon is a plain number, 1 or 2, that tells which of the two registrations is being called. */
static void changed(void* refcon) { line("notified %ld as %d", (long)(intptr_t)refcon, (int)AVLMGetMyID()); }

/* The refcon is the address of own_value, so a read yields 42; the logged id shows which plugin
   the call runs as. */
static int32_t read_own(void* refcon)
{
  line("own read as %d", (int)AVLMGetMyID());
  return *(int32_t*)refcon;
}

EXPORT int32_t AVPluginStart(char* name, char* signature, char* description)
{
  char path[AVLM_PATH_CHARS], prefs[AVLM_PATH_CHARS];
  AVLMGetPluginInfo(AVLMGetMyID(), NULL, path, NULL, NULL);
  const char* me = AVLMExtractFileAndPath(path);
  AVLMGetPrefsPath(prefs);
  AVLMExtractFileAndPath(prefs);
  char file[2 * AVLM_PATH_CHARS + 8];
  snprintf(file, sizeof file, "%s/%s.txt", prefs, me);
  /* Appending keeps the lines of earlier starts. */
  record = fopen(file, "a");
  snprintf(name, AVLM_NAME_CHARS, "Datarefs %.200s", me);
  snprintf(signature, AVLM_NAME_CHARS, "aerovant.tests.datarefs.%.200s", me);
  snprintf(description, AVLM_NAME_CHARS, "Reads and writes data references");
  return 1;
}

EXPORT void AVPluginStop(void)
{
  if (record) fclose(record);
  /* Cleared so that a callback arriving after the stop logs nothing instead of writing to a closed
     file. */
  record = NULL;
}

EXPORT int32_t AVPluginEnable(void)
{
  const int32_t id = AVLMGetMyID();
  AVLMDataRef radius = AVLMFindDataRef("sim/physics/earth_radius_m");
  AVLMDataRef gravity = AVLMFindDataRef("sim/weather/gravity_mss");
  AVLMDataRef sound = AVLMFindDataRef("sim/weather/speed_sound_ms");
  line("radius %.1f types %d", AVLMGetDataf(radius), (int)AVLMGetDataRefTypes(radius));
  line("gravity %.3f sound %.2f", AVLMGetDataf(gravity), AVLMGetDataf(sound));
  /* Writes a value far from any real radius, so the next line shows whether the write took hold. */
  AVLMSetDataf(radius, 1.0f);
  line("radius after write %.1f writable %d", AVLMGetDataf(radius), (int)AVLMCanWriteDataRef(radius));
  line("int read of a float row %d", (int)AVLMGetDatai(radius));

  AVLMDataRef x = AVLMFindDataRef("sim/flightmodel/position/local_x");
  AVLMSetDataf(x, AVLMGetDataf(x) + 100.0f);
  line("local_x %.1f", AVLMGetDataf(x));

  AVLMDataRef body = AVLMFindDataRef("sim/aircraft/parts/acf_body_X");
  float buf[100];
  /* Only the returned counts are logged, so it does not matter that the calls share buf, which
     holds the 100 floats asked for at most. */
  line("body %d %d %d %d", (int)AVLMGetDatavf(body, NULL, 0, 0),
       (int)AVLMGetDatavf(body, buf, 20510, 100), (int)AVLMGetDatavf(body, buf, 20520, 100),
       (int)AVLMGetDatavf(body, buf, 30000, 100));
  line("lift %d weapons %d",
       (int)AVLMGetDatavf(AVLMFindDataRef("sim/airfoils/afl_cl"), NULL, 0, 0),
       (int)AVLMGetDatab(AVLMFindDataRef("sim/aircraft/overflow/wpn_name"), NULL, 0, 0));
  /* Starts as NULL and has room for the 8 bytes asked for where pointers are 64-bit. */
  void* address = NULL;
  line("navaid address bytes %d",
       (int)AVLMGetDatab(AVLMFindDataRef("sim/private/navdb/nav_type"), &address, 0, 8));
  line("navaid address %p", address);

  AVLMDataRef loc3 = AVLMFindDataRef("sim/private/net_disables/ai_loc[3]");
  AVLMSetDatai(loc3, 1);
  line("ai_loc3 %d", (int)AVLMGetDatai(loc3));

  /* Same name, type and callback twice, differing only in refcon. */
  const int32_t first = AVLMShareData("aerovant/tests/counter", AVLM_TYPE_INT, changed, (void*)1);
  const int32_t second = AVLMShareData("aerovant/tests/counter", AVLM_TYPE_INT, changed, (void*)2);
  line("share %d %d", (int)first, (int)second);
  line("share other type %d", (int)AVLMShareData("aerovant/tests/counter", AVLM_TYPE_FLOAT, NULL, NULL));
  AVLMRegisterDataAccessor("aerovant/tests/own", AVLM_TYPE_INT, 0, read_own, NULL, NULL, NULL,
                           NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, &own_value, &own_value);
  line("enabled %d", (int)id);
  return 1;
}

EXPORT void AVPluginDisable(void) {}

EXPORT void AVPluginReceiveMessage(int32_t sender, int32_t message, intptr_t param)
{
  (void)sender;
  /* Looks the reference up by name at each message and stores param cut to 32 bits. */
  if (message == 7101) AVLMSetDatai(AVLMFindDataRef("aerovant/tests/counter"), (int32_t)param);
}
