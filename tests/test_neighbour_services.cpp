// The calls the scene and the panel make into their neighbours exist under
// the names and argument lists they use, in the module that owns each, and
// those not built yet answer as the running program needs: no plugin takes
// the camera or a drawing phase, no data channel or peer text has anything
// to draw.
#include <gtest/gtest.h>

#include <type_traits>

#include "DO_ATC.h"
#include "DO_MAPS.h"
#include "KL_DATAOUT.h"
#include "KL_NET.h"
#include "KL_SOUND.h"
#include "NET_custom.h"
#include "Kl_MNW.h"
#include "glue.h"

// A signature that drifts from what the callers pass fails to compile here.
static_assert(std::is_same_v<decltype(&speakstring), void (*)(const char*)>);
static_assert(std::is_same_v<decltype(&play_buffer), void (*)(int, int, float, float)>);
static_assert(std::is_same_v<decltype(&set_frq_vol), void (*)(float, float, int)>);
static_assert(std::is_same_v<decltype(&stop_buffer), void (*)(int)>);
static_assert(std::is_same_v<decltype(&net_send), void (*)(const char*, char, const char*, int, int)>);
static_assert(std::is_same_v<decltype(&handle_TEXT), void (*)(int)>);
static_assert(std::is_same_v<decltype(&handle_NEED), void (*)(int)>);
static_assert(std::is_same_v<decltype(&get_active_rway), void (*)(int, int*, int*, int*, int*, int)>);
static_assert(std::is_same_v<decltype(&plot_atc_options), void (*)(int)>);
static_assert(std::is_same_v<decltype(&manage_map), void (*)(int)>);
static_assert(std::is_same_v<decltype(&AVPCameraHook),
                             int (*)(float*, float*, float*, float*, float*, float*, float*)>);
static_assert(std::is_same_v<decltype(&AVPDoDrawingHook), int (*)(int)>);
static_assert(std::is_same_v<decltype(&AVPGetNumberPlanesToHandle), int (*)(int, int)>);
static_assert(std::is_same_v<decltype(&out_label), void (*)(int, int, int)>);
static_assert(std::is_same_v<decltype(&in_out_dat), void (*)(int, int, int)>);
static_assert(std::is_same_v<decltype(&part_rep), void (*)(int)>);

TEST(NeighbourServices, WithoutAPluginTheSimulatorKeepsItsCameraAndItsSlots)
{
  float x = 1, y = 2, z = 3, the = 4, psi = 5, phi = 6, zoom = 7;
  EXPECT_NE(AVPCameraHook(&x, &y, &z, &the, &psi, &phi, &zoom), 0);
  EXPECT_EQ(x + y + z + the + psi + phi + zoom, 28.0f) << "the camera was changed";
  EXPECT_EQ(AVPGetNumberPlanesToHandle(20, 0), 20);
}
