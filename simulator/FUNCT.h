// FUNCT.h -- force accumulators and axis transforms of the flight model.
//
// Every force the build-up computes ends in one of the accumulators, which
// add it to a per-source sum of flt[slot] and its moments about the centre
// of gravity to L, M, N.  Beside them: rotations between engine, body and
// world axes, and the attitude quaternion.  Nothing here keeps state.
// Arms in metres, body axes (x right, y up, z aft); forces in newtons.
#pragma once

// ---------------------------------------------------------------------------
// Body-axis accumulators
// ---------------------------------------------------------------------------

void addFaprop(int slot, float F, float xarm, float yarm);
void addFsprop(int slot, float F, float yarm, float zarm);
void addFnprop(int slot, float F, float xarm, float zarm);
void addFagear(int slot, float F, float xarm, float yarm);
void addFsgear(int slot, float F, float yarm, float zarm);
void addFngear(int slot, float F, float xarm, float zarm);

// Moment-only accumulators for sums the caller keeps itself.
void addFaprop_MOMENT_ONLY(float F, float arm1, float arm2, float* p, float* q);
void addFsprop_MOMENT_ONLY(float F, float arm1, float arm2, float* p, float* q);
void addFnprop_MOMENT_ONLY(float F, float arm1, float arm2, float* p, float* q);

// ---------------------------------------------------------------------------
// Flight-path accumulators
// ---------------------------------------------------------------------------

// Slot 0 only; stores (side, normal, axial) in force_XYZ[part][element] when
// both are >= 0.
void addFaero(float axial, float side, float normal, float xarm, float yarm, float zarm, int part,
              int element);
void BOMB_addFaero(float sina, float cosa, float sinb, float cosb, float axial, float side,
                   float normal, float xarm, float yarm, float zarm, float* axial_sum,
                   float* side_sum, float* normal_sum, float* L, float* M, float* N);

// ---------------------------------------------------------------------------
// Rotations and attitude
// ---------------------------------------------------------------------------

void xfrm3d_vec(float x, float y, float z, float* ox, float* oy, float* oz, int slot, int engine);
void lcl_to_wrl(float x, float y, float z, float* X, float* Y, float* Z, int slot);
void wrl_to_lcl(float X, float Y, float Z, float* x, float* y, float* z, int slot);
void init_quaternion(float the, float psi, float phi, float q[4]);
// Steps q by mnw.prd of the body rates (rad/s), renormalises it and reads
// out pitch and roll (-180..180) and heading (0..360) in degrees.  A zero
// or non-finite q (a slot never started) becomes level flight heading north.
void update_quaternion(float Prad, float Qrad, float Rrad, float* the, float* psi, float* phi,
                       float q[4]);
