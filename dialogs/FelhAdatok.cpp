/*
 * Builds the user data dialog in code and ties each text field's change event to CheckValues, so
 * every edit re-runs all four field checks and enables saving only when all pass. Saving copies
 * the fields into Host's customer record and writes the user data file from the start directory.
 * On every resize the save button and the required-fields label are kept near the bottom edge.
 * FormCreate and SetButtonsLabelsTexts read sizes through the global Form2, so it must point at
 * this window before they run.
 */
#include "dialogs/FelhAdatok.h"

#include <QWidget>
#include <cstdint>
#include <string>

#include "model/StateFiles.h"
#include "platform/qt/Application.h"
#include "platform/core/Colors.h"
#include "platform/core/Dates.h"
#include "platform/qt/Dialogs.h"
#include "platform/core/Errors.h"
#include "platform/core/FileSystem.h"
#include "platform/core/SysUtils.h"

TForm2* Form2 = nullptr;

namespace {

// A label at its design place; it then sizes itself to its text.
TLabel* MakeLabel(TForm* owner, const char* caption, int left, int top,
                  int width, int height) {
  auto* label = new TLabel(owner);
  label->SetBounds(left, top, width, height);
  label->SetCaption(caption);
  return label;
}

TEdit* MakeEdit(TForm* owner, int left, int top, int width, int height) {
  auto* edit = new TEdit(owner);
  edit->SetBounds(left, top, width, height);
  return edit;
}

// Looks for each of the ten digit characters in turn; empty text gives false.
bool ContainsDigit(const std::string& text) {
  for (char digit = '0'; digit <= '9'; ++digit) {
    if (AnsiContainsStr(text, std::string(1, digit))) return true;
  }
  return false;
}

}  // namespace

TForm2::TForm2() {
  SetCaption("Felhasználó Adatok");
  SetClientSize(481, 258);
  SetColor(clBtnFace);

  LabelNev = MakeLabel(this, "*Név", 73, 16, 26, 15);
  EditNev = MakeEdit(this, 128, 16, 121, 23);
  LabelNevError = MakeLabel(this, "", 264, 14, 3, 15);
  LabelNevError->SetFontColor(clMaroon);
  LabelEmail = MakeLabel(this, "*Email", 65, 56, 34, 15);
  EditEmail = MakeEdit(this, 128, 53, 121, 23);
  LabelEmailError = MakeLabel(this, "", 264, 56, 3, 15);
  LabelEmailError->SetFontColor(clMaroon);
  LabelSzulDat = MakeLabel(this, "*Születési Dátum", 11, 96, 89, 15);
  DatePickerSzulDat = new TDatePicker(this);
  DatePickerSzulDat->SetBounds(128, 96, 121, 25);
  DatePickerSzulDat->SetFormat("yyyy/ MM/ dd/");
  DatePickerSzulDat->SetFontHeight(16);
  // The picker starts with a valid date, so saving never depends on the user touching it.
  DatePickerSzulDat->SetDate(EncodeDate(1999, 6, 1));
  LabelSzulDatError =
      MakeLabel(this, "FormCreate -nél kitöltődik.", 264, 92, 142, 15);
  LabelSzulDatError->SetFontColor(clGray);
  LabelCim = MakeLabel(this, "*Cím", 72, 133, 27, 15);
  EditCim = MakeEdit(this, 128, 133, 121, 23);
  LabelCimError = MakeLabel(this, "", 264, 136, 3, 15);
  LabelCimError->SetFontColor(clMaroon);
  LabelIrsz = MakeLabel(this, "*Irányítószám", 28, 173, 72, 15);
  EditIrsz = MakeEdit(this, 128, 173, 121, 23);
  LabelIrszError = MakeLabel(this, "", 264, 175, 3, 15);
  LabelIrszError->SetFontColor(clMaroon);
  ButtonSaveProfile = new TButton(this);
  ButtonSaveProfile->SetCaption("Adatok Rögzítése");
  ButtonSaveProfile->SetBounds(137, 225, 121, 25);
  // Stays disabled until a CheckValues call passes every check.
  ButtonSaveProfile->SetEnabled(false);
  LabelKitoltendo =
      MakeLabel(this, "*Mezők Kitöltése Kötelező", 264, 235, 136, 15);

  // Tab order: the four edits, the save button, then the date picker.
  QWidget::setTabOrder(EditNev, EditEmail);
  QWidget::setTabOrder(EditEmail, EditCim);
  QWidget::setTabOrder(EditCim, EditIrsz);
  QWidget::setTabOrder(EditIrsz, ButtonSaveProfile);
  QWidget::setTabOrder(ButtonSaveProfile, DatePickerSzulDat);

  EditNev->OnChange = [this] { EditNevChange(); };
  EditEmail->OnChange = [this] { EditEmailChange(); };
  DatePickerSzulDat->OnChange = [this] { DatePickerSzulDatChange(); };
  EditCim->OnChange = [this] { EditCimChange(); };
  EditIrsz->OnChange = [this] { EditIrszChange(); };
  ButtonSaveProfile->OnClick = [this] { ButtonSaveProfileClick(); };

  OnCreate = [this] { FormCreate(); };
  OnShow = [this] { FormShow(); };
  OnResize = [this] { FormOnResize(); };
}

void TForm2::FormCreate() {
  Screen::SetCursor(crDefault);
  // The width stays as created; the height can only grow.
  SetMinHeight(Form2->Height());
  SetMinWidth(Form2->Width());
  SetMaxWidth(Form2->Width());
  SetButtonsLabelsTexts();
  // Replaces the caption set at construction, so that text only shows before creation.
  LabelSzulDatError->SetCaption(
      "Görgesse ki a születési dátumát.\r\nMajd nyomja meg a pipát.");
}

void TForm2::FormShow() { Screen::SetCursor(crDefault); }

void TForm2::FormOnResize() { SetButtonsLabelsTexts(); }

void TForm2::SetButtonsLabelsTexts() {
  // The button's top is H minus its own height minus 60, for example 300 - 25 - 60 = 215, and the
  // label then starts half a button height lower, rounded.
  const int32_t H = Form2->Height();
  ButtonSaveProfile->SetTop(
      CheckedSub(CheckedSub(H, ButtonSaveProfile->Height()), 60));
  LabelKitoltendo->SetTop(CheckedAdd(
      ButtonSaveProfile->Top(), RoundToInt32(ButtonSaveProfile->Height() / 2.0)));
}

bool TForm2::CheckValues() {
  // Every check runs even after one has failed, so each error label is always rewritten for the
  // current text.
  bool jo = true;

  // A full name: at least one blank, and no digit.
  for (char digit = '0'; digit <= '9'; ++digit) {
    if (AnsiContainsStr(EditNev->Text(), std::string(1, digit))) jo = false;
  }
  // "Kiss Anna" passes; "Anna" fails for lack of a blank, and "Kiss 2" fails for its digit.
  if (!jo || !AnsiContainsStr(EditNev->Text(), " ")) {
    jo = false;
    LabelNevError->SetCaption("Teljes nevet használjon!\r\nSzámot nem tartalmazhat.");
  } else {
    LabelNevError->SetCaption("");
  }

  // An "@" and a ".", wherever they stand.
  if (!AnsiContainsStr(EditEmail->Text(), "@") ||
      !AnsiContainsStr(EditEmail->Text(), ".")) {
    // Only presence is tested, so "a.b@c" passes.
    jo = false;
    LabelEmailError->SetCaption("Nem megfelelő e-mail formátum.");
  } else {
    LabelEmailError->SetCaption("");
  }

  // A house number and a blank.
  if (!ContainsDigit(EditCim->Text()) || !AnsiContainsStr(EditCim->Text(), " ")) {
    // "Fő utca 5" passes; "Főutca5" fails for lack of a blank.
    jo = false;
    LabelCimError->SetCaption("Számot nem tartalmaz vagy túl rövid.");
  } else {
    LabelCimError->SetCaption("");
  }

  // A whole number. Anything else empties the field at once: emptying a
  // non-empty field runs its change handler, and so these checks, nested.
  int32_t irsz = 0;
  // "1234" passes; "12a" fails and is cleared.
  if (TryStrToInt(EditIrsz->Text(), irsz)) {
    LabelIrszError->SetCaption("");
  } else {
    jo = false;
    // When the field was not empty, the nested check has already finished before this returns, and
    // the outer call then writes the same result for this field.
    EditIrsz->SetText("");
    LabelIrszError->SetCaption("Csak számjegyeket használhat.");
  }

  if (jo) {
    ButtonSaveProfile->SetEnabled(true);
    // The required-fields hint greys out while saving is allowed.
    LabelKitoltendo->SetEnabled(false);
    return true;
  }
  ButtonSaveProfile->SetEnabled(false);
  LabelKitoltendo->SetEnabled(true);
  return false;
}

void TForm2::EditNevChange() { CheckValues(); }
void TForm2::EditEmailChange() { CheckValues(); }
void TForm2::EditCimChange() { CheckValues(); }
void TForm2::EditIrszChange() { CheckValues(); }

// The date is not checked; any change only clears the hint.
void TForm2::DatePickerSzulDatChange() { LabelSzulDatError->SetCaption(""); }

void TForm2::ButtonSaveProfileClick() {
  // Runs the checks again, so nothing is stored unless every field passes at the moment of the
  // click.
  if (!CheckValues()) return;

  Host->customer.nev = EditNev->Text();
  Host->customer.email = EditEmail->Text();
  Host->customer.szuldat = DateToStr(DatePickerSzulDat->Date());
  Host->customer.cim = EditCim->Text();
  // The check just made has confirmed that this text converts.
  Host->customer.irsz = StrToInt(EditIrsz->Text());

  // The user data file belongs in the start directory, whatever folder a
  // file dialog has made current.
  SetCurrentDir(Host->Exe_Dir);
  // The file name is relative, so it resolves against the directory set just above.
  Host->SavePicToFile(kUserDataFile);

  ShowMessagePos("A következő felhasználói adatokat a program mentette:\r\n\r\n" +
                     Host->felh_adatok,
                 -1, -1);
  Host->UserDataStored();
  Form2->Close();
}
