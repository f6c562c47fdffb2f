// SCN_PLANES.h -- the aircraft of the scene: the user's shadow on the
// ground and every aircraft slot within the flight visibility.
#pragma once

// Draws the user's shadow (in every view), then the aircraft of slots
// first..last that lie strictly inside atm.vis_flight, each in full or,
// when far, as its lights, between drawing hooks 10 and 11; 0 at hook 10
// draws none of them.
void plot_planes_ext(int first, int last);
// How slot i is drawn from the eye: -1 not at all (at or beyond the flight
// visibility), 0 its lights only, 1 model and lights.
int plane_detail(int i);
// Opacity of the user's shadow in the scene light, 0..0.75.
float shadow_alpha();
