// INITPLN_cockpit.cpp -- the user's cockpit images, panel equipment and
// sounds, built at the end of the build-up of slot 0.
#include "INITPLN.h"

// Stand-ins until the panel and sound modules exist: nothing to compose or
// fill yet.
void initpln_cockpit(int) {}
void initpln_sounds(int) {}
