// KL_DRPLANE.h -- the aircraft's three-dimensional model, its moving parts
// and its drawing.
#pragma once

// ---------------------------------------------------------------------------
// Moving-part angles
// ---------------------------------------------------------------------------

// Brings the moving parts of slot p (controls, gear, doors, sweep,
// attitude sines and cosines) up to date for the flight model and the
// drawing; called once a frame by the aircraft cycle.
void update_def_angles(int p);
