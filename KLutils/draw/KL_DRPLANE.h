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

struct flit_struct;

// The sines and cosines of f's pitch, heading and roll (the, psi, phi,
// degrees) that the flight model and the drawing read.
void attitude_trig(flit_struct& f);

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

// ---------------------------------------------------------------------------
// Aircraft drawing (GL immediate mode, in the aircraft frame the caller set:
// x right, y up, z aft, metres)
// ---------------------------------------------------------------------------

// Draws slot p.  mode 0: light points only (a far aircraft); 1: the
// paint-textured model with doors, lights, flames and propeller discs;
// 2: the outline model.  The user's slot also shows the physics display's
// force arrows.  Lights need the user's electrical bus (KL_host.esys_working).
void plot_plane_3D(int p, int mode);
// Draws one shown part with its present deflections; fairings come with
// their gear (part + 5).
void plot_plane_part(int p, int i);

// A tyre: centre, half-widths of the side discs and tread, radii of the side
// discs and tread, turn about -y, spin about -x (degrees).
void draw_disc(float x, float y, float z, float w, float wi, float r1, float r2, float yaw, float roll);
// The hinged plate of a spoiler, speed brake or slat across the element
// whose inner section is s: hinge as a fractional point index, run
// direction +1 or -1, deflection in degrees.
void draw_sbrk(int p, int i, int s, float hinge, int dir, float angle);
// An engine flame at the nozzle (x, y, z), canted, of the given length,
// radius and intensity 0..1; point is the thrust point or -1.
void draw_flame(int tex, int p, int point, float x, float y, float z, float vcant, float scant,
                float spin, float length, float radius, float intensity);
// A force arrow of the physics display at (x, y, z) for part i, element j.
void draw_force(float x, float y, float z, float fx, float fy, float fz, int i, int j, char blade);
// The store at weapon station w of slot p, in its own texture.
void plot_weapon(int p, int w);
// A live preview of the user's aircraft in a window of a settings screen.
void plot_plane_2D(float x1, float y1, float x2, float y2);
// Video memory in use, millions of bytes: the screen plus every texture.
float return_vram();

float fltmax3(float a, float b, float c);
float pythag(float a, float b, float c);
