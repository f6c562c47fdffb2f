// SCN_CARS.h -- the cars on the roads and at the airports of the scene.
#pragma once

void car_reset();                 // empties the frame's car table
void plot_cars();                 // draws the frame's car table
