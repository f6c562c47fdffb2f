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

// ---------------------------------------------------------------------------
// The aircraft model
// ---------------------------------------------------------------------------

// Builds the model arrays of slot p (KL_TYPES_model.h) from its aircraft
// description: lofts the shown wing-type parts, copies the shown bodies and
// fairings, forms normals and paint coordinates, and measures the extents
// size_x and size_z.  a = 1 also loads the paint, night-lighting, weapon
// and (slot 0) panel textures and rasterises the shadow image (slot 0:
// uploaded as texture 52).  b and c ask for the editor's paint template,
// which this build does not write.  Runs when an aircraft or its stores
// load, never per frame.
void load_plane_geo(int a, int b, int c, int p);

// The position of span station q (0..els) of wing-type part i of slot p:
// lateral, vertical, longitudinal.  Parts 8..35 in place; propellers about
// their hub.  The line the lofting, the paint coordinates and the extents
// share.
void plane_span_point(int p, int i, int q, float* lat, float* vert, float* lon);

// Side length of the shadow image for texture resolution tres, halved
// while it exceeds the driver's largest texture (max_tex; 0 = no limit).
int plane_shadow_size(int tres, int max_tex);
