// Kl_MNW_panel_picture.h -- the panel picture the aircraft editor's panel
// window stands on, and the bitmap check it is chosen by.
#pragma once

// OGL_bitmap_sound (KL_BITMAP.h), with the bitmap's width and height when
// it is sound (0 and 0 when not).
int OGL_bitmap_dims(const char* name, int* w, int* h);

// The aircraft editor's own panel picture of the aircraft being edited (its
// file's name less the extension, then "_panel"), named into the KL_STR
// buffer name: 1 when it is there and a sound 1024 x 750 bitmap, -1 when
// it is there but is not, 0 when there is none.  The panel window shows the
// stock panel of the cockpit type unless this is 1.
int MACIBM_edited_panel(char* name);
