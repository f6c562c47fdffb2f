// AVDataRefs.cpp -- the accessors of the published data references and
// their registration with the plugin manager.
#include "AVDataRefs.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "KL_TYPES_flit.h"
#include "glue.h"

namespace {

// How many elements an array access moves: none outside the array, never
// more than remain from the offset on.
int32_t span(int32_t count, int32_t offset, int32_t want)
{
  // An offset equal to count is already outside, so the last element is at count - 1.
  if (offset < 0 || offset >= count || want <= 0) return 0;
  // Subtracting first avoids offset + want, which could overflow for a huge want. With count 8 and
  // offset 6, a wish for 5 elements gives 2.
  const int32_t left = count - offset;
  return want < left ? want : left;
}

// Element i of a variable of the form's type, in the row's unit.
double load(const void* data, AVDataForm form, int32_t i)
{
  double v = 0;
  // Whatever is not 'i' or 'd' is read as a float, so a converted row over an int variable has to
  // name its type. store chooses in the same way.
  switch (form.type) {
  case 'i': v = static_cast<const int32_t*>(data)[i]; break;
  case 'd': v = static_cast<const double*>(data)[i]; break;
  default: v = static_cast<const float*>(data)[i]; break;
  }
  return v * form.scale;
}

void store(void* data, AVDataForm form, int32_t i, double value)
{
  // Undoes the multiplication in load: with scale 0.5, a plugin's 3 is stored as 6 and read back
  // as 3. A scale of 0 cannot be undone, so 0 is stored instead of dividing by it.
  const double v = form.scale != 0 ? value / form.scale : 0;
  switch (form.type) {
  case 'i': static_cast<int32_t*>(data)[i] = (int32_t)std::lround(v); break;
  case 'd': static_cast<double*>(data)[i] = v; break;
  default: static_cast<float*>(data)[i] = (float)v; break;
  }
}

// Whether a row of values of type T is kept as it stands in its variable.
template <typename T> bool plain(AVDataForm f)
{
  // The type letter that matches T: none for bytes, 'i' for int32_t, 'f' for float. A double
  // variable matches none of them, so it is always converted.
  const char own = sizeof(T) == 1 ? 0 : std::is_same_v<T, int32_t> ? 'i' : 'f';
  return (f.type == 0 || f.type == own) && f.scale == 1;
}

// Shared body of the int, float and byte array reads. The row brings the address, length and form,
// so one function per element type serves every array.
template <typename T> int32_t read_array(void* row, T* values, int32_t offset, int32_t max)
{
  const auto* r = static_cast<const AVArrayDataItem*>(row);
  if (!r) return 0;
  // Null values is a question about size, answered before offset and max are looked at.
  if (!values) return r->count;
  const int32_t n = span(r->count, offset, max);
  if (!n) return 0;
  if (plain<T>(r->form)) {
    // The stored bytes are already what the plugin wants, so they are copied in one go.
    memcpy(values, static_cast<const T*>(r->data) + offset, sizeof(T) * (size_t)n);
  } else {
    for (int32_t k = 0; k < n; k++) {
      const double v = load(r->data, r->form, offset + k);
      // An int result is rounded to the nearest number, not cut: 2.7 becomes 3. A float result is
      // only narrowed.
      values[k] = std::is_same_v<T, int32_t> ? (T)std::lround(v) : (T)v;
    }
  }
  return n;
}

// Mirror of read_array with the same bounds. The caller is not told how many elements were taken;
// what exceeds the array is dropped.
template <typename T> void write_array(void* row, const T* values, int32_t offset, int32_t count)
{
  const auto* r = static_cast<const AVArrayDataItem*>(row);
  if (!r || !values) return;
  const int32_t n = span(r->count, offset, count);
  if (!n) return;
  if (plain<T>(r->form)) {
    memcpy(static_cast<T*>(r->data) + offset, values, sizeof(T) * (size_t)n);
  } else {
    for (int32_t k = 0; k < n; k++) store(r->data, r->form, offset + k, values[k]);
  }
}

// An aircraft's position is integrated in its double copy, which the float
// is taken from each frame; a plugin's write of the float goes to the double
// too, or the next frame would put the aircraft back.
void keep_double_position(const void* at, float value)
{
  // Only the address is known here, not the row, so it is compared with the three position fields
  // of each slot. An address that is none of them falls through the loop without effect.
  for (flit_struct& f : flt) {
    if (at == &f.x) f.double_x = value;
    else if (at == &f.y) f.double_y = value;
    else if (at == &f.z) f.double_z = value;
    else continue;
    // Reached only after a match, since the last branch continues with the next slot; an address
    // can match just one field.
    return;
  }
}

} // namespace

// For plain rows the reference value is the variable itself, so no row is looked up and nothing is
// converted.
int32_t AVGetIntData(void* refcon) { return refcon ? *static_cast<int32_t*>(refcon) : 0; }
void AVSetIntData(void* refcon, int32_t value)
{
  if (refcon) *static_cast<int32_t*>(refcon) = value;
}
float AVGetFloatData(void* refcon) { return refcon ? *static_cast<float*>(refcon) : 0.0f; }
void AVSetFloatData(void* refcon, float value)
{
  if (!refcon) return;
  *static_cast<float*>(refcon) = value;
  // Every plain float write passes through here, because nothing marks a variable as a position
  // except its address.
  keep_double_position(refcon, value);
}

int32_t AVGetIntConverted(void* row)
{
  const auto* r = static_cast<const AVDataItem*>(row);
  // The value is scaled as a double and rounded only at the end: a variable of 1.26 with scale 10
  // gives 13.
  return r ? (int32_t)std::lround(load(r->data, r->form, 0)) : 0;
}

void AVSetIntConverted(void* row, int32_t value)
{
  // store divides by the scale and converts to the variable's own type, so the plugin works purely
  // in the row's unit.
  if (const auto* r = static_cast<const AVDataItem*>(row)) store(r->data, r->form, 0, value);
}

float AVGetFloatConverted(void* row)
{
  const auto* r = static_cast<const AVDataItem*>(row);
  return r ? (float)load(r->data, r->form, 0) : 0.0f;
}

void AVSetFloatConverted(void* row, float value)
{
  if (const auto* r = static_cast<const AVDataItem*>(row)) store(r->data, r->form, 0, value);
}

int32_t AVGetIntArrayData(void* row, int32_t* values, int32_t offset, int32_t max)
{
  return read_array(row, values, offset, max);
}
void AVSetIntArrayData(void* row, int32_t* values, int32_t offset, int32_t count)
{
  write_array(row, values, offset, count);
}
int32_t AVGetFloatArrayData(void* row, float* values, int32_t offset, int32_t max)
{
  return read_array(row, values, offset, max);
}
void AVSetFloatArrayData(void* row, float* values, int32_t offset, int32_t count)
{
  write_array(row, values, offset, count);
}
int32_t AVGetByteArrayData(void* row, void* values, int32_t offset, int32_t max)
{
  // The cast to unsigned char selects the byte version of read_array, in which offset and max
  // count bytes.
  return read_array(row, static_cast<unsigned char*>(values), offset, max);
}
void AVSetByteArrayData(void* row, void* values, int32_t offset, int32_t count)
{
  write_array(row, static_cast<const unsigned char*>(values), offset, count);
}

// Each call passes six pairs of read and write functions, in the order int, float, a pair left
// null throughout, int array, float array and byte block, then the reference values for reading
// and writing. The accessors do not test the write flag themselves; it is given to the manager
// here.
void RegisterDataAccessors()
{
  auto reg = avlmRegisterDataAccessor;
  if (!reg) return;
  for (const AVDataItem* r = gIntItems; r->name; ++r) {
    // A plain row hands over its variable's address, a converted one the row, which carries the
    // form as well. Accessor and reference value must be chosen together, since each accessor
    // casts the pointer without being able to check it.
    if (plain<int32_t>(r->form))
      reg(r->name, AV_TYPE_INT, r->write, AVGetIntData, AVSetIntData, nullptr, nullptr, nullptr,
          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, r->data, r->data);
    else
      reg(r->name, AV_TYPE_INT, r->write, AVGetIntConverted, AVSetIntConverted, nullptr, nullptr,
          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, (void*)r,
          (void*)r);
  }
  for (const AVDataItem* r = gFloatItems; r->name; ++r) {
    if (plain<float>(r->form))
      reg(r->name, AV_TYPE_FLOAT, r->write, nullptr, nullptr, AVGetFloatData, AVSetFloatData,
          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, r->data, r->data);
    else
      reg(r->name, AV_TYPE_FLOAT, r->write, nullptr, nullptr, AVGetFloatConverted,
          AVSetFloatConverted, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
          nullptr, (void*)r, (void*)r);
  }
  // Array rows need no such choice: the accessors always get the row, and test for a plain form on
  // each access. The manager keeps these pointers, so the tables must stay where they are.
  for (const AVArrayDataItem* r = gFloatArrayItems; r->name; ++r)
    reg(r->name, AV_TYPE_FLOAT_ARRAY, r->write, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr, nullptr, AVGetFloatArrayData, AVSetFloatArrayData, nullptr, nullptr,
        (void*)r, (void*)r);
  for (const AVArrayDataItem* r = gIntArrayItems; r->name; ++r)
    reg(r->name, AV_TYPE_INT_ARRAY, r->write, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, AVGetIntArrayData, AVSetIntArrayData, nullptr, nullptr, nullptr, nullptr,
        (void*)r, (void*)r);
  for (const AVArrayDataItem* r = gByteArrayItems; r->name; ++r)
    reg(r->name, AV_TYPE_DATA, r->write, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr, nullptr, nullptr, AVGetByteArrayData, AVSetByteArrayData, (void*)r,
        (void*)r);
}
