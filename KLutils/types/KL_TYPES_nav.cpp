// KL_TYPES_nav.cpp -- the radio and navigation record.
#include "KL_TYPES.h"

navstruct nav;
