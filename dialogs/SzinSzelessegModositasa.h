// The colour and width dialog: changes the colour and the pen width of the
// shape that was selected with a right click when "Szín/Szélesség" was last
// chosen for it.
#pragma once

#include <cstdint>
#include <string>

#include "model/PictureHost.h"
#include "model/Shapes.h"
#include "platform/qt/ButtonColor.h"
#include "platform/core/Colors.h"
#include "platform/qt/Forms.h"
#include "platform/qt/StdCtrls.h"

class TFormColorWidthSet : public TForm, private PictureListener {
 public:
  TFormColorWidthSet();

  // Binds the dialog to the window that owns the picture, when the windows
  // are created: the dialog listens to that picture's changes from then on,
  // until either of the two windows goes.
  void SetHost(PictureHost* host);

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

  // The main window's "Szín/Szélesség" for the shape selected there. A hidden
  // dialog is shown for it. An open dialog on another shape is bound to the
  // selected one and loaded as a showing loads it, the previous shape keeping
  // what it has, as after the close box; an open dialog already on that shape
  // is only brought to the front.
  void ShowForSelection();

 private:
  // An open dialog follows the picture's changes: a record removed from a
  // list (a removal before the dialog's shape moves it along, the removal of
  // its shape closes the dialog), or all lists replaced by a load, a restore
  // or a clearing (the dialog closes). A closing here is the close box's:
  // nothing is written back or saved.
  void PictureChanged(const PictureChange& change) override;

  // The window that owns the picture (SetHost); null once it has gone.
  PictureHost* Host() const { return subscription_.Host(); }

  // Looks the shape's width and colour up anew; raises the range error when
  // its index lies outside its list or no shape was selected.
  ShapeStyle Shape() const;
  // Binds the dialog to the shape selected in the main window and loads its
  // width and colour into the controls and the originals.
  void LoadSelectedShape();

  // The shape the dialog was last loaded for: its kind and its index in that
  // kind's list, kept in step with removals before it while it is open.
  ShapeKind shape_kind_ = ShapeKind::None;
  int32_t shape_i_ = 0;

  // The dialog's subscription to the picture's changes; it ends with the
  // dialog, or with the main window if that goes first.
  PictureSubscription subscription_;
};

extern TFormColorWidthSet* FormColorWidthSet;
