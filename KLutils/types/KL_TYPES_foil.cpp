// KL_TYPES_foil.cpp -- the airfoil slots.
#include "KL_TYPES.h"

airf_struct afl[ACFT_SLOTS];
