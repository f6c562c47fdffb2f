// FUNCT_record.h -- snapshots of one aircraft, replay, the pilot's logbook
// and the flight-management plan file.
//
// What the simulation cycle keeps of a flight or reads back into it.  The
// snapshot record and the replay ring (snap_struct, pat) are in
// KL_TYPES_snap.h, the logbook entries in msc and the plan in nav.
//
//   FUNCT_record.cpp    snapshots and replay
//   FUNCT_logbook.cpp   logbook and flight-management plan file
#pragma once

struct snap_struct;

// ---------------------------------------------------------------------------
// Snapshots, replay and logbook
// ---------------------------------------------------------------------------

// Packs the state of slot p into a snapshot record (ratios and small angles
// as decimal digit groups, the position against the current reference tile).
void snap_save(snap_struct* s, int p);
// Sets slot p from records a and b at ratio r (0 gives a).  kind 4 sets the
// state outright (replay and its restore), kind 5 applies a network record
// (a and b the same, r 0): the user's slot jumps to it, the others are
// steered toward it.
void snap_recall(snap_struct a, snap_struct b, float r, int kind, int p);
// One frame of playback of the replay ring into slot p at set.replay_mode.
void update_with_replay(int p);
// The pilot's logbook file log_path + msc.log_pilot: read at start-up (a
// missing file is an empty logbook; a damaged one is refused whole with an
// alert), written at quit.
void logbook_read();
void logbook_write();
// Opens the entry of the flight now starting; a flight of 3 minutes or less
// gives its entry to the next one.
void logbook_entry();
// Empties the logbook and opens entry 0.
void logbook_clear();
// The flight-management plan: code 998 loads a file chosen in the file
// dialog, 999 saves one.
void save_load_fms_plan(int code);
// The same on a given file (':' or native path, converted in place): 1 when
// the plan was written, or read whole and taken.  A file that is not a
// whole version-3 plan is refused with an alert and the plan stays.
int fms_plan_file(int code, char* path);
