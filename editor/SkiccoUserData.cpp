// The user data button: fills the user data dialog from the stored user data
// and shows it.
#include "dialogs/FelhAdatok.h"
#include "editor/Skicco.h"
#include "platform/core/Dates.h"
#include "platform/core/SysUtils.h"

void TForm1::ButtonFelhAdatokClick() {
  if (!customer.nev.empty()) {
    // Each write that changes a text runs that field's checks at once.
    Form2->EditNev->SetText(customer.nev);
    Form2->EditEmail->SetText(customer.email);
    // Dates written with "." are read as well. A text that is no date stops
    // here with its error, and the dialog is not shown.
    Form2->DatePickerSzulDat->SetDate(
        StrToDate(StringReplace(customer.szuldat, ".", "/")));
    Form2->EditCim->SetText(customer.cim);
    Form2->EditIrsz->SetText(IntToStr(customer.irsz));
  }
  Form2->Show();
}

void TForm1::UserDataStored() {
  ButtonFelhAdatok->SetCaption("Felhasználói Adatok Módosítása");
}
