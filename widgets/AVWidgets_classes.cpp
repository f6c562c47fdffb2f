// AVWidgets_classes.cpp -- the standard classes' widget functions.
#include "AVWidgets_internal.h"

namespace {

// Stand-in until the standard classes are written: each class function
// handles no message, so everything a class widget is sent goes on to
// the functions after it and, in mode 1, to its parent chain.
template <int Class> int32_t class_function(int32_t, AVWidgetID, intptr_t, intptr_t)
{
  return 0;
}

} // namespace

AVWidgetFunc_t avw_class_function(int class_id)
{
  static const AVWidgetFunc_t table[] = {
      nullptr,          class_function<1>, class_function<2>, class_function<3>,
      class_function<4>, class_function<5>, class_function<6>, class_function<7>,
      class_function<8>};
  if (class_id < 1 || class_id > 8) return nullptr;
  return table[class_id];
}
