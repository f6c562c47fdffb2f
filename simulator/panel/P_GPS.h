// P_GPS.h -- the GPS head.  The handler update_GPS(step) is declared with the
// panel driver (P_UPDATE.h): step 0 from the panel; from the console 3/-3
// change the kind, 2/-2 move the cursor, -1 and 1 step the value forward
// and back.
#pragma once

// What the value buttons change: 0 the database index, 1..5 a character.
int gps_scroll_mode();
// Minutes to go for dist_nm at knots (1 knot or less counts as 1), 0..999.
float gps_minutes(float dist_nm, float knots);
