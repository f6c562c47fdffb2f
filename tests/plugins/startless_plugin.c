/* startless_plugin.c -- a library without the start entry every plugin
 * must have. */
#include "AVLM.h"

#define EXPORT __attribute__((visibility("default")))

EXPORT int32_t AVPluginEnable(void) { return 1; }
EXPORT void AVPluginStop(void) {}
