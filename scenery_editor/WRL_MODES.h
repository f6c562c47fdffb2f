// WRL_MODES.h -- the screens of the five editing modes, run by the main
// screen once a frame after the map, and the terrain commands of the menu.
#pragma once

void handle_map();       // 200 terrain
void handle_obs();       // 201 obstacles
void handle_vec();       // 202 line features
void handle_apt();       // 204 airports
void handle_nav();       // 205 navigation aids
// Menu command 423 (terrain and obstacle modes): 1 when an elevation changed.
int flatten_water();
// Menu command 420 (terrain mode): the land use under the mouse becomes the
// texture to apply.
void pick_tex_from_map();
