/*
 * Corrects a width field's text in place: "abc" turns into "3", "0" into "1", and "12" stays.
 */
#include "dialogs/WidthField.h"

#include "platform/core/Colors.h"
#include "platform/qt/StdCtrls.h"
#include "platform/core/SysUtils.h"

void CheckWidthField(TEdit& field) {
  int32_t value = 0;
  if (TryStrToInt(field.Text(), value)) {
    field.SetColor(clWindow);
    if (field.Text() == "0") field.SetText("1");
  } else {
    field.SetText("3");
    field.SetColor(clRed);
  }
}
