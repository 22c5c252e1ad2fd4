#include "dialogs/RajzBetoltese.h"

TForm4* Form4 = nullptr;

TForm4::TForm4() {
  SetCaption("Rajz Betoltese");
  SetClientSize(624, 470);
  SetColor(clBtnFace);
  OnCreate = [this] { FormCreate(); };
}

void TForm4::FormCreate() {}
