/* desk_standin.c -- a stand-in of our own for the desk-module maker's
 * library: the entry points the simulator binds, over modules whose knobs,
 * switches and levers the test sets and whose displays and lamps it reads
 * back through the standin_ calls. */
#include <stdint.h>
#include <string.h>

/* Size of the per-radio arrays, not the number of radios reported, which is n45; an index outside
   0..7 is ignored, or reads back as an empty string. */
#define RADIOS 8

static int n45, np8, nt8, nlgt, init_result, started;
static int16_t dial_big[RADIOS], dial_small[RADIOS];
static char alpha[RADIOS][8], numeric[RADIOS][8];
/* Counts accepted alpha and numeric sends together, over all radios, and is never reset, so a test
   compares it before and after. */
static int text_sends;
static unsigned char p8_switch, t8_switch, p8_lamps, t8_lamps, lgt_bits, lgt_lamps;
static int16_t lgt_dial;

/* The test's side. */
void standin_devices(int radios, int p8, int t8, int lgt, int init_answer)
{
  n45 = radios;
  np8 = p8;
  nt8 = t8;
  nlgt = lgt;
  init_result = init_answer;
}
/* Replaces movement not yet read rather than adding to it: 2 and then 3 reads as 3. */
void standin_dials(int m, int big, int small)
{
  if (m >= 0 && m < RADIOS) {
    dial_big[m] = (int16_t)big;
    dial_small[m] = (int16_t)small;
  }
}
void standin_switches(int p8, int t8) { p8_switch = (unsigned char)p8; t8_switch = (unsigned char)t8; }
void standin_levers(int dial, int bits) { lgt_dial = (int16_t)dial; lgt_bits = (unsigned char)bits; }
const char* standin_alpha(int m) { return m >= 0 && m < RADIOS ? alpha[m] : ""; }
const char* standin_numeric(int m) { return m >= 0 && m < RADIOS ? numeric[m] : ""; }
int standin_text_sends(void) { return text_sends; }
/* 0 picks the P8 lamps, 1 the T8 lamps, any other value the LGT lamps. */
int standin_lamps(int which) { return which == 0 ? p8_lamps : which == 1 ? t8_lamps : lgt_lamps; }
int standin_started(void) { return started; }

/* The maker's side. */
int DMDev_Init(void* instance)
{
  (void)instance;
  /* Only an answer of 0 counts as started; any other clears the flag, even after an earlier
     success. */
  started = init_result == 0;
  return init_result;
}
void DMDev_Terminate(void) { started = 0; }
uint16_t DM45_GetNumDevices(void) { return (uint16_t)n45; }
uint16_t DMP8_GetNumDevices(void) { return (uint16_t)np8; }
uint16_t DMT8_GetNumDevices(void) { return (uint16_t)nt8; }
uint16_t DMLGT_GetNumDevices(void) { return (uint16_t)nlgt; }
void DM45_GetDialVals(int m, int16_t* big, int16_t* small)
{
  if (m < 0 || m >= RADIOS) return;
  *big = dial_big[m];
  *small = dial_small[m];
  dial_big[m] = dial_small[m] = 0; /* movement since the last call */
}
void DM45_SetAlpha(int m, const char* text)
{
  if (m < 0 || m >= RADIOS) return;
  strncpy(alpha[m], text, 4);
  /* strncpy adds no terminator when the text has four or more characters, so "ABCDE" is kept as
     "ABCD" by this zero. */
  alpha[m][4] = 0;
  text_sends++;
}
void DM45_SetNumeric(int m, const char* text)
{
  if (m < 0 || m >= RADIOS) return;
  strncpy(numeric[m], text, 6);
  numeric[m][6] = 0;
  text_sends++;
}
/* Only module 0 has settable switches; a higher index reads as none set. */
void DMP8_GetSwitchVals(int m, unsigned char* bits) { *bits = m == 0 ? p8_switch : 0; }
void DMT8_GetSwitchVals(int m, unsigned char* bits) { *bits = m == 0 ? t8_switch : 0; }
void DMP8_SetIndicators(int m, unsigned char bits) { if (m == 0) p8_lamps = bits; }
void DMT8_SetIndicators(int m, unsigned char bits) { if (m == 0) t8_lamps = bits; }
void DMLGT_GetControlVals(int m, int16_t* dial, unsigned char* bits)
{
  if (m != 0) return;
  *dial = lgt_dial;
  *bits = lgt_bits;
  /* The dial reports movement and is used up by the read, while the bits hold their state until
     set again. */
  lgt_dial = 0;
}
void DMLGT_SetIndicators(int m, unsigned char bits) { if (m == 0) lgt_lamps = bits; }
