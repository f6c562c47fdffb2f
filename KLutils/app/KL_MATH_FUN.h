// KL_MATH_FUN.h -- string helpers, small conversions, a few numeric and
// plane-geometry helpers and the navigation text helpers.
//
// Text lives in fixed 500-byte buffers (KL_STR): at most 499 characters and
// a terminator.  The guarded routines never cut a string silently: a longer
// one ends the program through the fatal alert "String too long!".  Copy
// routines take their sources first and their destination last.
#pragma once

// ---------------------------------------------------------------------------
// Guarded copies
// ---------------------------------------------------------------------------

// Cuts s to 499 characters and raises the fatal alert when it is 500
// characters or longer; shorter strings are left alone.
void checklen(char* s);
// destination = source.  The source is never read past its 500th byte.
void C_to_C(const char* source, char* destination);
// destination = first + second.  The destination may be either source.
void C_plus_C(const char* first, const char* second, char* destination);
// target = target + tail.
void app_C(char* target, const char* tail);
// destination = first + second when the join fits in 499 characters; for
// paths built from what a file or a frame holds.  A longer join is refused
// without an alert: false, and the destination is left empty.  The
// destination may be either source.
bool C_plus_C_fits(const char* first, const char* second, char* destination);

// An interval of `period` seconds keeps its phase: it is due when `now`
// has reached the last firing plus the period, and that firing moves on by
// whole periods (those missed in a stall are skipped, not fired one a
// frame), so N a second fire N times a second on average at any frame rate
// above N.  A clock that went back (a new run) makes it due at once.
bool interval_due(float now, float* last, float period);

// ---------------------------------------------------------------------------
// Integers and characters
// ---------------------------------------------------------------------------

// "-" for a negative value, then its digits zero-padded to `width` (at most
// 10 digits are ever written, so `out` needs 12 bytes).
void int_to_str(int value, char* out, int width);
bool str_is_int(const char* s);        // not empty, only digits, "+" and "-"
// 1 to 7 characters: digits, optionally led by one "+" or "-".  Anything
// else (empty, longer, a stray sign or other character) gives -1.
int str_to_int(const char* s);
bool char_is_int(char c);              // "0".."9"
int char_to_int(char c);               // "1".."9" -> 1..9, "+" 1, "-" -1, else 0
char int_to_char(int n);               // 1..9 -> "1".."9", else "0"

// ---------------------------------------------------------------------------
// Case, comparison and search
// ---------------------------------------------------------------------------

void xchr_to_lower(char* c);           // "A".."Z" only, in place
void xchr_to_upper(char* c);           // "a".."z" only, in place
// Case-blind comparison as unsigned bytes: <0, 0, >0.  Arguments unchanged.
int LOcase_strcmp(const char* a, const char* b);
// 1 when needle occurs in text (an empty needle always does), else 0.
int find_str(const char* needle, const char* text);

// ---------------------------------------------------------------------------
// Time, paths, code alphabet and glyph lines
// ---------------------------------------------------------------------------

// Whole hours and the minutes left over; the seconds are dropped.
void sec_to_hrs_min(float seconds, int* hours, int* minutes);
// name = the part of path after its last separator (':', '\' or '/').
// The output comes first here.
void get_name_with_path(char* name, const char* path);

// The 38-symbol identifier alphabet: blank (0), "0" (1), "1".."9" (2..10),
// "A".."Z" (11..36), "-" (37).
char code_to_char(int code);           // outside 0..37: "0"
int char_to_code(char c);              // outside the alphabet: 1 (the code of "0")

// Turns a line of blank-separated glyph numbers into the two-byte glyph
// text the font draws, in place.  Lines starting "-" or "=" stay as they are.
void char_string_to_int_string(char* line);

// ---------------------------------------------------------------------------
// Numbers and plane geometry (pure)
// ---------------------------------------------------------------------------

float sign(float x);                      // -1 below zero, else +1 (0 gives +1)
// The line through (x1, y1), (x2, y2) at x; x1 == x2 gives the mean of y1
// and y2; without extrapolate the result stays between y1 and y2.
float interp(float x1, float y1, float x2, float y2, float x, int extrapolate);
// Whether (px, py) lies on the inner side, by at least margin m, of the edge
// (x1, y1) -> (x2, y2) of a region traversed clockwise.
int inside_cw_reg(float x1, float y1, float x2, float y2, float px, float py, float m);

// ---------------------------------------------------------------------------
// Navigation text helpers (read the world database; keep no state)
// ---------------------------------------------------------------------------

// near/far: the spoken designators of runway entry `runway` and of its
// opposite end ("0 9 L" / "2 7 R"); each needs 6 bytes.  An index outside
// the runway table gives two empty texts.
void get_rway_strings(int runway, char* near, char* far);
// out (20 bytes): the scenery tile name for the whole-degree corner lat, lon,
// "+40-130\+47-122.env".  Latitudes are held to -90..90 and longitudes to
// -180..180, so the name is always 19 characters.
void return_latlon_str_ENV(int lat, int lon, char* out);
// type 1 airports, 11 fixes, 13 always index 0, other values navigation aids
// of that type.  Among entries with the identifier, the one nearest the
// user's aircraft.  Returns 1 and sets *index when found, else 0 with *index
// untouched.  The identifier text is not changed.
int get_index_from_id(const char* id, int type, int* index);
// Degrees to add to a true heading at lat, lon to get the local map frame's.
float z_north_os(float lat, float lon);
