// gen_face_table.cpp -- face sizes by type code.  Round instruments are
// large enough to hold the knobs their handlers answer below the dial
// (about 55 units below the centre for the common ones, further on the
// slaved compass cards); levers are as tall as their travel; heads hold
// every knob and key their handlers place.
#include "gen_face_table.h"

namespace gen {

namespace {

struct Range {
  int first, last;
  FaceSpec spec;
};

// Rows are searched in order; the first row holding the code wins.
const Range kRanges[] = {
    {0, 0, {80, 20, FACE_READOUT}},            // tail number
    {19, 19, {56, 24, FACE_BUTTON}},           // parking brake
    {20, 20, {36, 64, FACE_BUTTON}},           // gear handle, light style
    {21, 21, {44, 144, FACE_BUTTON}},          // gear handle, heavy style
    {22, 23, {30, 30, FACE_BUTTON}},           // gear lights
    {34, 35, {40, 40, FACE_KNOB}},             // starter keys
    {38, 38, {60, 60, FACE_KNOB}},             // fuel selector
    {1, 38, {40, 40, FACE_BUTTON}},            // switches and buttons
    {39, 46, {40, 40, FACE_KNOB}},             // rheostats and set knobs
    {47, 64, {40, 120, FACE_LEVER}},           // engine levers, brakes, sweep, collective, flaps
    {65, 65, {40, 120, FACE_TAPE}},            // flap indicator
    {66, 67, {40, 60, FACE_TAPE}},             // elevator trim
    {68, 71, {60, 40, FACE_TAPE}},             // rudder and aileron trim
    {72, 73, {40, 60, FACE_TAPE}},             // rotor trim
    {87, 88, {40, 140, FACE_TAPE}},            // linear airspeed and Mach
    {74, 86, {132, 132, FACE_DIAL}},           // airspeed and Mach dials
    {89, 89, {30, 120, FACE_TAPE}},            // angle of attack
    {90, 99, {132, 132, FACE_DIAL}},           // horizons and altimeters
    {100, 100, {60, 140, FACE_TAPE}},          // linear altitude
    {101, 102, {132, 132, FACE_DIAL}},         // turn needles
    {103, 105, {80, 24, FACE_WINDOW}},         // slip balls
    {106, 108, {90, 60, FACE_WINDOW}},         // magnetic compasses
    {109, 109, {132, 132, FACE_DIAL}},         // directional gyro
    {110, 121, {170, 170, FACE_DIAL}},         // HSIs
    {130, 130, {40, 140, FACE_TAPE}},          // linear vertical speed
    {122, 132, {132, 132, FACE_DIAL}},         // vertical speed, VOR heads
    {151, 156, {144, 144, FACE_DIAL}},         // RMIs with their two needle selectors
    {133, 150, {132, 132, FACE_DIAL}},         // ADFs
    {157, 159, {200, 200, FACE_BEZEL}},        // electronic display bezels
    {160, 162, {260, 260, FACE_BEZEL}},
    {163, 165, {320, 320, FACE_BEZEL}},
    {166, 166, {180, 180, FACE_SCREEN}},       // display elements
    {167, 167, {200, 30, FACE_SCREEN}},
    {168, 168, {200, 100, FACE_SCREEN}},
    {169, 169, {200, 200, FACE_SCREEN}},
    {170, 170, {50, 160, FACE_TAPE}},
    {171, 171, {60, 160, FACE_TAPE}},
    {172, 172, {20, 120, FACE_TAPE}},
    {173, 173, {120, 16, FACE_SCREEN}},
    {174, 174, {16, 120, FACE_SCREEN}},
    {175, 175, {50, 50, FACE_SCREEN}},
    {176, 178, {80, 30, FACE_READOUT}},
    {179, 184, {60, 20, FACE_READOUT}},
    {185, 191, {256, 256, FACE_SCREEN}},       // maps, orbital and guidance displays
    {192, 192, {80, 40, FACE_BUTTON}},         // map mode
    {193, 196, {160, 180, FACE_SCREEN}},       // systems display with its page row
    {197, 205, {160, 150, FACE_SCREEN}},
    {206, 210, {30, 22, FACE_BUTTON}},         // systems display page buttons
    {211, 212, {200, 50, FACE_HEAD}},          // audio panels
    {213, 214, {48, 20, FACE_PLATE}},          // marker lights
    {215, 230, {180, 72, FACE_HEAD}},          // radio heads
    {231, 231, {200, 110, FACE_HEAD}},
    {232, 234, {180, 110, FACE_HEAD}},         // GPS heads
    {235, 238, {160, 60, FACE_HEAD}},          // DME heads
    {239, 241, {180, 64, FACE_HEAD}},          // transponders
    {242, 271, {40, 30, FACE_BUTTON}},         // autopilot engage buttons
    {272, 281, {40, 14, FACE_PLATE}},          // autopilot mode lights
    {282, 285, {50, 40, FACE_KNOB}},           // autopilot selectors
    {286, 289, {70, 24, FACE_READOUT}},        // autopilot target windows
    {290, 293, {120, 40, FACE_HEAD}},          // window and selector together
    {294, 300, {100, 100, FACE_DIAL}},         // round engine gauges
    {301, 307, {70, 24, FACE_READOUT}},        // digital engine gauges
    {308, 314, {30, 120, FACE_TAPE}},          // engine tapes
    {315, 321, {60, 20, FACE_READOUT}},        // engine number windows
    {322, 323, {132, 132, FACE_DIAL}},         // rotor and engine speed
    {324, 328, {70, 34, FACE_WINDOW}},         // small engine gauges
    {329, 329, {100, 100, FACE_DIAL}},         // g-meter
    {330, 330, {40, 140, FACE_TAPE}},
    {331, 331, {256, 256, FACE_SCREEN}},       // moving map
    {332, 332, {100, 100, FACE_DIAL}},         // storm scope
    {333, 333, {200, 200, FACE_SCREEN}},       // weather radar
    {334, 334, {110, 110, FACE_DIAL}},         // radio altimeters
    {335, 335, {40, 130, FACE_TAPE}},
    {336, 336, {80, 20, FACE_READOUT}},
    {337, 337, {110, 110, FACE_DIAL}},         // variometer
    {338, 338, {80, 80, FACE_DIAL}},           // suction
    {339, 339, {24, 24, FACE_PLATE}},          // stall light
    {340, 342, {100, 100, FACE_DIAL}},         // clocks
    {343, 344, {70, 50, FACE_READOUT}},        // timers
    {345, 346, {70, 80, FACE_READOUT}},
    {347, 347, {70, 34, FACE_WINDOW}},         // fuel gauges
    {348, 348, {80, 80, FACE_DIAL}},
    {349, 349, {90, 90, FACE_DIAL}},
    {350, 351, {70, 20, FACE_READOUT}},        // digital fuel and temperature
    {352, 353, {70, 34, FACE_WINDOW}},         // thermometers
    {354, 354, {70, 24, FACE_READOUT}},        // hour meter
    {355, 367, {40, 10, FACE_PLATE}},          // annunciators
    {368, 368, {30, 30, FACE_BUTTON}},         // lamp test
    {369, 370, {40, 40, FACE_BUTTON}},
    {371, 373, {200, 200, FACE_SCREEN}},       // small maps
    {374, 374, {200, 260, FACE_HEAD}},         // flight management heads
    {375, 375, {40, 40, FACE_KNOB}},
    {376, 376, {40, 10, FACE_PLATE}},
    {378, 378, {100, 100, FACE_DIAL}},         // round angle of attack
    {377, 385, {30, 30, FACE_BUTTON}},         // mutes and thruster buttons
    {386, 386, {40, 10, FACE_PLATE}},
    {387, 389, {40, 40, FACE_BUTTON}},
    {390, 390, {160, 200, FACE_HEAD}},
    {391, 392, {30, 30, FACE_BUTTON}},         // lever-end buttons
    {393, 396, {60, 60, FACE_KNOB}},           // fuel selectors
    {397, 397, {110, 110, FACE_DIAL}},
    {398, 398, {60, 60, FACE_KNOB}},
    {399, 401, {40, 30, FACE_BUTTON}},
    {402, 402, {40, 14, FACE_PLATE}},
    {403, 403, {40, 40, FACE_BUTTON}},
    {404, 410, {60, 16, FACE_READOUT}},
    {411, 411, {40, 40, FACE_BUTTON}},
    {412, 412, {70, 34, FACE_WINDOW}},
    {413, 417, {40, 40, FACE_BUTTON}},         // meter switch, tests, map mode, bleed air
    {418, 419, {50, 50, FACE_KNOB}},           // cabin targets
    {420, 421, {100, 100, FACE_DIAL}},         // cabin altitude and climb
    {422, 433, {100, 40, FACE_BUTTON}},        // weapon selectors
    {434, 434, {200, 60, FACE_HEAD}},          // weapon console
    {435, 435, {256, 256, FACE_SCREEN}},       // guided-weapon TV
    {436, 436, {40, 40, FACE_BUTTON}},
    {437, 437, {30, 60, FACE_TAPE}},           // angle-of-attack cue
    {438, 439, {40, 40, FACE_KNOB}},           // fire mode and rate
    {440, 440, {132, 132, FACE_DIAL}},
    {441, 443, {40, 30, FACE_BUTTON}},
    {444, 444, {40, 14, FACE_PLATE}},
    {445, 445, {16, 132, FACE_WINDOW}},        // airspeed trend
    {446, 447, {40, 40, FACE_BUTTON}},
    {448, 448, {132, 132, FACE_DIAL}},
    {449, 449, {100, 100, FACE_DIAL}},         // water gauge
};

}  // namespace

FaceSpec face_of(int code)
{
  for (const Range& r : kRanges)
    if (code >= r.first && code <= r.last) return r.spec;
  return {40, 10, FACE_PLATE};
}

}  // namespace gen
