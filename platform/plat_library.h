// plat_library.h -- shared libraries loaded at run time (the plugin manager
// and the widget library).
#pragma once

#include <string>

// Loads the library at an absolute path, resolving all its symbols now;
// with global set its exports become visible to libraries loaded later.
// Gives null on failure, with the loader's reason in *why when given.  A
// path that is not absolute is refused, so no search path is ever used.
// The file is checked first (plat_library_fault); with `fault` given it
// says which check failed, PLAT_LIB_WHOLE when the loader itself refused.
void* plat_load_library(const std::string& path, int global, std::string* why, int* fault = nullptr);

// Whether the file is a shared library of this machine that is whole by its
// headers: its program and section header tables and every segment and
// section they name lie inside the file's size.  The reason of a fault in
// *why when given.
enum { PLAT_LIB_WHOLE = 0, PLAT_LIB_NOT_ONE = 1, PLAT_LIB_DAMAGED = 2 };
int plat_library_fault(const std::string& path, std::string* why);

// An exported symbol of a loaded library; null when the library or the
// symbol is missing.
void* plat_find_symbol(void* library, const char* name);
