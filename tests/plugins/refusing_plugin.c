/* refusing_plugin.c -- a sample plugin that declines to be loaded. */
#include "AVLM.h"

#define EXPORT __attribute__((visibility("default")))

EXPORT int32_t AVPluginStart(char* name, char* signature, char* description)
{
  (void)name, (void)signature, (void)description;
  return 0;
}

EXPORT void AVPluginStop(void) {}
