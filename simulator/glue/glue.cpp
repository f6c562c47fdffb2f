// glue.cpp -- forwarding to the plugin manager.
#include "glue.h"

// No plugin manager is bound yet (the library loader is not written): no
// plugin can claim a slot, so the caller's names stand.
void AVPUpdatePlaneNameAndPath(int, char*, char*) {}

// No plugin manager is bound yet: nobody listens, answer as without one.
int AVPEventHook(int, float, float, int, int) { return 1; }
