// AVDataRefs.h -- the simulator's variables published to plugins by name:
// the five null-terminated tables generated from data/datarefs.txt, the
// accessors the plugin manager calls to read and write them, and their
// registration.
#pragma once

#include <cstdint>

// How a row's value is kept in its variable: the variable's type ('i'
// int32_t, 'f' float, 'd' double; 0 the row's own) and the factor that
// turns the variable's value into the row's unit (row = variable x scale).
// A row whose variable has its own type and scale 1 is a plain row.
struct AVDataForm {
  char type = 0;
  float scale = 1;
};

// A scalar row: an int or float value, kept in a variable of its own
// numeric type or another.
struct AVDataItem {
  const char* name; // null ends the table
  int32_t write;    // 1 plugins may write
  void* data;       // the variable
  AVDataForm form = {};
};

// An array row: count elements (bytes for a byte block) from data on.
struct AVArrayDataItem {
  const char* name;
  int32_t write;
  int32_t count;
  void* data;
  AVDataForm form = {};
};

// The type bits of the plugin interface.
enum : int32_t {
  AV_TYPE_INT = 1,
  AV_TYPE_FLOAT = 2,
  AV_TYPE_DOUBLE = 4,
  AV_TYPE_FLOAT_ARRAY = 8,
  AV_TYPE_INT_ARRAY = 16,
  AV_TYPE_DATA = 32
};

// Generated (AVDataTables.cpp).  The byte table also holds the rows that
// carry a machine address: 8 bytes holding the address of the simulator's
// array, read-only.
extern const AVDataItem gIntItems[];
extern const AVDataItem gFloatItems[];
extern const AVArrayDataItem gFloatArrayItems[];
extern const AVArrayDataItem gIntArrayItems[];
extern const AVArrayDataItem gByteArrayItems[];

// The accessors.  The reference value is the variable's address for scalar
// rows and the row itself for array rows.  Array reads with values null give
// the row's count; otherwise they copy min(max, count - offset) elements,
// none when the offset lies outside the array or max is below 1, and give
// that number.  Writes follow the same bounds.
int32_t AVGetIntData(void* refcon);
void AVSetIntData(void* refcon, int32_t value);
float AVGetFloatData(void* refcon);
void AVSetFloatData(void* refcon, float value);
int32_t AVGetIntArrayData(void* row, int32_t* values, int32_t offset, int32_t max);
void AVSetIntArrayData(void* row, int32_t* values, int32_t offset, int32_t count);
int32_t AVGetFloatArrayData(void* row, float* values, int32_t offset, int32_t max);
void AVSetFloatArrayData(void* row, float* values, int32_t offset, int32_t count);
int32_t AVGetByteArrayData(void* row, void* values, int32_t offset, int32_t max);
void AVSetByteArrayData(void* row, void* values, int32_t offset, int32_t count);
// Scalar rows kept in another type or unit: the reference value is the row.
// Reads convert the variable, writes convert back (rounded to the nearest
// whole number for an int variable).  The array accessors above convert
// element by element for array rows of that kind.
int32_t AVGetIntConverted(void* row);
void AVSetIntConverted(void* row, int32_t value);
float AVGetFloatConverted(void* row);
void AVSetFloatConverted(void* row, float value);

// Registers every row of the five tables, in table order, through the bound
// manager's register entry (nothing without one), with only the accessor
// pair of the row's type.  Called before the manager starts its plugins,
// so every row belongs to plugin 0.
void RegisterDataAccessors();
