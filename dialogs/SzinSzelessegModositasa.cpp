#include "dialogs/SzinSzelessegModositasa.h"

TFormColorWidthSet* FormColorWidthSet = nullptr;

TFormColorWidthSet::TFormColorWidthSet() {
  SetCaption("Szín/Szélesség Módosítása");
  SetClientSize(293, 148);
  SetColor(clBtnFace);
  OnCreate = [this] { FormCreate(); };
}

void TFormColorWidthSet::FormCreate() {}
