// plat_library.cpp -- run-time libraries over dlopen.
#include "plat_library.h"

#include <dlfcn.h>

void* plat_load_library(const std::string& path, int global, std::string* why)
{
  if (path.empty() || path[0] != '/') {
    if (why) *why = "not an absolute path";
    return nullptr;
  }
  dlerror();
  void* lib = dlopen(path.c_str(), RTLD_NOW | (global ? RTLD_GLOBAL : RTLD_LOCAL));
  if (!lib && why) {
    const char* e = dlerror();
    *why = e ? e : "cannot be loaded";
  }
  return lib;
}

void* plat_find_symbol(void* library, const char* name)
{
  if (!library || !name) return nullptr;
  return dlsym(library, name);
}
