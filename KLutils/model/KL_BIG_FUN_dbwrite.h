// KL_BIG_FUN_dbwrite.h -- writing the airport and navaid databases back:
// the order of "apt.dat" and "nav.dat" as the scenery editor saves them, and
// the report of navaids entered twice.  The record lines themselves are the
// line codecs' (KL_BIG_FUN_world.h); the files go through the data-file
// layer's temporary-and-rename writer, so a failed save leaves the old file.
//
// The editor keeps the files' feet in the tables; these routines convert
// nothing.  Records are moved with whole-record copies through storage of
// their own, never through a slot of the tables, so every slot of a table
// can hold data.
#pragma once

#include "KL_TYPES_world.h"

// Lower-case copies of the airport names (letters A to Z only), the key of
// the airport order; filled by sort_airports.
extern char LO_apt_name[APT_WRL_CAP][APT_NAME_LEN];

// Airports 0..apt_wrl_max in the order of their lower-cased names, byte
// order; names that are equal once lowered keep their order.  Each airport
// keeps its runways, and the runway table is laid out again in the new
// airport order, so every airport's runways stay contiguous and the ranges
// rise with the airport index.  A runway in no airport's range is dropped
// (no file holds one).
void sort_airports();

// Navaids by type, then name (byte order), records of equal keys in their
// old order; every filled slot (type not 0) of the table comes first and
// nav_wrl_max becomes the last of them, so the slots 0..nav_wrl_max hold
// every navaid and the empties follow.
void sort_navaids();

// Writes one "duplicate NAVAID ID ... found!" line to "Error.out" for each
// pair of filled slots with equal type, frequency, identifier and name;
// each pair once, in the order of their slots.  Returns the number of
// pairs.
int report_duplicate_navaids();

// The writers: header (use 21 / 22, version 600, the notice line kept from
// reading), the records, "99".  "apt.dat": per airport in name order an
// empty line, its airport line, its runways, its tower viewpoint and start
// location when it has them.  "nav.dat": after the duplicate report, the
// aids of types 2 to 9 and 12 by type and name; the others stay in the table
// but are not written; duplicates raise an alert after the file is written.
// path: ':' or native separators; 1 when the file stands complete under its
// name, 0 after the save alert naming it (the old file is untouched).
int write_apt_dat(char* path);
int write_nav_dat(char* path);

// A tower viewpoint or start location within 0.01 degree of 0 in latitude
// or longitude is absent.
int apt_position_present(float lat, float lon);
