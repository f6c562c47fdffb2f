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
// uploaded as texture 52).  b = 1 (outline) or c = 1 (over the present
// paint) writes the aircraft editor's paint template.  Runs when an
// aircraft or its stores load, never per frame.
void load_plane_geo(int a, int b, int c, int p);

// The aircraft editor's paint template of slot p, from the paint
// coordinates just built: outline mode draws the parts on grey and is
// written as base + "_paint", or base + "_paint2" when that paint exists;
// overlay mode draws over the paint (which must be 1024 x 1024) and
// replaces it.  Needs the GL window; without one it does nothing.
void plane_paint_template(int p, bool overlay, const char* base);

// The position of span station q (0..els) of wing-type part i of slot p:
// lateral, vertical, longitudinal.  Parts 8..35 in place; propellers about
// their hub.  The line the lofting, the paint coordinates and the extents
// share.
void plane_span_point(int p, int i, int q, float* lat, float* vert, float* lon);

// Side length of the shadow image for texture resolution tres, halved
// while it exceeds the driver's largest texture (max_tex; 0 = no limit).
int plane_shadow_size(int tres, int max_tex);
