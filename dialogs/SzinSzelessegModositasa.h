// The colour and width dialog: changes the colour and the pen width of the
// shape that was selected with a right click when the dialog was shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ButtonColor.h"
#include "platform/Colors.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

class TFormColorWidthSet : public TForm {
 public:
  TFormColorWidthSet();

  TButtonColor* ButtonColor1;
  TEdit* EditWidth;
  TButton* ButtonChange;
  TButton* ButtonBack;
  TLabel* LabelWidth;

  void FormCreate();
  void FormOnResize();
  void SetButtonsLabelsTexts();
  void OnShow();
  void ButtonColor1Click();
  void EditWidthChange();
  void ButtonChangeClick();
  void ButtonBackClick();

  // The width and colour of the shape when the dialog was last shown, the
  // width taken after the width field's check.
  int32_t orig_width = 0;
  TColor orig_color = 0;

  // The main window tells the dialog about changes to its shape lists, so
  // that the dialog stays on the shape it was shown for: a record removed
  // from a list, or all lists replaced (a load, a restore, a clearing).
  void ShapeRemoved(std::string_view kind, int32_t index);
  void ShapesReplaced();

 private:
  // The width and colour fields of the shape the dialog works on.
  struct ShapeFields {
    int32_t& width;
    TColor& color;
  };
  // Looks the shape up anew; raises the range error when the dialog's shape
  // no longer exists or its index lies outside its list.
  ShapeFields Shape() const;

  // The shape the dialog was shown for: its kind name and its index in that
  // kind's list, kept in step with removals before it.
  std::string shape_kind_;
  int32_t shape_i_ = 0;
  bool shape_gone_ = false;
};

extern TFormColorWidthSet* FormColorWidthSet;
