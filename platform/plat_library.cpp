// plat_library.cpp -- run-time libraries over dlopen.
#include "plat_library.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

#if defined(__x86_64__)
constexpr int kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr int kMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr int kMachine = EM_386;
#else
#error "the machine of this build has no ELF machine code here"
#endif

#if UINTPTR_MAX > 0xffffffffu
using Ehdr = Elf64_Ehdr;
using Phdr = Elf64_Phdr;
using Shdr = Elf64_Shdr;
constexpr int kClass = ELFCLASS64;
#else
using Ehdr = Elf32_Ehdr;
using Phdr = Elf32_Phdr;
using Shdr = Elf32_Shdr;
constexpr int kClass = ELFCLASS32;
#endif

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr int kData = ELFDATA2LSB;
#else
constexpr int kData = ELFDATA2MSB;
#endif

// A stretch of `count` records of `each` bytes from `at` lies inside a file
// of `size` bytes (without overflow for any values the headers hold).
bool inside(uint64_t at, uint64_t count, uint64_t each, uint64_t size)
{
  // Tested first so that size - at below cannot wrap. Dividing the room left avoids a product that
  // could overflow: with size 1000, at 64 and each 56, 936 / 56 gives 16, so 16 records pass and
  // 17 fail.
  if (at > size) return false;
  if (each && count > (size - at) / each) return false;
  return true;
}

bool read_at(int fd, void* to, size_t n, uint64_t at)
{
  // A short read counts as failure, so a file that ends inside the wanted bytes is caught here.
  return pread(fd, to, n, (off_t)at) == (ssize_t)n;
}

}  // namespace

// Works in stages, with r holding the first fault found; each later stage runs only while r is
// still PLAT_LIB_WHOLE, so why keeps the text of that first fault.
int plat_library_fault(const std::string& path, std::string* why)
{
  auto fault = [&](int kind, const char* text) {
    if (why) *why = text;
    return kind;
  };
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fault(PLAT_LIB_NOT_ONE, "it cannot be opened");
  struct stat st;
  Ehdr h;
  int r = PLAT_LIB_WHOLE;
  // The order matters: h is filled by read_at in the second test, and the tests after it rely on
  // that.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) r = fault(PLAT_LIB_NOT_ONE, "it is not a file");
  else if (!read_at(fd, &h, sizeof h, 0) || memcmp(h.e_ident, ELFMAG, SELFMAG) != 0)
    r = fault(PLAT_LIB_NOT_ONE, "it is not a shared library");
  else if (h.e_ident[EI_CLASS] != kClass || h.e_ident[EI_DATA] != kData || h.e_machine != kMachine)
    r = fault(PLAT_LIB_NOT_ONE, "it is a library of another kind of machine");
  else if (h.e_type != ET_DYN) r = fault(PLAT_LIB_NOT_ONE, "it is not a shared library");
  if (r != PLAT_LIB_WHOLE) {
    close(fd);
    return r;
  }
  // A library of this machine: whole when every table and segment its
  // headers name lies inside the file.  The loader maps the segments and
  // faults on the pages a short file lacks.
  const uint64_t size = (uint64_t)st.st_size;
  // The entry sizes must match exactly because the tables are read below straight into arrays of
  // Phdr and Shdr.
  if (h.e_ehsize != sizeof(Ehdr) || h.e_phentsize != sizeof(Phdr) || h.e_phnum == 0 ||
      !inside(h.e_phoff, h.e_phnum, sizeof(Phdr), size))
    r = fault(PLAT_LIB_DAMAGED, "its program headers reach past its end");
  else if (h.e_shnum != 0 && (h.e_shentsize != sizeof(Shdr) || !inside(h.e_shoff, h.e_shnum, sizeof(Shdr), size)))
    r = fault(PLAT_LIB_DAMAGED, "its section headers reach past its end");
  if (r == PLAT_LIB_WHOLE) {
    std::vector<Phdr> ph(h.e_phnum);
    if (!read_at(fd, ph.data(), ph.size() * sizeof(Phdr), h.e_phoff)) r = fault(PLAT_LIB_DAMAGED, "it cannot be read");
    // After a failed read r is already set, so the loop changes nothing. Passing the segment as
    // one record of p_filesz bytes makes the division a bounds test: offset 4000 and length 100 in
    // a 4096-byte file give 96 / 100 = 0, which is less than 1, a fault.
    for (const Phdr& p : ph)
      if (r == PLAT_LIB_WHOLE && p.p_filesz && !inside(p.p_offset, 1, p.p_filesz, size))
        r = fault(PLAT_LIB_DAMAGED, "a segment reaches past its end");
  }
  // A file with no section headers is accepted. SHT_NOBITS sections are passed over since they
  // take up no bytes in the file.
  if (r == PLAT_LIB_WHOLE && h.e_shnum != 0) {
    std::vector<Shdr> sh(h.e_shnum);
    if (!read_at(fd, sh.data(), sh.size() * sizeof(Shdr), h.e_shoff)) r = fault(PLAT_LIB_DAMAGED, "it cannot be read");
    for (const Shdr& s : sh)
      if (r == PLAT_LIB_WHOLE && s.sh_type != SHT_NOBITS && s.sh_size && !inside(s.sh_offset, 1, s.sh_size, size))
        r = fault(PLAT_LIB_DAMAGED, "a section reaches past its end");
  }
  close(fd);
  return r;
}

void* plat_load_library(const std::string& path, int global, std::string* why, int* fault)
{
  // Stays in force for a path that is not absolute and for a whole file that dlopen still refuses.
  if (fault) *fault = PLAT_LIB_NOT_ONE;
  if (path.empty() || path[0] != '/') {
    if (why) *why = "not an absolute path";
    return nullptr;
  }
  // Checked before the loader sees it: a cut library would end the
  // program inside the loader.
  const int f = plat_library_fault(path, why);
  if (f != PLAT_LIB_WHOLE) {
    if (fault) *fault = f;
    return nullptr;
  }
  // Drops any older error, so the text read after dlopen belongs to this call.
  dlerror();
  // RTLD_NOW makes an unresolved function fail here instead of at its first call.
  void* lib = dlopen(path.c_str(), RTLD_NOW | (global ? RTLD_GLOBAL : RTLD_LOCAL));
  if (lib && fault) *fault = PLAT_LIB_WHOLE;
  if (!lib && why) {
    const char* e = dlerror();
    *why = e ? e : "cannot be loaded";
  }
  return lib;
}

void* plat_find_symbol(void* library, const char* name)
{
  // A null handle can mean the default search scope to dlsym, which would find names outside the
  // library.
  if (!library || !name) return nullptr;
  return dlsym(library, name);
}
