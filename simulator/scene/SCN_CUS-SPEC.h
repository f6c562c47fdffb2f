// SCN_CUS-SPEC.h -- custom and auto-generated scenery objects.
#pragma once

// The custom and auto-generated objects of the cells in view.
void plot_cus_spec();
