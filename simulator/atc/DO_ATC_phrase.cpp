// DO_ATC_phrase.cpp -- the pieces every controller sentence is built from:
// random draws, phonetic words, call signs, frequencies, headings, wind,
// squawk codes, the altimeter setting and the turn word.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "DO_ATC.h"
#include "INLINE.h"
#include "KL_TYPES.h"

// ===========================================================================
// Draws and text
// ===========================================================================

int atc_draw(int n) { return (int)((long long)rand15() * n / 32768); }

// Dividing by 32767 lets a draw of 32767 give exactly 1.0, whereas atc_draw divides by 32768 so
// that the same draw stays below n.
float atc_fraction() { return (float)rand15() / 32767.0f; }

// The buffer behind text must be KL_STR bytes long and already terminated. A piece that does not
// fit is cut, and the result is always terminated, so long sentences lose their end instead of
// overrunning.
void atc_cat(char* text, const char* piece)
{
  const size_t have = strnlen(text, KL_STR - 1);
  size_t add = strlen(piece);
  if (add > KL_STR - 1 - have) add = KL_STR - 1 - have;
  memcpy(text + have, piece, add);
  text[have + add] = 0;
}

void atc_catf(char* text, const char* format, ...)
{
  // Formatting goes to a separate buffer, so text itself may be among the arguments.
  char piece[KL_STR];
  va_list args;
  va_start(args, format);
  vsnprintf(piece, sizeof piece, format, args);
  va_end(args);
  atc_cat(text, piece);
}

// ===========================================================================
// Phonetic words and call signs
// ===========================================================================

static const char* const kDigitWord[10] = {"zero", "one", "two",   "three", "four",
                                           "five", "six", "seven", "eight", "niner"};
static const char* const kLetterWord[26] = {
    "alpha",  "bravo",  "charlie", "delta", "echo",    "foxtrot", "golf",   "hotel", "india",
    "juliet", "kilo",   "leema",   "mike",  "november", "oscar",  "papa",   "quebec", "romeo",
    "sierra", "tango",  "uniform", "victor", "whiskey", "x ray",  "yankee", "zooloo"};

// The output needs room for at least 9 bytes, for "november" and its terminator. Lower-case
// letters and punctuation give an empty word.
void get_phonetic(char c, char* out)
{
  const char* w = "";
  if (c >= '0' && c <= '9') w = kDigitWord[c - '0'];
  else if (c >= 'A' && c <= 'Z') w = kLetterWord[c - 'A'];
  strcpy(out, w);
}

// Speaks a call sign from its second character on: each character's word
// and a blank; blanks are skipped.
static void app_call_letters(char* text, const char* sign, size_t len)
{
  // Starting at 1 drops the leading character: "N12AB" is read as "one two alpha bravo".
  for (size_t i = 1; i < len && sign[i]; i++) {
    if (sign[i] == ' ') continue;
    char word[16];
    get_phonetic(sign[i], word);
    atc_cat(text, word);
    atc_cat(text, " ");
  }
}

// Starts the sentence, discarding whatever text held. A nonzero for_user gives the pilot's own
// call sign, zero an invented one for other traffic.
void start_command_string(char* text, int for_user)
{
  text[0] = 0;
  if (for_user) {
    atc_cat(text, atc.callsign_for_us);
    atc_cat(text, " ");
    app_call_letters(text, pln[0].tailnum, sizeof pln[0].tailnum);
    return;
  }
  static const char kDigitsLetters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  char sign[6];
  // The first of these digits is never heard, because app_call_letters skips it: "472KB" becomes
  // "seven two kilo bravo".
  for (int i = 0; i < 3; i++) sign[i] = (char)('0' + atc_draw(10));
  sign[3] = kDigitsLetters[atc_draw(36)];
  sign[4] = (char)('A' + atc_draw(26));
  sign[5] = 0;
  app_call_letters(text, sign, sizeof sign);
}

// ===========================================================================
// Numbers read digit by digit
// ===========================================================================

// Three digits of 0..999, single-blank separated.
static void app_three_digits(char* text, int n)
{
  // The second remainder brings negative numbers into range, so -5 is read as 995.
  n = ((n % 1000) + 1000) % 1000;
  atc_catf(text, "%d %d %d", n / 100, n / 10 % 10, n % 10);
}

// For example, 121 and 70 give "1 2 1 point 7 0".
void app_freq(char* text, int mhz, int hundredths)
{
  app_three_digits(text, mhz);
  hundredths = ((hundredths % 100) + 100) % 100;
  atc_catf(text, " point %d %d", hundredths / 10, hundredths % 10);
}

void app_heading_string(char* text, int heading, int step)
{
  if (step < 1) step = 1;
  // One wrap covers every heading a controller forms; anything farther out
  // is brought into range the same way rather than spoken as four digits.
  if (heading < 0) heading += 360;
  if (heading > 359) heading -= 360;
  heading = ((heading % 360) + 360) % 360;
  // Rounding can land on 0 or 360, and north is spoken as 360: with a step of 5, both 2 and 358
  // come out as "3 6 0".
  int h = intround((float)heading / (float)step) * step;
  if (h == 0) h = 360;
  app_three_digits(text, h);
}

// The gust is an amount on top of the speed, not a total: speed 12 with gust 8 is announced as "at
// 12" and "gust 20", after a shear alert.
void app_wind_string(char* text, int direction, int speed, int variation, int gust)
{
  if (speed + gust < 1) {
    atc_cat(text, "Wind calm");
    return;
  }
  if (speed + gust < 5) {
    atc_cat(text, "Wind light and variable");
    return;
  }
  if (gust > 5) atc_cat(text, "Wind shear alert. ");
  atc_cat(text, "Wind ");
  app_heading_string(text, direction, 10);
  atc_catf(text, " at %d", speed);
  if (variation > 10) {
    atc_cat(text, " variable ");
    // The limits may fall outside 0 to 359 and rely on the wrap in app_heading_string: direction
    // 10 with variation 20 reads "3 5 0 to 0 3 0".
    app_heading_string(text, direction - variation, 10);
    atc_cat(text, " to ");
    app_heading_string(text, direction + variation, 10);
  }
  if (gust > 5) atc_catf(text, " gust %d", speed + gust);
}

void app_squawk(char* text)
{
  int d[4];
  // Transponder codes are octal, so no digit goes above 7.
  for (int& x : d) x = atc_draw(8);
  atc_catf(text, "%d %d %d %d", d[0], d[1], d[2], d[3]);
}

void app_random_freq(char* text)
{
  // The hundredths are drawn before the megahertz.
  const int hundredths = atc_draw(20) * 5;
  // Gives 118 to 134, which with the hundredths spans 118.00 to 134.95 in steps of 0.05.
  const int mhz = 118 + atc_draw(17);
  app_freq(text, mhz, hundredths);
}

void app_ground_freq(char* text) { app_freq(text, 121, atc_draw(10) * 10); }

void app_altimeter(char* text, float pressure_hg)
{
  // A missing pressure falls back to the standard 29.92, since converting a non-finite value to an
  // integer is undefined.
  if (!std::isfinite(pressure_hg)) pressure_hg = 29.92f;
  if (!con.metric_press) {
    const int p = intround(pressure_hg * 100.0f);
    atc_catf(text, "altimeter %d.%02d", p / 100, p % 100);
  } else {
    atc_catf(text, "area QNH %d", intround(pressure_hg / 29.92f * 1013.25f));
  }
}

void app_turn_word(char* text, int heading)
{
  const float m = std::isfinite(flt[0].magpsi) ? flt[0].magpsi : 0.0f;
  int d = (int)((float)heading - m);
  if (d < -179) d += 360;
  // Takes the shorter way round: from 350 to heading 10 the difference -340 becomes 20, a right
  // turn. An exact reversal goes right, and no difference at all goes left.
  if (d > 180) d -= 360;
  atc_cat(text, d > 0 ? "turn right heading " : "turn left heading ");
}
