// GENWRLD_obj.h -- defining and placing the objects of the scenery region
// (the tables are KL_TYPES_obj.h).
//
// Kinds: 1 control tower, 2 block, 3 radio tower, 5 cooling tower, 6
// stacks, 8 custom object file, 9 NDB, 10 VOR, 11 ILS or LOC antenna, 12
// glide-slope hut, 13 marker, 90..93 tall blocks, 94 hangar.
//
// Custom object file (kind 8): a text data file of version 2.  After the
// header, a texture name (one word) on its own line, then elements until the
// type 99, each a line of its type and header values and then its vertices:
//   1 point, 2 line:     type r g b (0..10 each; points also take the light
//                        codes 97 traffic, 98 strobe, 99 pulsing red, and
//                        negative values, which flash), then 1 or 2
//                        vertices x y z
//   3 triangle:          type s0 s1 t0 t1, then 3 vertices x y z
//   4..8 quads:          type s0 s1 t0 t1, then 4 vertices x y z whose
//                        texture corners are (s1,t1) (s1,t0) (s0,t0) (s0,t1);
//                        5 is a surface to land on, 6 and 7 give off smoke,
//                        8 shows the movie
//   -n strip, n <= 10:   type alone, then n records x y z of side 0, x y z
//                        of side 1, s0 s1 t0 t1 of the two sides
// Its textures are the texture name (day) and the name + "LIT" (lit) in the
// custom scenery's "custom object textures:" folder, or in the auto-generated
// textures folder for definitions made without an instance.
#pragma once

// Defines kind `kind` once per name key and (unless define_only) places an
// instance at local (x, z) with heading psi (degrees) on the ground under
// it.  The key is name, followed when size > 0 by the whole part of size /
// 10 (so towers of 95 and 99 m share one definition).  size (m) scales the
// kinds that have one; name is the custom object file's path for kind 8.
// reuse: the instance takes the last instance's slot.  Returns the
// definition index, or -1 when a custom object file could not be opened or
// was refused: then nothing is placed, quietly for an instance and with a
// fatal alert for define_only.  A table past its size, an unknown kind and a
// malformed object file are fatal.
int build_obs(float x, float z, float psi, float size, const char* name, int kind, int reuse,
              int define_only);

// Appends a box to the definition being made (mnw.obj_max): its walls as one
// strip of 5 pairs from the bottom rectangle (half-widths dx0 across x, dz0
// along z, at height y0) to the top one (dx1, dz1 at y1), offset xc along x,
// and with `roof` a quad over the top (a surface to land on from 100 m up).
// kind and sub pick the texture rectangles; count is the element count
// (mnw.pol_max), raised per element.
void build_obs_cube(float dx0, float y0, float dz0, float dx1, float y1, float dz1, float xc,
                    int kind, int sub, int roof, int* count);

// Loads a custom-object texture into its slot: 1 when the file was read, 0
// when it was missing (the loader's placeholder then fills the slot).  The
// bitmap loader; tests replace it to watch the loads.
extern int (*obj_tex_loader)(int slot, int type, const char* path);
