// The user data dialog: name, e-mail address, birth date, address and postal
// code, checked on every change and stored in the main window's customer
// record and in "FelhAdatok.txt".
#pragma once

#include "model/PictureHost.h"
#include "platform/qt/DatePicker.h"
#include "platform/qt/Forms.h"
#include "platform/qt/StdCtrls.h"

class TForm2 : public TForm {
 public:
  TForm2();

  // The window that owns the picture, set when the windows are created.
  PictureHost* Host = nullptr;

  // Controls, as the window description places them.
  TLabel* LabelNev;
  TEdit* EditNev;
  TLabel* LabelNevError;
  TLabel* LabelEmail;
  TEdit* EditEmail;
  TLabel* LabelEmailError;
  TLabel* LabelSzulDat;
  TDatePicker* DatePickerSzulDat;
  TLabel* LabelSzulDatError;
  TLabel* LabelCim;
  TEdit* EditCim;
  TLabel* LabelCimError;
  TLabel* LabelIrsz;
  TEdit* EditIrsz;
  TLabel* LabelIrszError;
  TButton* ButtonSaveProfile;
  TLabel* LabelKitoltendo;

  void FormCreate();
  void FormShow();
  void FormOnResize();
  void SetButtonsLabelsTexts();

  // Runs the four field checks, writes the error labels and enables saving
  // only when all of them pass.
  bool CheckValues();
  void EditNevChange();
  void EditEmailChange();
  void EditCimChange();
  void EditIrszChange();
  void DatePickerSzulDatChange();
  void ButtonSaveProfileClick();
};

extern TForm2* Form2;
