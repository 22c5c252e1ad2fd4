#include "dialogs/FelhAdatok.h"

TForm2* Form2 = nullptr;

TForm2::TForm2() {
  SetCaption("Felhasználó Adatok");
  SetClientSize(481, 258);
  SetColor(clBtnFace);
  OnCreate = [this] { FormCreate(); };
}

void TForm2::FormCreate() {}
