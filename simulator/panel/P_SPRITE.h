// P_SPRITE.h -- the panel's moving parts cut from the sprite sheets: needles
// and the handle sprite of the current instrument.
#pragma once

// Needle `kind` (15..89) turned clockwise by `angle` degrees (0 straight up)
// about the pivot (x, y), instrument units from the origin, all scaled by
// ins_size.  Other kinds draw nothing.
void plot_INS_needle(float x, float y, float angle, int kind);
// The sprite of the current ins_type in state `frame`, centred on (x, y) in
// panel units (not scaled here; the sprite's size is).
void plot_INS_handle(float x, float y, int frame);
