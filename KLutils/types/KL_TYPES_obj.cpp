// KL_TYPES_obj.cpp -- the object tables.
#include "KL_TYPES_obj.h"


#include "KL_TYPES.h"
#include "KL_TYPES_block.h"

// Gives the object tables their fixed storage and empties them in one call, which sets the counts
// to -1 and zeroes the keys, types and texture slots but leaves coordinates, element ranges and
// kind flags as they were.
int mas_obj[MAS_CAP];
float mas_xyzpsi[MAS_CAP][4];

char obj_path[OBJ_CAP][OBJ_KEY_LEN];
int obj_typ[OBJ_CAP];
int obj_tex1[OBJ_CAP], obj_tex2[OBJ_CAP];
int obj_lo_ind[OBJ_CAP], obj_hi_ind[OBJ_CAP];
char obj_has_strip[OBJ_CAP], obj_has_poly[OBJ_CAP], obj_has_line[OBJ_CAP], obj_has_point[OBJ_CAP];

int pol_typ[POL_CAP];
float pol_xyz[POL_CAP][POL_PAIRS][2][3];
float pol_st[POL_CAP][POL_PAIRS][2][2];
float pol_nrm_rgb[POL_CAP][POL_PAIRS][3];

char obj_tex_name[OBJ_TEX_CAP][OBJ_TEX_LEN];
int tex_ind;
int tex_full_told;

void reset_object_tables()
{
  mnw.mas_max = mnw.obj_max = mnw.pol_max = -1;
  clear_block(mas_obj, sizeof mas_obj);
  clear_block(obj_path, sizeof obj_path);
  clear_block(obj_typ, sizeof obj_typ);
  clear_block(obj_tex1, sizeof obj_tex1);
  clear_block(obj_tex2, sizeof obj_tex2);
  clear_block(pol_typ, sizeof pol_typ);
  clear_block(obj_tex_name, sizeof obj_tex_name);
  // Goes with the cleared names: the next texture gets index 0, slot 350 + 0.
  tex_ind = 0;
  tex_full_told = 0;
}
