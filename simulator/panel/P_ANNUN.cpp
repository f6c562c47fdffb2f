// P_ANNUN.cpp -- warning and caution lights, the master caution and accept
// presses and the lamp test.
#include "P_ANNUN.h"

#include "INTEG.h"
#include "KL_TYPES.h"
#include "P_SPRITE.h"
#include "P_UPDATE.h"
#include "P_UTILS.h"

// ---------------------------------------------------------------------------
// Code to light
// ---------------------------------------------------------------------------

int ann_index_of(int code)
{
  switch (code) {
    case CODE_MASTER_CAUTION: return ANN_MASTER_CAUTION;
    case CODE_MASTER_ACCEPT: return ANN_MASTER_ACCEPT;
    case 356: return ANN_OTTO_DISCON;
    case 357: return ANN_LOW_VACUUM;
    case 358: return ANN_LOW_VOLTAGE;
    case 359: return ANN_FUEL_QUANTITY;
    case 367: return ANN_HYD_PRESSURE;
    case 386: return ANN_AUTO_IGNITION;
    default: break;
  }
  // Fuel pressure, oil pressure, oil temperature, inverter, generator,
  // chip detect, engine fire: one bit per engine.
  if (code >= 360 && code <= 366) return ANN_FUEL_PRESSURE + (code - 360);
  return -1;
}

int ann_code_eng(int code, int engine)
{
  if (engine < 0 || engine > 7) return 0;
  // The bits from the highest engine's down, taking off each weight that
  // fits, so a code above the eight engines' bits (the lamp test's 511)
  // still reads every engine as lit.
  int rest = code;
  for (int e = 8; e >= 0; e--) {
    const int w = 1 << e;
    if (rest >= w) {
      rest -= w;
      if (e == engine) return 1;
    }
  }
  return 0;
}

int ann_lit(int code, int engine)
{
  const int i = ann_index_of(code);
  if (i < 0) return 0;
  const int v = set.ann_code[i];
  if (i < ANN_FUEL_PRESSURE) return v != 0;
  return ann_code_eng(v, engine);
}

// ---------------------------------------------------------------------------
// Handler
// ---------------------------------------------------------------------------

void update_annunciator(int engine)
{
  // The lamps run on the main bus; the avionics switch does not matter.
  if (!esys_working()) return;
  const int code = ins_type;
  if (engine == -1 || code == CODE_LAMP_TEST) {
    // The test lasts while the button is held and a tenth of a second more.
    if (bool_but(0, 0, 10, 1)) set.annunciator_test_timeout = mnw.elapsed_time + 0.1f;
    return;
  }
  if (code == CODE_MASTER_CAUTION && bool_but(0, 0, 15, 0)) set.master_caution_working = 0;
  if (code == CODE_MASTER_ACCEPT && bool_but(0, 0, 15, 0)) set.master_accept_working = 0;
  if (ann_lit(code, engine)) plot_INS_handle(0, 0, 0);
}
