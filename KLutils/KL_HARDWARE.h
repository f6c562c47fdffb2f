// KL_HARDWARE.h -- serial flight consoles and panel modules.
#pragma once

void close_hardware_out(int full);  // closes the console port; full also blanks panel modules
