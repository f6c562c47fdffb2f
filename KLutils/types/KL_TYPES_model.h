// KL_TYPES_model.h -- the three-dimensional model of every aircraft slot.
//
// Fixed global arrays, zero at start, written only by load_plane_geo
// (KL_DRPLANE) when an aircraft or its stores load, read by the drawing.
// Index order: slot, part, section, point, component.  Only shown parts are
// written at a build; entries of parts not shown, of sections beyond a
// part's count and of points beyond its point count keep what an earlier
// build left and are never read.
#pragma once

#include "KL_TYPES_acft.h"
#include "KL_TYPES_caps.h"   // ACFT_SLOTS

enum {
  MDL_SECTIONS = 20,       // cross-sections of a part: 2 per wing element, body stations
  MDL_POINTS = 18,         // points of a cross-section
  MDL_WING_POINTS = 14,    // points of a wing-type section: upper run 0..6, lower 7..13
  MDL_BODY_STATIONS = 12,  // stations a body (36..46) and a weapon body use
  MDL_BODY_POINTS = 18,
  MDL_FAIR_STATIONS = 8,   // stations of a gear fairing (47..51)
  MDL_FAIR_POINTS = 10,
  MDL_FIRST_FAIRING = 47,
  MDL_FIRST_WPN_PART = 8,  // weapon station w uses part index w + 8 in the weapon arrays
};

// Texture slots the aircraft model loads.
enum {
  TEX_SHADOW = 52,         // the user's shadow image
  TEX_PAINT = 250,         // + 2 x slot: paint; + 1 more: night-lighting paint
  TEX_PANEL_SHEETS = 302,  // 302..308: the user's panel sprite sheets
  TEX_WEAPONS = 4701,      // + 24 x slot + station: weapon textures
};

typedef float mdl_xyz[ACFT_SLOTS][ACF_PARTS][MDL_SECTIONS][MDL_POINTS][3];
typedef float mdl_st[ACFT_SLOTS][ACF_PARTS][MDL_SECTIONS][MDL_POINTS][2];
typedef float mdl_hinge[ACFT_SLOTS][ACF_PARTS][MDL_SECTIONS][3];

extern mdl_xyz a_xyz;        // point positions, metres, aircraft frame (x right, y up, z aft)
extern mdl_xyz n_xyz;        // unit normals at the points
extern mdl_st st;            // paint-texture coordinates, 0..1 over the whole paint texture
extern mdl_xyz wpn_n_xyz;    // unit normals of weapon bodies (parts 8..31)
extern mdl_st wpn_st;        // weapon bodies' coordinates in the weapon's own texture
extern mdl_hinge co_xyz;     // control-surface hinge point of each wing-type section
extern mdl_hinge ca_xyz;     // hinge direction of element j, in section 2j

// The paint atlas: per part, (s0, s1) then (t0, t1) in pixels of a
// 1024 x 1024 image.  Wing-type parts: chordwise then spanwise; bodies:
// lengthwise then girthwise of one half; fairings: lengthwise goes to t and
// girthwise to s.
extern const float paint_layout[ACF_PARTS][4];
