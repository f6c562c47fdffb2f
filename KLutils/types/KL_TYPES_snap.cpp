// KL_TYPES_snap.cpp -- the replay ring and the live snapshot.
#include "KL_TYPES.h"

pathstruct pat;
snap_struct snap;
