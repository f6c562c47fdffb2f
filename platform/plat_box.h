// plat_box.h -- a blocking message box for the plugin manager library,
// which is built apart from the program and so links this file on its own.
#pragma once

// Shows text under title with a single OK button over the window that is
// current and waits for it.  With unattended set (or no display) the text
// goes to stderr and the box is taken as acknowledged at once.
void plat_wait_box(const char* title, const char* text, int unattended);
