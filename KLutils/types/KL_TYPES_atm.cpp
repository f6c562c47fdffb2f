// KL_TYPES_atm.cpp -- the weather and air record.
#include "KL_TYPES.h"

atmospherestruct atm;
