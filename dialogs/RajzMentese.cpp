#include "dialogs/RajzMentese.h"

TForm3* Form3 = nullptr;

TForm3::TForm3() {
  SetCaption("Rajz Elmentése");
  SetClientSize(838, 493);
  SetColor(clBtnFace);
  OnCreate = [this] { FormCreate(); };
}

void TForm3::FormCreate() {}
