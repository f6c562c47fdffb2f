// KL_TYPES_wx.h -- what the weather can be, per planet (Earth, Mars): the
// sea-level temperature and pressure the weather screen offers, the lowest
// visibility and the highest the clouds and winds may stand.  The weather
// screen, the weather's frame limits and the reading of the general
// preference file hold the weather to these.
#pragma once

inline constexpr float temp_lo_F[2] = {-50, -200}, temp_hi_F[2] = {150, 50};
inline constexpr float press_lo_HG[2] = {25, 0.2f}, press_hi_HG[2] = {35, 0.4f};
inline constexpr float vis_min_mtrs = 185.2f;   // the lowest visibility, 0.1 nm
inline constexpr float wx_ceiling_ft = 99999;   // the highest cloud and wind layer
