// FUNCT.cpp -- force accumulators and axis transforms.
#include "FUNCT.h"

// Stand-ins until the accumulators are written.
void addFaprop(int, float, float, float) {}
void addFsprop(int, float, float, float) {}
void addFnprop(int, float, float, float) {}
void addFagear(int, float, float, float) {}
void addFsgear(int, float, float, float) {}
void addFngear(int, float, float, float) {}
// Leaves p and q unwritten, so sums the caller keeps there hold their earlier values; the two
// variants below behave alike.
void addFaprop_MOMENT_ONLY(float, float, float, float*, float*) {}
void addFsprop_MOMENT_ONLY(float, float, float, float*, float*) {}
void addFnprop_MOMENT_ONLY(float, float, float, float*, float*) {}
void addFaero(float, float, float, float, float, float, int, int) {}
void BOMB_addFaero(float, float, float, float, float, float, float, float, float, float, float*,
                   float*, float*, float*, float*, float*) {}
// The outputs are not even copied from the inputs, so a caller that reads them afterwards must
// have set them beforehand.
void xfrm3d_vec(float, float, float, float*, float*, float*, int, int) {}
void lcl_to_wrl(float, float, float, float*, float*, float*, int) {}
void wrl_to_lcl(float, float, float, float*, float*, float*, int) {}
// After the call from init_flt_0, q keeps its earlier contents; only the angles f.the, f.psi and
// f.phi carry the starting attitude.
void init_quaternion(float, float, float, float*) {}
void update_quaternion(float, float, float, float*, float*, float*, float*) {}
