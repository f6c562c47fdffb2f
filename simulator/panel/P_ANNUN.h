// P_ANNUN.h -- the panel's warning and caution lights: the single and
// per-engine lamps, the master caution and master accept lights with their
// cancel press, and the lamp-test button.  The world cycle works the light
// states out into set.ann_code each frame; this module only shows them.
#pragma once

// Type codes of the three lights that are also buttons.
enum { CODE_MASTER_CAUTION = 355, CODE_MASTER_ACCEPT = 376, CODE_LAMP_TEST = 368 };
// Index into set.ann_code (the world cycle's ANN_ order) of the light a type
// code shows, or -1 for codes without a light (the lamp-test button and
// every other code).  Indexes from the fuel-pressure light up hold one bit
// per engine.
int ann_index_of(int code);

// 1 when engine (0..7) has its bit (weight 2^engine) in the per-engine light
// code, else 0 (also for engines outside 0..7).
int ann_code_eng(int code, int engine);

// 1 when the light of the current slot (ins_type) is lit for `engine`.
int ann_lit(int code, int engine);

// The handler of every annunciator code: engine is the slot's engine for the
// per-engine lights, 0 for the single lights, -1 for the lamp-test button.
void update_annunciator(int engine);
