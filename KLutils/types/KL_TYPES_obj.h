// KL_TYPES_obj.h -- the object tables: everything that stands on the
// scenery besides terrain, roads and runways.  An object kind is defined
// once (its elements and textures, cached by a name key) and placed as
// instances ("masters") that point at their definition.
//
// Lifetime: fixed globals, zero at program start.  The counts live in mnw
// and hold the last index in use (-1 empty): mnw.obj_max and mnw.pol_max
// are emptied once by reset_object_tables() at the general initialisation
// and then only grow, so definitions, their elements and their textures
// are shared by every later region; mnw.mas_max is emptied by every region
// load (clear_region_tables).  The object builder (GENWRLD_obj.h) fills
// them; the region load sorts the instances by texture and gives the
// elements their normals; the scene and the map read them.
#pragma once

enum {
  MAS_CAP = 8500,            // instances
  OBJ_CAP = 750,             // definitions
  POL_CAP = 50000,           // elements
  POL_PAIRS = 10,            // vertex pairs of one element, so the longest strip
  OBJ_KEY_LEN = 500,         // characters of a definition's name key, terminator included
  OBJ_TEX_CAP = 650,         // custom-object texture names, slots OBJ_TEX_SLOT0 + index
  OBJ_TEX_LEN = 150,         // characters of a texture name, terminator included
  OBJ_TEX_SLOT0 = 350,       // texture slot of name 0; the last is 999
};

// Element types (pol_typ); a negative value -n is a quad strip of n pairs.
enum {
  POL_POINT = 1,             // light point: pair 0 side 0
  POL_LINE = 2,              // pair 0 sides 0 and 1
  POL_TRI = 3,               // vertex k at pair k / 2, side k % 2
  POL_QUAD = 4,              // the 2 x 2 grid of pairs 0, 1 and sides 0, 1
  POL_QUAD_SOLID = 5,        // a quad that is a surface to land on
  POL_QUAD_SMOKE = 6,        // quads that give off smoke (6 and 7)
  POL_QUAD_SMOKE2 = 7,
  POL_QUAD_MOVIE = 8,        // the movie-screen quad
  POL_END = 99,              // ends the element list of an object file
};

// Light codes of point elements, stored as the colour components (each
// code times 0.1); negative components flash.
inline constexpr float light_traffic = 9.7f, light_strobe = 9.8f, light_pulse_red = 9.9f;

// Texture slots of the built-in kinds.
enum {
  TEX_BUILDING = 125,        // day building sheet
  TEX_BUILDING_LIT = 126,    // its lit form
  TEX_INDUSTRY = 128,        // towers, stacks, navaid sheds, hangars
};

// ---------------------------------------------------------------------------
// Instances, count mnw.mas_max
// ---------------------------------------------------------------------------
extern int mas_obj[MAS_CAP];               // definition index of the instance
extern float mas_xyzpsi[MAS_CAP][4];       // m local x, ground y, z; heading psi, degrees

// ---------------------------------------------------------------------------
// Definitions, count mnw.obj_max
// ---------------------------------------------------------------------------
extern char obj_path[OBJ_CAP][OBJ_KEY_LEN];   // the name key it was made for
extern int obj_typ[OBJ_CAP];               // 1 made; 2 custom, block, tower, stacks; 3 tall block
extern int obj_tex1[OBJ_CAP], obj_tex2[OBJ_CAP];   // day and lit texture slots, 0 none
extern int obj_lo_ind[OBJ_CAP], obj_hi_ind[OBJ_CAP];   // first and last of its elements
extern char obj_has_strip[OBJ_CAP], obj_has_poly[OBJ_CAP], obj_has_line[OBJ_CAP],
    obj_has_point[OBJ_CAP];                // element kinds it holds, so drawing skips passes

// ---------------------------------------------------------------------------
// Elements, count mnw.pol_max; coordinates are metres about the instance's
// position and heading
// ---------------------------------------------------------------------------
extern int pol_typ[POL_CAP];                          // element type (above)
extern float pol_xyz[POL_CAP][POL_PAIRS][2][3];       // [pair][side] x, y, z
extern float pol_st[POL_CAP][POL_PAIRS][2][2];        // [pair][side] texture s, t
extern float pol_nrm_rgb[POL_CAP][POL_PAIRS][3];      // entry 0: point or line colour 0..1,
                                                      // or the normal of a flat roof

// ---------------------------------------------------------------------------
// Custom-object texture names: name k is loaded in slot OBJ_TEX_SLOT0 + k.
// tex_ind is the next free name; it never wraps, so a slot once given to a
// definition keeps its texture for the run.  tex_full_told is set once the
// user has been told that the names ran out.
// ---------------------------------------------------------------------------
extern char obj_tex_name[OBJ_TEX_CAP][OBJ_TEX_LEN];
extern int tex_ind;
extern int tex_full_told;

// Empties every object table: no instance, definition, element or texture
// name (the general initialisation's start, once a run).
void reset_object_tables();
