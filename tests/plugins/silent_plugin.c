/* silent_plugin.c -- a sample plugin that takes every message and does
 * nothing with it, for timing the manager's dispatch alone. */
#include <stdio.h>

#include "AVLM.h"

#define EXPORT __attribute__((visibility("default")))

static volatile intptr_t last;

EXPORT int32_t AVPluginStart(char* name, char* signature, char* description)
{
  static int n;
  snprintf(name, AVLM_NAME_CHARS, "Silent");
  snprintf(signature, AVLM_NAME_CHARS, "aerovant.tests.silent.%d", n++);
  description[0] = 0;
  return 1;
}

EXPORT void AVPluginReceiveMessage(int32_t sender, int32_t message, intptr_t param)
{
  (void)sender, (void)message;
  last = param;
}
