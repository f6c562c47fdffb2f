// SCN_VECTORS.cpp -- roads, rivers, railways and power lines of the scene.
#include "SCN_VECTORS.h"

#include "Kl_MNW.h"

// Stand-in until the vector features are drawn: the first pass only calls
// the vector drawing hooks 6 and 7, the second draws nothing.
void plot_vectors1()
{
  AVPDoDrawingHook(6);
  AVPDoDrawingHook(7);
}
void plot_vectors2() {}
