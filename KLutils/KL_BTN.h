// KL_BTN.h -- the immediate-mode widgets.
#pragma once

// Window frame of a screen, alert or dialog, with its title.
void BTN_frame2(int style, float x, float y, float dx, float dy, const char* title);
