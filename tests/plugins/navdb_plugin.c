/* navdb_plugin.c -- a sample plugin that walks and searches the
 * simulator's navigation database and edits its flight plan when the tests
 * ask (message 9500, parameter: a NavdbRequest).  Every answer is written
 * as a line of "<its file name>.txt" in the folder of the simulator's
 * preferences; text buffers are pre-filled with "~" so that what the
 * manager did not write shows. */
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "AVLM.h"
#include "navdb_request.h"

#define EXPORT __attribute__((visibility("default")))

static FILE* record;

static void line(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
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

/* The walk: how many references of each kind, whether each kind's came
 * one after another from its base, and the first after each kind. */
static void walk(void)
{
  long navaids = 0, fixes = 0, airports = 0, steps = 0;
  int in_order = 1;
  int32_t ref = AVLMGetFirstNavAid(), expect = 0;
  while (ref != -1 && steps++ < 10000000) {
    if (ref != expect) {
      if ((ref == 1000000 && expect < 1000000) || (ref == 2000000 && expect < 2000000)) {
      } else {
        in_order = 0;
      }
    }
    if (ref < 1000000) navaids++;
    else if (ref < 2000000) fixes++;
    else airports++;
    expect = ref + 1;
    ref = AVLMGetNextNavAid(ref);
  }
  line("walk %ld %ld %ld order %d", navaids, fixes, airports, in_order);
}

static void info(int32_t ref)
{
  int32_t type = -7, frequency = -7;
  float lat = -7, lon = -7, height = -7, heading = -7;
  char id[AVLM_NAVAID_ID_CHARS], name[AVLM_NAME_CHARS], in_region = 9;
  memset(id, '~', sizeof id), id[sizeof id - 1] = 0;
  memset(name, '~', sizeof name), name[4] = 0;
  AVLMGetNavAidInfo(ref, &type, &lat, &lon, &height, &frequency, &heading, id, name, &in_region);
  line("info %d type %d %.3f %.3f h %.1f f %d hd %.1f id [%s] name [%s] in %d", (int)ref,
       (int)type, lat, lon, height, (int)frequency, heading, id, name, (int)in_region);
}

EXPORT int32_t AVPluginStart(char* name, char* signature, char* description)
{
  char path[AVLM_PATH_CHARS], prefs[AVLM_PATH_CHARS];
  AVLMGetPluginInfo(AVLMGetMyID(), NULL, path, NULL, NULL);
  char me[AVLM_PATH_CHARS];
  snprintf(me, sizeof me, "%s", AVLMExtractFileAndPath(path));
  AVLMGetPrefsPath(prefs);
  AVLMExtractFileAndPath(prefs);
  char file[2 * AVLM_PATH_CHARS + 8];
  snprintf(file, sizeof file, "%s%s%s.txt", prefs, AVLMGetDirectorySeparator(), me);
  record = fopen(file, "a");
  snprintf(name, AVLM_NAME_CHARS, "Navdb %.200s", me);
  snprintf(signature, AVLM_NAME_CHARS, "aerovant.tests.navdb.%.200s", me);
  snprintf(description, AVLM_NAME_CHARS, "Walks the navigation database, edits the plan");
  return 1;
}

EXPORT void AVPluginStop(void)
{
  if (record) fclose(record);
  record = NULL;
}

EXPORT void AVPluginReceiveMessage(int32_t sender, int32_t message, intptr_t param)
{
  (void)sender;
  if (message != 9500 || !param) return;
  const NavdbRequest* r = (const NavdbRequest*)param;
  float lat = r->lat, lon = r->lon;
  switch (r->op) {
  case NAVDB_WALK: walk(); break;
  case NAVDB_INFO: info(r->ref); break;
  case NAVDB_FIND:
    line("found %d", (int)AVLMFindNavAid(r->name, r->id, r->at ? &lat : NULL,
                                         r->at ? &lon : NULL, NULL, r->flags));
    break;
  case NAVDB_FIRST_LAST:
    line("range %d %d", (int)AVLMFindFirstNavAidOfType(r->flags),
         (int)AVLMFindLastNavAidOfType(r->flags));
    break;
  case NAVDB_FMS_LATLON: AVLMSetFMSEntryLatLon(r->index, r->lat, r->lon, r->altitude); break;
  case NAVDB_FMS_CLEAR: AVLMClearFMSEntry(r->index); break;
  case NAVDB_FMS_SET: AVLMSetFMSEntryInfo(r->index, r->ref, r->altitude); break;
  case NAVDB_FMS_GET: {
    int32_t type = -7, ref = -7, altitude = -7;
    char id[AVLM_NAME_CHARS] = "~";
    lat = lon = -7;
    AVLMGetFMSEntryInfo(r->index, &type, id, &ref, &altitude, &lat, &lon);
    line("fms %d type %d id [%s] ref %d alt %d %.2f %.2f", (int)r->index, (int)type, id,
         (int)ref, (int)altitude, lat, lon);
    break;
  }
  case NAVDB_FMS_COUNT: line("count %d", (int)AVLMCountFMSEntries()); break;
  case NAVDB_GPS:
    line("gps %d %d", (int)AVLMGetGPSDestinationType(), (int)AVLMGetGPSDestination());
    break;
  default: break;
  }
}
