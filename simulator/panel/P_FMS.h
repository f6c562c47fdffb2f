// P_FMS.h -- the FMS head.  The handler update_FMS is declared with the
// panel driver (P_UPDATE.h); here are its laws and the state it shows.
#pragma once

// 1 when plan entry i holds a position: a latitude or a longitude beyond
// 0.01 degree (both within it is the plan's mark of an unset entry).
int fms_entry_placed(int i);
// Metres along the plan entries from..to, starting at the aircraft's lat,
// lon (degrees) on a planet of radius R (m).  Entries without a position
// are skipped, and longitude differences are taken the short way round.
float fms_plan_distance(int from, int to, float lat, float lon, float R);
// Time for `metres` at `speed` (m/s, held at 0.01 and above), whole
// minutes, at most 99 h 59 min.
void fms_time_en_route(float metres, float speed, int* hours, int* minutes);
// Where the cursor goes after a key (back 1 the back key) on an entry of
// `type`, typing the altitude when `altitude` is 1.
int fms_cursor_after(int pos, int back, int type, int altitude);
// Looks entry e up in the world database, or reads its latitude and
// longitude from its text for a latitude/longitude entry.
void fms_lookup(int e);

// The head's typing state and its last distance (m) and time en route.
int fms_cursor();
int fms_typing_altitude();
float fms_distance_m();
void fms_ete(int* hours, int* minutes);
