// DO_ATC.h -- the air-traffic-control dialogue.
//
// Every sentence is plain text of at most KL_STR - 1 characters; numbers a
// controller reads digit by digit are written as digits with single blanks
// between them ("2 7 0"), others as ordinary decimals ("8000").  Every
// sentence goes whole to speakstring, which shows it and speaks it.  The
// phrase builders append to a caller's buffer of KL_STR bytes and never
// write past it; get_phonetic and start_command_string write instead.
#pragma once

// ---------------------------------------------------------------------------
// DO_ATC: the dialogue driven from the user aircraft's cycle
// ---------------------------------------------------------------------------
void handle_plan(int mode);                  // the controller's handling of an active plan
void controller_respond(const char* command);// replies while vectors are in progress
void plot_atc_options(int select);          // draws the option menu; 1 picks the highlighted one
// The availability of main-page row `row` at the menu's last drawing: 0
// hidden, 1 shown, 2 the suggested next call.
int atc_menu_row_state(int row);

// ---------------------------------------------------------------------------
// DO_ATC_phrase: the pieces every sentence is made of
// ---------------------------------------------------------------------------
// The framework's 15-bit draw taken as 0..n-1 (draw x n / 32768) and as a
// fraction 0..1 (draw / 32767).
int atc_draw(int n);
float atc_fraction();
// Appends to a sentence buffer of KL_STR bytes, cut at its end.
void atc_cat(char* text, const char* piece);
void atc_catf(char* text, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The spoken word of a digit or upper-case letter ("niner", "x ray"); any
// other character gives "".  Writes out.
void get_phonetic(char c, char* out);
// The opening call sign: for_user 1 the user's call-sign word, a blank and
// the tail number from its second character; 0 a random five-character
// call sign.  Writes text.
void start_command_string(char* text, int for_user);
// "1 2 4 point 3 5": whole megahertz and hundredths.
void app_freq(char* text, int mhz, int hundredths);
// A heading rounded to step degrees, 0 spoken as 360, three spaced digits.
void app_heading_string(char* text, int heading, int step);
// "Wind calm", "Wind light and variable" or the full wind with its
// variation and gust.
void app_wind_string(char* text, int direction, int speed, int variation, int gust);
void app_squawk(char* text);                 // a random code of four digits 0..7
void app_random_freq(char* text);            // 118..134 MHz in steps of 5 hundredths
void app_ground_freq(char* text);            // 121 MHz in steps of 10 hundredths
void app_altimeter(char* text, float pressure_hg);   // "altimeter 29.92" or "area QNH 1013"
void app_turn_word(char* text, int heading); // "turn right heading " / "turn left heading "

// ---------------------------------------------------------------------------
// DO_ATC_rway: the runway in use and the ATIS broadcast
// ---------------------------------------------------------------------------
// The runway of airport apt in use and its landing direction (1 toward the
// runway's own heading, -1 the reciprocal); *has_loc and *loc a localizer
// within 5 nm that decided it (-1 none); use_metar 1 reads the downloaded
// report's wind when live weather is on.
void get_active_rway(int apt, int* rwy, int* direction, int* has_loc, int* loc, int use_metar);
// Appends "runway 2 7", with " left", " right" or " center" as the end has.
void app_current_rway_string(char* text, int apt, int use_metar);
// Writes the whole ATIS (or AWOS) broadcast of airport apt with the
// information letter.
void get_ATIS(int apt, char letter, char* text, int use_metar);

// ---------------------------------------------------------------------------
// DO_ATC_traffic: other aircraft on the frequency
// ---------------------------------------------------------------------------
// At most one call; 1 when it gave the user vectors around traffic.
// may_address_user 0 never speaks to the user, may_hand_off 0 never sends
// the user to a new frequency.
int make_random_call(int may_address_user, int may_hand_off);
// Appends a kind of aircraft fit for the altitude in feet.
void app_rand_plane(char* text, float altitude_ft);

// ---------------------------------------------------------------------------
// DO_ATC_lso: the carrier's landing signal officer, every five seconds
// ---------------------------------------------------------------------------
void LSO_respond();
