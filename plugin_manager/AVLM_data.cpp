// AVLM_data.cpp -- data references and shared data: the registry of named
// values published by the simulator and by plugins, the typed reads and
// writes that reach the owner's accessors under the guard, and the shared
// items whose storage the manager keeps.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "AVLM_internal.h"

// Keeps a table of named values whose reads and writes are function pointers supplied by their
// owners, and hands out table indexes as opaque handles. A read or write resolves the handle,
// checks that an accessor of the wanted kind exists and that its owner may be called, makes that
// owner current and calls the accessor with the stored refcon. Shared items sit on the same table:
// the manager owns their bytes and registers its own accessors for them, so callers use them like
// other references. Dropping a plugin removes its references first and then registers orphaned
// shared items again.
#define AVLM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using ReadI = int32_t (*)(void*);
using WriteI = void (*)(void*, int32_t);
using ReadF = float (*)(void*);
using WriteF = void (*)(void*, float);
using ReadD = double (*)(void*);
using WriteD = void (*)(void*, double);
using ReadVI = int32_t (*)(void*, int32_t*, int32_t, int32_t);
using WriteVI = void (*)(void*, int32_t*, int32_t, int32_t);
using ReadVF = int32_t (*)(void*, float*, int32_t, int32_t);
using WriteVF = void (*)(void*, float*, int32_t, int32_t);
using ReadB = int32_t (*)(void*, void*, int32_t, int32_t);
using WriteB = void (*)(void*, void*, int32_t, int32_t);

// AVLMRegisterDataAccessor fills this struct by position, so the field order must match its
// initializer list. A null accessor means that kind of access is not offered; types is merely
// reported back and plays no part in choosing an accessor.
struct Ref {
  std::string name;
  int32_t types = 0;
  int32_t writable = 0;
  // Id 0 is the manager itself, whose references survive both avlm_forget_data and
  // avlm_reset_data.
  int owner = 0;
  ReadI ri = nullptr;
  WriteI wi = nullptr;
  ReadF rf = nullptr;
  WriteF wf = nullptr;
  ReadD rd = nullptr;
  WriteD wd = nullptr;
  ReadVI rvi = nullptr;
  WriteVI wvi = nullptr;
  ReadVF rvf = nullptr;
  WriteVF wvf = nullptr;
  ReadB rb = nullptr;
  WriteB wb = nullptr;
  void* read_refcon = nullptr;
  void* write_refcon = nullptr;
};

// A handle is the serial number of its registration; serials are never
// given twice, so a handle from before an unregistration or a reload can
// never reach a newer reference.  Slot 0 stays empty: null is no handle.
std::vector<std::unique_ptr<Ref>> refs(1);
// The live serials of each name, earliest first.
std::unordered_map<std::string, std::vector<uintptr_t>> by_name;

// The handle is the index into refs cast to a pointer, never an address to dereference. Null maps
// to the empty slot 0, a removed serial to a reset slot, and a value past the end is refused, so
// these cases all give null.
Ref* lookup(AVLMDataRef h)
{
  const auto s = reinterpret_cast<uintptr_t>(h);
  return s < refs.size() ? refs[s].get() : nullptr;
}

// The serial is the slot about to be filled, so push_back must follow with no other insertion
// between. With the initial empty slot the first reference gets serial 1. A name already in use is
// accepted and queues behind the earlier ones.
uintptr_t add(Ref r)
{
  const uintptr_t s = refs.size();
  by_name[r.name].push_back(s);
  refs.push_back(std::make_unique<Ref>(std::move(r)));
  return s;
}

// Empties the slot but never erases it, because erasing would shift the later serials and make
// live handles point at other references. Zero, unknown and already removed serials are ignored.
void remove(uintptr_t s)
{
  if (s == 0 || s >= refs.size() || !refs[s]) return;
  auto it = by_name.find(refs[s]->name);
  if (it != by_name.end()) {
    auto& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), s), v.end());
    // AVLMFindDataRef takes front() of the list it finds, so an empty list must not stay in the
    // map.
    if (v.empty()) by_name.erase(it);
  }
  refs[s].reset();
}

// The reference a read or write may use: registered, with an accessor of
// that kind, and an owner the guard lets run.
template <typename F> Ref* usable(AVLMDataRef h, F Ref::*accessor)
{
  Ref* r = lookup(h);
  if (!r || !(r->*accessor) || !avlm_may_call(r->owner)) return nullptr;
  return r;
}

// Anything that keeps the reference from being used reads as zero. The Ref sits behind a
// unique_ptr, so an accessor that registers further references may grow the vector without moving
// the record in use.
template <typename T, typename F> T read_through(AVLMDataRef h, F Ref::*accessor)
{
  Ref* r = usable(h, accessor);
  if (!r) return T{};
  AvlmCurrent cur(r->owner);
  return (r->*accessor)(r->read_refcon);
}

// Having a write accessor is not enough: the writable flag given at registration must be set as
// well, otherwise the write is dropped silently.
template <typename F, typename... A> void write_through(AVLMDataRef h, F Ref::*accessor, A... a)
{
  Ref* r = usable(h, accessor);
  if (!r || !r->writable) return;
  AvlmCurrent cur(r->owner);
  (r->*accessor)(r->write_refcon, a...);
}

// Passes a null values pointer and the range on unchecked, so the accessor decides what they mean;
// shared_read_array, for one, answers a null pointer with the length.
template <typename T, typename F>
int32_t read_array(AVLMDataRef h, F Ref::*accessor, T* values, int32_t offset, int32_t max)
{
  Ref* r = usable(h, accessor);
  if (!r) return 0;
  AvlmCurrent cur(r->owner);
  return (r->*accessor)(r->read_refcon, values, offset, max);
}

// ---------------------------------------------------------------------------
// Shared items
// ---------------------------------------------------------------------------

struct Notification {
  AVLMDataChanged_f callback;
  void* refcon;
  int plugin; // the plugin that asked; current while it is told
};

// The address of this record is the refcon of its reference, which is why it is held through a
// unique_ptr and not by value in the vector.
struct Shared {
  std::string name;
  int32_t type = 0;
  std::vector<unsigned char> storage; // an array write sets its length; new bytes are 0
  std::vector<Notification> notes;
  // May name a slot that has since been emptied. lookup tells, and register_shared then stores a
  // new serial here.
  uintptr_t ref = 0;                  // its data reference's serial
};

// Kept until the process ends; the records never move.
std::vector<std::unique_ptr<Shared>> shared;

Shared* find_shared(const char* name)
{
  for (auto& s : shared)
    if (s->name == name) return s.get();
  return nullptr;
}

// Meant for the array types, where ints and floats take 4 bytes; the scalar accessors use sizeof
// on their own type instead.
int32_t element_size(int32_t type) { return type == AVLM_TYPE_DATA ? 1 : 4; }

// Copies the bytes out with memcpy, since the storage is a plain byte buffer and not an object of
// type T. A type mismatch or too few bytes gives zero.
template <typename T> T shared_get(void* refcon, int32_t type)
{
  auto* s = static_cast<Shared*>(refcon);
  if (s->type != type || s->storage.size() < sizeof(T)) return T{};
  T v;
  memcpy(&v, s->storage.data(), sizeof v);
  return v;
}

// Every notification of the list, in order, once each, under the guard; a
// callback that shares or unshares meanwhile changes only later writes.
void notify(Shared* s)
{
  // The copy is needed because a callback may call AVLMShareData or AVLMUnshareData on this same
  // item, which would invalidate iterators into the original list.
  const std::vector<Notification> notes = s->notes;
  for (const Notification& n : notes) avlm_guarded(n.plugin, [&] { n.callback(n.refcon); });
}

// Stores the value before telling anyone, so a callback that reads the item back sees the new
// value. Setting the value it already holds notifies too.
template <typename T> void shared_set(void* refcon, int32_t type, T v)
{
  auto* s = static_cast<Shared*>(refcon);
  if (s->type != type) return;
  if (s->storage.size() < sizeof v) s->storage.resize(sizeof v, 0);
  memcpy(s->storage.data(), &v, sizeof v);
  notify(s);
}

int32_t shared_read_array(void* refcon, int32_t type, void* values, int32_t offset, int32_t max)
{
  auto* s = static_cast<Shared*>(refcon);
  if (s->type != type) return 0;
  const int32_t es = element_size(type);
  const int32_t total = (int32_t)(s->storage.size() / (size_t)es);
  // A null buffer asks for the length in elements, whatever offset and max say.
  if (!values) return total;
  if (offset < 0 || offset >= total || max <= 0) return 0;
  // Clamps to what is left after offset: with 12 bytes of ints total is 3, so offset 1 and max 5
  // copy 2 elements. Subtracting from total, rather than adding max to offset, cannot overflow.
  const int32_t n = std::min(total - offset, max);
  memcpy(values, s->storage.data() + (size_t)offset * es, (size_t)n * es);
  return n;
}

void shared_write_array(void* refcon, int32_t type, const void* values, int32_t offset,
                        int32_t count)
{
  auto* s = static_cast<Shared*>(refcon);
  if (s->type != type || !values || offset < 0 || count <= 0) return;
  // Both operands are widened to size_t before they are added, so a large offset plus count does
  // not overflow int32_t. Writing 3 floats at offset 2 makes (2 + 3) * 4 = 20 bytes, or 5
  // elements; a later write of 1 float at offset 0 shrinks the array to 1.
  const size_t es = (size_t)element_size(type);
  // The write sets the length: the array ends with its last written element.
  s->storage.resize(((size_t)offset + (size_t)count) * es, 0);
  memcpy(s->storage.data() + (size_t)offset * es, values, (size_t)count * es);
}

int32_t sh_ri(void* r) { return shared_get<int32_t>(r, AVLM_TYPE_INT); }
void sh_wi(void* r, int32_t v) { shared_set(r, AVLM_TYPE_INT, v); }
float sh_rf(void* r) { return shared_get<float>(r, AVLM_TYPE_FLOAT); }
void sh_wf(void* r, float v) { shared_set(r, AVLM_TYPE_FLOAT, v); }
double sh_rd(void* r) { return shared_get<double>(r, AVLM_TYPE_DOUBLE); }
void sh_wd(void* r, double v) { shared_set(r, AVLM_TYPE_DOUBLE, v); }
int32_t sh_rvi(void* r, int32_t* v, int32_t o, int32_t m)
{
  return shared_read_array(r, AVLM_TYPE_INT_ARRAY, v, o, m);
}
void sh_wvi(void* r, int32_t* v, int32_t o, int32_t n)
{
  shared_write_array(r, AVLM_TYPE_INT_ARRAY, v, o, n);
}
int32_t sh_rvf(void* r, float* v, int32_t o, int32_t m)
{
  return shared_read_array(r, AVLM_TYPE_FLOAT_ARRAY, v, o, m);
}
void sh_wvf(void* r, float* v, int32_t o, int32_t n)
{
  shared_write_array(r, AVLM_TYPE_FLOAT_ARRAY, v, o, n);
}
int32_t sh_rb(void* r, void* v, int32_t o, int32_t m)
{
  return shared_read_array(r, AVLM_TYPE_DATA, v, o, m);
}
void sh_wb(void* r, void* v, int32_t o, int32_t n) { shared_write_array(r, AVLM_TYPE_DATA, v, o, n); }

// The writable reference of a shared item, with the accessors of its type.
uintptr_t register_shared(Shared* s, int owner)
{
  Ref r;
  r.name = s->name;
  r.types = s->type;
  r.writable = 1;
  r.owner = owner < 0 ? 0 : owner; // shared with no plugin running: the manager's own
  r.read_refcon = r.write_refcon = s;
  switch (s->type) {
  case AVLM_TYPE_INT: r.ri = sh_ri, r.wi = sh_wi; break;
  case AVLM_TYPE_FLOAT: r.rf = sh_rf, r.wf = sh_wf; break;
  case AVLM_TYPE_DOUBLE: r.rd = sh_rd, r.wd = sh_wd; break;
  case AVLM_TYPE_INT_ARRAY: r.rvi = sh_rvi, r.wvi = sh_wvi; break;
  case AVLM_TYPE_FLOAT_ARRAY: r.rvf = sh_rvf, r.wvf = sh_wvf; break;
  default: r.rb = sh_rb, r.wb = sh_wb; break;
  }
  return s->ref = add(std::move(r));
}

// Tests equality rather than a mask, because a shared item has one storage layout and
// register_shared picks one accessor pair from it.
bool one_type(int32_t t)
{
  return t == AVLM_TYPE_INT || t == AVLM_TYPE_FLOAT || t == AVLM_TYPE_DOUBLE ||
         t == AVLM_TYPE_FLOAT_ARRAY || t == AVLM_TYPE_INT_ARRAY || t == AVLM_TYPE_DATA;
}

} // namespace

// A shared item whose reference went with its plugin still resolves by
// name, as the manager's own.
static void register_orphaned_shared()
{
  for (auto& s : shared)
    if (!lookup(reinterpret_cast<AVLMDataRef>(s->ref))) register_shared(s.get(), 0);
}

// Catches references whose owner id differs from the plugin being dropped but whose functions lie
// in its module. One such accessor out of the twelve is enough, as calling it after the module is
// closed would jump into unmapped code.
static bool ref_lives_in(const Ref& r, void* module)
{
  const void* code[] = {(const void*)r.ri,  (const void*)r.wi,  (const void*)r.rf,
                        (const void*)r.wf,  (const void*)r.rd,  (const void*)r.wd,
                        (const void*)r.rvi, (const void*)r.wvi, (const void*)r.rvf,
                        (const void*)r.wvf, (const void*)r.rb,  (const void*)r.wb};
  for (const void* c : code)
    if (avlm_lives_in(c, module)) return true;
  return false;
}

// Removing by index while looping works because remove resets slots and leaves the vector's size
// alone. Notifications are dropped by the same two tests, asking plugin or code in the module,
// before the orphaned items are registered again.
void avlm_forget_data(int id, void* module)
{
  for (uintptr_t s = 1; s < refs.size(); ++s)
    if (refs[s] && refs[s]->owner != 0 && (refs[s]->owner == id || ref_lives_in(*refs[s], module)))
      remove(s);
  for (auto& s : shared) {
    auto& n = s->notes;
    n.erase(std::remove_if(n.begin(), n.end(),
                           [&](const Notification& e) {
                             return e.plugin == id || avlm_lives_in((const void*)e.callback, module);
                           }),
            n.end());
  }
  register_orphaned_shared();
}

// Shared items outlive a reset together with their current values; what goes is the notifications
// and the references not owned by the manager.
void avlm_reset_data()
{
  for (uintptr_t s = 1; s < refs.size(); ++s)
    if (refs[s] && refs[s]->owner != 0) remove(s);
  for (auto& s : shared) s->notes.clear();
  register_orphaned_shared();
}

// ===========================================================================
// Exports
// ===========================================================================

AVLM_EXPORT AVLMDataRef AVLMRegisterDataAccessor(
    const char* name, int32_t type_bits, int32_t writable, ReadI ri, WriteI wi, ReadF rf,
    WriteF wf, ReadD rd, WriteD wd, ReadVI rvi, WriteVI wvi, ReadVF rvf, WriteVF wvf, ReadB rb,
    WriteB wb, void* read_refcon, void* write_refcon)
{
  if (!name) return nullptr;
  Ref r{name, type_bits, writable, avlm_current, ri, wi, rf, wf, rd, wd, rvi, wvi, rvf, wvf, rb,
        wb, read_refcon, write_refcon};
  return reinterpret_cast<AVLMDataRef>(add(std::move(r)));
}

AVLM_EXPORT void AVLMUnregisterDataAccessor(AVLMDataRef ref)
{
  remove(reinterpret_cast<uintptr_t>(ref));
}

AVLM_EXPORT AVLMDataRef AVLMFindDataRef(const char* name)
{
  // Constructing the std::string key from a null pointer would be undefined, so null is turned
  // away here. If a name was registered twice, the earlier one is found until it is unregistered,
  // and then the later one.
  if (!name) return nullptr;
  auto it = by_name.find(name);
  return it == by_name.end() ? nullptr : reinterpret_cast<AVLMDataRef>(it->second.front());
}

AVLM_EXPORT int32_t AVLMCanWriteDataRef(AVLMDataRef ref)
{
  const Ref* r = lookup(ref);
  return r ? r->writable : 0;
}

AVLM_EXPORT int32_t AVLMIsDataRefGood(AVLMDataRef ref) { return lookup(ref) ? 1 : 0; }

AVLM_EXPORT int32_t AVLMGetDataRefTypes(AVLMDataRef ref)
{
  const Ref* r = lookup(ref);
  return r ? r->types : 0;
}

AVLM_EXPORT int32_t AVLMGetDatai(AVLMDataRef ref) { return read_through<int32_t>(ref, &Ref::ri); }
AVLM_EXPORT float AVLMGetDataf(AVLMDataRef ref) { return read_through<float>(ref, &Ref::rf); }
AVLM_EXPORT double AVLMGetDatad(AVLMDataRef ref) { return read_through<double>(ref, &Ref::rd); }
AVLM_EXPORT void AVLMSetDatai(AVLMDataRef ref, int32_t v) { write_through(ref, &Ref::wi, v); }
AVLM_EXPORT void AVLMSetDataf(AVLMDataRef ref, float v) { write_through(ref, &Ref::wf, v); }
AVLM_EXPORT void AVLMSetDatad(AVLMDataRef ref, double v) { write_through(ref, &Ref::wd, v); }

AVLM_EXPORT int32_t AVLMGetDatavi(AVLMDataRef ref, int32_t* values, int32_t offset, int32_t max)
{
  return read_array(ref, &Ref::rvi, values, offset, max);
}
AVLM_EXPORT int32_t AVLMGetDatavf(AVLMDataRef ref, float* values, int32_t offset, int32_t max)
{
  return read_array(ref, &Ref::rvf, values, offset, max);
}
// With a void buffer the template's T becomes void; offset and max are then counted in bytes for
// shared items, whose element size for this type is 1.
AVLM_EXPORT int32_t AVLMGetDatab(AVLMDataRef ref, void* values, int32_t offset, int32_t max)
{
  return read_array(ref, &Ref::rb, values, offset, max);
}
AVLM_EXPORT void AVLMSetDatavi(AVLMDataRef ref, int32_t* values, int32_t offset, int32_t count)
{
  write_through(ref, &Ref::wvi, values, offset, count);
}
AVLM_EXPORT void AVLMSetDatavf(AVLMDataRef ref, float* values, int32_t offset, int32_t count)
{
  write_through(ref, &Ref::wvf, values, offset, count);
}
AVLM_EXPORT void AVLMSetDatab(AVLMDataRef ref, void* values, int32_t offset, int32_t count)
{
  write_through(ref, &Ref::wb, values, offset, count);
}

// The first call for a name creates the item and fixes its type; later calls with another type
// fail. A null callback still shares the item and returns 1. Repeating the same callback and
// refcon adds a second entry, so it is told twice per notification.
AVLM_EXPORT int32_t AVLMShareData(const char* name, int32_t type, AVLMDataChanged_f callback,
                                  void* refcon)
{
  if (!name || !one_type(type)) return 0;
  Shared* s = find_shared(name);
  if (s && s->type != type) return 0;
  if (!s) {
    auto fresh = std::make_unique<Shared>();
    fresh->name = name;
    fresh->type = type;
    // Starts zeroed at the size of one scalar. For arrays these 4 bytes mean one int or float
    // element, or 4 elements of plain data, until the first write sets the length.
    fresh->storage.assign(type == AVLM_TYPE_DOUBLE ? 8 : 4, 0);
    // The raw pointer is taken before the unique_ptr is moved into the list, after which fresh is
    // null.
    s = fresh.get();
    shared.push_back(std::move(fresh));
    register_shared(s, avlm_current);
  } else if (!lookup(reinterpret_cast<AVLMDataRef>(s->ref))) {
    // Its reference was unregistered: the name resolves again.
    register_shared(s, avlm_current);
  }
  if (callback) s->notes.push_back({callback, refcon, avlm_current});
  return 1;
}

// Takes away one matching entry, the earliest, so a callback shared twice needs two calls. The
// item, its value and its reference remain even when no notification is left.
AVLM_EXPORT int32_t AVLMUnshareData(const char* name, int32_t type, AVLMDataChanged_f callback,
                                    void* refcon)
{
  if (!name || !callback) return 0;
  Shared* s = find_shared(name);
  if (!s || s->type != type) return 0;
  for (auto it = s->notes.begin(); it != s->notes.end(); ++it)
    if (it->callback == callback && it->refcon == refcon) {
      s->notes.erase(it);
      // Leaving at once matters, because erase has invalidated the iterator.
      return 1;
    }
  return 0;
}
