// KL_TYPES_rel.cpp -- the reliability record.
#include "KL_TYPES.h"

relstruct rel;
