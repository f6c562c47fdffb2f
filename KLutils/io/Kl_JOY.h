// Kl_JOY.h -- joysticks.
#pragma once

void JOY_close();                 // nothing to close: joysticks are polled

// Finds the joysticks and consoles.
void JOY_init();
// Reads the joysticks: each output an axis drives gets its value (the axis
// uses 1 to 12 in argument order); button commands run on the way.
void JOY_get(float* pitch, float* roll, float* yaw, float* throttle, float* collective,
             float* left_brake, float* right_brake, float* prop, float* mixture, float* heat,
             float* vector, float* sweep, int flag);
// Until devices are read: the outputs JOY_get writes (bit k of mask for the
// k-th output in argument order) and their values.
void JOY_standin_axes(const float value[12], int mask);
