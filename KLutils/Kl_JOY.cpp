// Kl_JOY.cpp -- joysticks.
#include "Kl_JOY.h"

void JOY_close() {}

// Stand-ins until the joysticks are read: no device, so no axis writes.
void JOY_init() {}
void JOY_get(float*, float*, float*, float*, float*, float*, float*, float*, float*, float*,
             float*, float*, int)
{
}
