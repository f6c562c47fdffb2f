// KL_TYPES_flit.cpp -- the flight state slots.
#include "KL_TYPES.h"

flit_struct flt[ACFT_SLOTS];
