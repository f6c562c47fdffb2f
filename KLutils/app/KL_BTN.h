// KL_BTN.h -- the immediate-mode widgets.
//
// Every widget is a plain function that a screen calls once in each frame it
// wants the widget shown.  The call draws the widget from the caller's value,
// reads this frame's mouse and keyboard state from mnw (mx, my,
// mouse_clicked, now_dragging, key_hit), edits the caller's value through the
// pointer it is given, and returns 1 when the user changed it this frame.
// Nothing outlives the call except slider_grabbed below and the shared
// text-entry buffer g_cs_input (Kl_MNW.h).
//
// Coordinates are program units relative to the lower-left corner of the
// current screen frame (mnw.win_x, mnw.win_y), y up.  Every hit box is an
// axis-aligned rectangle with inclusive bounds; widgets never consume a click,
// so where boxes overlap, every widget under the mouse reacts.  Sprites come
// from the interface texture 300 ("general_interface", 512 x 512 texels).
#pragma once

#include "KL_TYPES.h"

// ---------------------------------------------------------------------------
// Labels, sprites and frames
// ---------------------------------------------------------------------------

// Label kinds of BTN_util_draw_label.
enum {
  LABEL_RIGHT_ALIGNED = 0,   // ends at x; long labels split over two lines
  LABEL_ONE_LINE = 1,        // starts at x, never split
  LABEL_LEFT_ALIGNED = 2,    // starts at x; long labels split over two lines
};

// Splits "left|right" at the first bar into two 500-byte buffers.
void label0to12(const char* label, char* first, char* second);
void BTN_util_draw_label(float x, float y, int kind, const char* label);
// One 22 x 22 sprite centred on x, y showing the texels around s, t; when
// lit, its lit form (23 texels higher) over it in white.
void BTN_util_element(float x, float y, float s, float t, int lit);
// A stretchable bar centred on x, y: style 0 push button, 1 pressed push
// button, 2 slider track, 3 field frame, 4 menu bar.
void BTN_frame1(int style, float x, float y, float width);
// A window frame with its lower-left corner at x, y: style 0 screen, 1 screen
// with close boxes, 2 group box, 3 alert and dialog, 4 panel, 5 titled panel,
// 6 hover-help and progress box.
void BTN_frame2(int style, float x, float y, float w, float h, const char* title);
// The frame (style 3) of width w at (x, y) and `count` 22 x 46 character
// boxes centred on it, shifted by ofs; no boxes is a fatal alert.
void BTN_util_draw_boxed_button(float x, float y, float w, float ofs, int count);
// The two close boxes at the top corners of the current screen frame.
void BTN_zap_boxes(int pressed);

// ---------------------------------------------------------------------------
// Sliders, scales and the heading dial
// ---------------------------------------------------------------------------

// 1 while a horizontal slider has hold of the mouse and the button is still
// down; cleared by the first horizontal slider drawn with no button held.
extern int slider_grabbed;

// Vertical scroll bar over lo (top) .. hi (bottom); 1 while its track is dragged.
int BTN_vert_slider(float x, float y_lo, float y_hi, int lo, int hi, int* value);
// Horizontal slider, lo at the left end; 1 when it set *value this frame.
int BTN_horz_slider(float x, float y, float half, float lo, float hi, float* value);
// A settings row for one float: bar, value text, two labels, optional slider.
int util_slide_scale(float x, float y, int kind, float lo, float hi, float* value,
                     const char* left_label, const char* value_text, const char* right_label,
                     int with_slider, const char* help);
// The round heading-and-zoom dial of the map screens; heading in degrees.
void BTN_translate(float x, float y, float* heading, float* zoom);

// ---------------------------------------------------------------------------
// Push buttons, check boxes, option selectors and the file chooser
// ---------------------------------------------------------------------------

enum { BTN_OPTIONS_MAX = 20 };   // options of one BTN_textlist

int BTN_bool_action(float x, float y, int is_down, int draw_pres, const char* label);
int BTN_boolean(float x, float y, int* value, const char* label, const char* help);
void BTN_is_int(float x, float y, int* value, int n, const char* label, const char* help);
// options: "first|second|..."; *value is the index of the option shown.
int BTN_textlist(float x, float y, int* value, const char* options, const char* label,
                 const char* help);
// name and path: the caller's 500-byte buffers, filled by the open dialog.
int BTN_select_file(float x, float y, char* name, char* path, int kind, const char* help);

// ---------------------------------------------------------------------------
// Digit-box numeric fields
// ---------------------------------------------------------------------------

enum { BTN_DIGITS_MAX = 10 };    // digit boxes that take clicks

int BTN_float_range(int colour, float x, float y, float* value, int digits, int decimals,
                    float lo, float hi, const char* label, const char* help);
void BTN_int_range(int colour, float x, float y, int* value, int digits, float lo, float hi,
                   const char* label, const char* help);
void BTN_float(int colour, float x, float y, float* value, int digits, int decimals,
               int allow_negative, const char* label, const char* help);

// ---------------------------------------------------------------------------
// Scrolling name list and text entry
// ---------------------------------------------------------------------------

enum {
  LIST_NAME_LEN = 40,        // bytes of one name entry, terminator included
  LIST_KIND_LEN = 5,         // bytes of one kind entry ("fold", "file", an identifier)
  LIST_ROWS_SHOWN = 21,      // rows from 10 before to 10 after the selection
};

// names and kinds: the caller's entries lo..hi; mode: the screen the list is
// on (998 and 999, the file dialogs, have no search row); search: the search
// text, usually g_cs_input; *search_kind: 0 by name, 1 by identifier, other
// values no search.
int BTN_big_name_list(float x, float y, const char (*names)[LIST_NAME_LEN],
                      const char (*kinds)[LIST_KIND_LEN], int* selection, int lo, int hi,
                      int mode, char* search, int* search_kind);
// text: the caller's buffer of len bytes; *active names the screen's active
// field by its id.
// The character-cell picker for fixed-width codes (tail numbers): len cells
// from x, 10 wide; a click below y + 3 steps a cell to the next character of
// the 38-character alphabet, above it to the previous, wrapping.  1 when a
// character changed this frame.
int BTN_chars(int font, float x, float y, char* buf, int len, const char* label, const char* help);
int BTN_enterstring(float x, float y, char* text, int len, int colour, int id, int* active,
                    const char* label);

// ---------------------------------------------------------------------------
// Draw trace, for tests and diagnostics
//
// When set, called with every sprite quad (program units and texels, lower-
// left and upper-right corners), every text and every rectangle or line the
// widgets draw, before it is drawn.  Null in normal runs.
// ---------------------------------------------------------------------------

enum { BTN_RECT_FILL = 0, BTN_RECT_FRAME = 1, BTN_RECT_GRAY = 2, BTN_RECT_LINE = 3 };

struct BTN_trace_struct {
  void (*quad)(float x1, float y1, float x2, float y2, float s1, float t1, float s2, float t2,
               int colour, float alpha);
  void (*text)(int colour, float x, float y, const char* text, int font);
  // for lines, (x, y) and (x + w, y + h) are the two ends
  void (*rect)(int what, int colour, float alpha, float x, float y, float w, float h);
  void (*number)(int colour, float x, float y, float value, int digits, int decimals,
                 int show_sign, int font);
};
extern BTN_trace_struct BTN_trace;
