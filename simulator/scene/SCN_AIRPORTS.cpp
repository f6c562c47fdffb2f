// SCN_AIRPORTS.cpp -- the airports, runways and the airport fence of the scene.
#include "SCN_AIRPORTS.h"

#include "Kl_MNW.h"

// Stand-in until the airports and the fence are drawn: the airport pass
// only calls its two drawing hooks.
void plot_airports()
{
  AVPDoDrawingHook(4);
  AVPDoDrawingHook(5);
}
void plot_fence() {}
