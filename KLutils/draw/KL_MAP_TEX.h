// KL_MAP_TEX.h -- terrain texture sets: which texture-set folder a land use
// takes at a given place.
#pragma once

// The texture path (below the bitmaps folder, no extension) of land-use
// texture slot `slot` at (lat, lon) in p0, and its four mask variants
// "_C1" .. "_C4" in p1 .. p4; each buffer holds KL_STR characters.
void get_tex_paths(int slot, char* p0, char* p1, char* p2, char* p3, char* p4, float lat,
                   float lon);

// After the tiles of a region are read: the terrain's drawing data from the
// region grid (the node normals planenrml among it), the region's land-use
// textures and their border masks.
void prep_border_texes();
