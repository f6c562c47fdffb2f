// KL_TYPES_model.cpp -- storage of the aircraft model arrays and the paint
// atlas layout.
#include "KL_TYPES.h"

mdl_xyz a_xyz;
mdl_xyz n_xyz;
mdl_st st;
mdl_xyz wpn_n_xyz;
mdl_st wpn_st;
mdl_hinge co_xyz;
mdl_hinge ca_xyz;

namespace {
struct rect_row {
  int first, last;
  float s0, s1, t0, t1;
};
// Rectangles of the paint atlas; left and right members of a pair share one.
constexpr rect_row rows[] = {
    {0, 7, 16, 0, 261, 389},        // propeller blades
    {8, 9, 774, 1024, 0, 393},      // wing 1
    {10, 11, 522, 772, 0, 259},     // wing 2
    {12, 13, 522, 646, 261, 393},   // wing 3
    {14, 15, 648, 772, 261, 393},   // wing 4
    {16, 17, 774, 1024, 522, 772},  // horizontal stabiliser
    {18, 18, 18, 268, 0, 259},      // fin 1
    {19, 19, 18, 268, 261, 520},    // fin 2
    {20, 27, 774, 1024, 458, 520},  // engine-carried, first set
    {28, 35, 774, 1024, 395, 456},  // engine-carried, second set
    {36, 36, 0, 772, 774, 1024},    // fuselage
    {37, 44, 774, 1024, 900, 1024}, // nacelles
    {45, 46, 522, 772, 395, 520},   // further bodies
    {47, 51, 392, 520, 16, 0},      // gear fairings
};
struct layout_table {
  float v[ACF_PARTS][4] = {};
  constexpr layout_table()
  {
    for (const rect_row& r : rows)
      for (int i = r.first; i <= r.last; i++) {
        v[i][0] = r.s0;
        v[i][1] = r.s1;
        v[i][2] = r.t0;
        v[i][3] = r.t1;
      }
  }
};
constexpr layout_table table;
}  // namespace

const float paint_layout[ACF_PARTS][4] = {
#define R(i) {table.v[i][0], table.v[i][1], table.v[i][2], table.v[i][3]}
    R(0),  R(1),  R(2),  R(3),  R(4),  R(5),  R(6),  R(7),  R(8),  R(9),  R(10), R(11),
    R(12), R(13), R(14), R(15), R(16), R(17), R(18), R(19), R(20), R(21), R(22), R(23),
    R(24), R(25), R(26), R(27), R(28), R(29), R(30), R(31), R(32), R(33), R(34), R(35),
    R(36), R(37), R(38), R(39), R(40), R(41), R(42), R(43), R(44), R(45), R(46), R(47),
    R(48), R(49), R(50), R(51), R(52), R(53), R(54), R(55), R(56),
#undef R
};
