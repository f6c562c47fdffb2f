// KL_BIG_FUN.h -- flight-model services shared by the simulator and the
// editors.
#pragma once

#include <cstddef>

#include "KL_TYPES.h"

// ---------------------------------------------------------------------------
// Aircraft file
// ---------------------------------------------------------------------------
//
// An aircraft file is the byte-order letter "i" (or "a" from a big-endian
// writer), the format version as a 4-byte integer (600 or 626), then the
// image of acft_struct: the first ACF_V600_BYTES of it for version 600, all
// of it for version 626.

// Reads the aircraft file at `path` into slot p (0..7).  Returns 1 when the
// slot now holds that aircraft, 0 otherwise.  The slot is cleared first in
// every case and is left cleared whenever 0 is returned: nothing of a bad
// file is ever kept.
//
// Missing files and files that are not binary data files give 0 quietly (the
// caller alerts and falls back).  A file of another version, a file shorter
// than its version needs, and a file holding a count or index outside the
// table it sizes (engines, elements, tanks, flap detents, panel codes ...)
// give 0 after a message alert (kind 15) naming the file and what is wrong;
// so does a record that fails acf_check_values (below), once the repairs
// are made.
//
// A record written big-endian (is_APL nonzero, whatever the header letter
// says) is turned round field by field; its text fields are kept as they
// stand.  Every text field is then terminated within its array.  Older files
// are repaired: one overall gear retraction time becomes the time of each
// retractable gear that has none, and a zero Vle, roll_co or brake_co gets
// its default.  `path` uses ':' separators and is converted in place.
int read_acf_struct(int p, char* path);

// The one check of an aircraft record's values, made by the reader on every
// file and by the editor before every save: each count and index within the
// table it sizes, and every float finite and of magnitude at most 1e8.  1
// when the record passes; else 0 with one sentence naming the first field
// that fails, its value and its range, written to why.
int acf_check_values(const acft_struct* a, char* why, size_t why_len);

// 1 when part i (0..56) of slot s is present in flight: designed in and not
// failed (fail_stat of flt[s]).  Propellers and rotors follow the craft kind
// and the thrust points instead of part_eq.  Out-of-range s or i give 0.
int have_this_part(int s, int i);

// The lateral side of part i of slot s: -1 left, +1 right.  Wings and the
// horizontal stabiliser by their index (even left), the fins and every body
// and gear +1, propellers and pylons by the sign of their Xarm (a hair left
// of the centre line, down to -0.01, counts as right).  Out-of-range s
// or i give +1.
float lat_sign(int s, int i);
