// KL_BTN.cpp -- the immediate-mode widgets.
#include "KL_BTN.h"

// The frames are drawn from the interface texture, which the widget module
// brings; until then a frame draws nothing.
void BTN_frame2(int, float, float, float, float, const char*) {}
