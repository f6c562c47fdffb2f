// AVWidgets_internal.h -- what the widget library's own files share.
#pragma once

#define AVW_EXPORT extern "C" __attribute__((visibility("default")))

#include "AVWidgets.h"

// (AVWidgets_classes.cpp) The class function of classes 1..8, else null.
AVWidgetFunc_t avw_class_function(int class_id);
// (AVWidgets_art.cpp) White multiplied by the cockpit light, channel by
// channel; plain white while the simulator publishes no light level.
void avw_tint(float rgb[3]);
