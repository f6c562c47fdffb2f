// Kl_JOY.cpp -- joysticks.
#include "Kl_JOY.h"

void JOY_close() {}
