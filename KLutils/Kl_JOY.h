// Kl_JOY.h -- joysticks.
#pragma once

void JOY_close();                 // nothing to close: joysticks are polled
