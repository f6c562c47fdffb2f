// KL_BIG_FUN_world.h -- the line codecs of the world database files
// "apt.dat", "nav.dat" and "fix.dat", shared by the simulator's database
// reader and the scenery editor's writer, so that both agree on the order,
// widths and labels of every field.
//
// Each codec carries one record in both directions: with `read` non-zero it
// reads the record's fields from the current input stream (slot inf_use),
// with `read` zero it writes them to the output stream ouf.  The codecs
// convert no units: feet go in and out as feet.
//
// Reading.  Numbers may be led by any run of blanks, tabs and line ends;
// identifiers end at a blank, a tab or a line end; a name is the rest of its
// line after leading blanks.  Over-long identifiers and names keep what fits
// their fields (4 characters of an identifier, 5 of a fix name, 38 of a name)
// and the rest is skipped.  Headings are brought into 0..360 by one turn
// (-90 reads as 270, 450 as 90, 800 as 440; 0 and 360 stay); a glide slope's
// (type 6) combined slope and heading is kept as read.  A record is stored
// only whole: when a number of it cannot be read, none of the record's
// fields changes and the fatal alert "File-scanning error!" names the file
// (second line) and the field (after "file:").
//
// Writing.  Numbers in fixed notation, right-aligned in their fields, a value
// too long for its field widening it:
//   airport  "1 " elevation(6.0) " " tower(0|1) " " buildings(0|1) " " id(3) " " name
//   runway   "10 " lat(11.7) " " lon(12.7) " " number(3 chars) " " heading(6.2) " " length(5.0)
//            " " displaced(9.4) " " blast(9.4) " " width(4.0) " " code(7)
//   tower    "14 " lat(11.7) " " lon(12.7) " " height(6.2) " Tower Viewpoint Location"
//   start    "15 " lat(11.7) " " lon(12.7) " " heading(6.2) " Custom Starting Location"
//   aid      type(1) " " lat(11.7) " " lon(12.7) " " elevation(8.1) " " frequency(8)
//            " " heading(7.2) " " id(4) " " name
//   fix      lat(11.7) " " lon(12.7) " " name
// each ended by a line end.  The flags are written 1 for any non-zero value.
// The file framing (header, record order, the closing "99") is the caller's.
//
// Field buffers: identifiers APT_ID_LEN / NAV_ID_LEN, names APT_NAME_LEN /
// NAV_NAME_LEN, runway numbers RWY_NUM_LEN, fix names FIX_NAME_LEN bytes.
#pragma once

#include "KL_TYPES.h"

// ---------------------------------------------------------------------------
// Codecs
// ---------------------------------------------------------------------------

// The fields after the code 1; on writing the codec writes the "1 " itself.
// Labels: "scan apt apt_h", "scan apt apt_twr", "scan apt apt_bld".
void fio_apt_line(float* elevation, int* tower, int* buildings, char* id, char* name, int read);
// The fields after the code 10.  The number is always the next three
// non-blank characters, so a number written short shifts the later fields.
// Labels: "scan rwy rwy_lat", "scan rwy rwy_lon", "scan rwy rwy_numstr",
// "scan rwy rwy_hdng", "scan rwy rwy_len", "scan rwy rwy_overun" (both
// packed pairs), "scan rwy rwy_width", "scan rwy rwy_code".
void fio_rwy_line(float* lat, float* lon, char* numstr, float* hdng, float* len, double* disp,
                  double* blast, float* width, int* code, int read);
// The fields after the code 14; on reading the rest of the line is dropped.
// Labels: "fio_tower_line lat", "fio_tower_line lon", "fio_tower_line dy ".
void fio_tower_line(float* lat, float* lon, float* dy, int read);
// The fields after the code 15; on reading the rest of the line is dropped.
// Labels: "fio_start_line lat", "fio_start_line lon", "fio_start_line hdng".
void fio_start_line(float* lat, float* lon, float* hdng, int read);
// A navigation aid.  Reading: the caller has read the type into *type (it
// decides whether the file has ended) and the codec reads the rest; writing:
// the codec writes the type first.  Label of every number: "scan nav line".
void fio_nav_line(int* type, float* lat, float* lon, float* elevation, int* freq, float* hdng,
                  char* id, char* name, int read);
// A fix.  Reading: the caller has read the latitude into *lat (it decides
// whether the file has ended) and the codec reads the longitude (label
// "fix.dat") and the name; writing: all three.
void fio_fix_line(float* lat, float* lon, char* name, int read);

// ---------------------------------------------------------------------------
// Quiet reads
// ---------------------------------------------------------------------------

// The read direction of the codecs without the fatal alert, for readers that
// must go on (or stop cleanly) after a bad line: 1 with every field stored,
// or 0 with no field touched and *label (when label is not null) naming the
// field that failed.  The stream is left failed after a 0.
int scan_apt_line(float* elevation, int* tower, int* buildings, char* id, char* name,
                  const char** label);
int scan_rwy_line(float* lat, float* lon, char* numstr, float* hdng, float* len, double* disp,
                  double* blast, float* width, int* code, const char** label);
int scan_tower_line(float* lat, float* lon, float* dy, const char** label);
int scan_start_line(float* lat, float* lon, float* hdng, const char** label);
int scan_nav_line(int type, float* lat, float* lon, float* elevation, int* freq, float* hdng,
                  char* id, char* name, const char** label);
int scan_fix_line(float* lon, char* name, const char** label);

// ---------------------------------------------------------------------------
// Packed feet pairs
// ---------------------------------------------------------------------------

// Splits a displaced-threshold or blast-pad pair into whole feet: *first the
// end that carries the runway's number (the whole part), *second the other
// end (the four fraction digits).  The pair is rounded to its four fraction
// digits first, so 150.0300 gives 150 and 300 even where the stored value
// lies a hair below 150.03.  A negative pair, which no runway has, gives 0
// and 0; the whole part is held to 99999.
void split_feet_pair(double packed, int* first, int* second);
