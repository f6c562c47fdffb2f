// plat_library.h -- shared libraries loaded at run time (the plugin manager
// and the widget library).
#pragma once

#include <string>

// Loads the library at an absolute path, resolving all its symbols now;
// with global set its exports become visible to libraries loaded later.
// Gives null on failure, with the loader's reason in *why when given.  A
// path that is not absolute is refused, so no search path is ever used.
void* plat_load_library(const std::string& path, int global, std::string* why);

// An exported symbol of a loaded library; null when the library or the
// symbol is missing.
void* plat_find_symbol(void* library, const char* name);
