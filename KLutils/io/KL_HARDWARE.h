// KL_HARDWARE.h -- serial flight consoles and panel modules.
#pragma once

void close_hardware_out(int full);  // closes the console port; full also blanks panel modules
void init_hardware_out();         // opens the console port and the panel modules
// Once a frame from JOY_get: console and panel outputs out, console input
// and panel switches in.
void update_hardware_out();
// Builds the motion-platform frame from the user's aircraft and sends it on
// network channel 11.
void motion_platform();
