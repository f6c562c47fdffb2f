// KL_BITMAP.h -- textures, 24-bit BMP files, the shared pixel buffer and
// screenshots.
//
// Texture indexes 0..4893 are the GL names themselves; ram.vram books the
// bytes of each.  Every texture and bitmap error is a fatal alert.
#pragma once

#include "KL_TYPES.h"

// ---------------------------------------------------------------------------
// The shared pixel buffer
// ---------------------------------------------------------------------------

enum { SCRATCH_BYTES = 4194304 };          // 1024 x 1024 texels of 4 bytes
extern unsigned char scratch_array[SCRATCH_BYTES];
extern int shot;                           // last screenshot number saved, -1 before the first

// ---------------------------------------------------------------------------
// Bitmap reading and texture upload
// ---------------------------------------------------------------------------

// Modes of OGL_texbmp (first argument).
enum {
  BMP_TEXTURE = -100,       // load as texture `index`
  BMP_SCREEN = -101,        // draw into the screen image (index: packed position or 0)
  BMP_PANEL_CUSTOM = -102,  // read a custom panel image
  BMP_PANEL_DEFAULT = -103, // read a default panel image; missing is fatal
};

// Types (third argument); 350 + n in BMP_SCREEN is panel instrument n.
enum {
  TEX_RGB = -104,           // 3 bytes, no mipmaps
  TEX_RGB_MIP = -105,       // 3 bytes, mipmaps
  TEX_KEY = -106,           // 4 bytes, magenta is transparent
  TEX_BRIGHT = -107,        // 4 bytes, alpha from brightness
  TEX_KEY_MIP = -108,
  TEX_BRIGHT_MIP = -109,
  TEX_INSTRUMENT = 350,
};

// Returns 1 when the file was read, 0 when the placeholder stood in for it.
int OGL_texbmp(int mode, int index, int type, const char* name, int* w, int* h);
// 1 when OGL_texbmp would find the bitmap `name` (resolved the same way) to
// open, without reading it.
int OGL_bitmap_present(const char* name);
// 1 when the bitmap opens and holds what the reader takes whole: the "BM"
// signature, 24 bits a texel, no compression, 1 to 1024 texels each way
// and every pixel row inside the file.  A file that fails would end the
// program in OGL_texbmp; callers with something to show instead ask first.
int OGL_bitmap_sound(const char* name);
void OGL_load_tex(const char* name, int index, int level, int format, int w, int h,
                  unsigned char* pixels);
// How many times texture `index` was given texels (0 never): a picture
// derived from a texture's texels is stale once this moves.
int OGL_tex_loads(int index);
void OGL_mini_me(const char* name, int index, int type, int format, int w, int h,
                 unsigned char* pixels);
void OGL_filter_tex(int index, int type, int* w, int* h, int bytes, int row_texels);

// ---------------------------------------------------------------------------
// Bitmap writing and screenshots
// ---------------------------------------------------------------------------

// Writes scratch_array (rows of w texels of r, g, b) as name + ".BMP"; the
// name buffer (KL_STR bytes) is extended in place.
void OGL_make_bmp(char* name, int w, int h);
// The screenshot command: the next frame drawn is saved as the next numbered
// "screenshot_N.BMP" of the program folder, read just before its swap.
void OGL_screenshot();
// Called by the frame loop between drawing and the swap: saves the frame
// when a screenshot was asked for since the last one.
void OGL_save_asked_screenshot();
