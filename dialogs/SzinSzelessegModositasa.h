#pragma once

#include "platform/Forms.h"

class TFormColorWidthSet : public TForm {
 public:
  TFormColorWidthSet();
  void FormCreate();
};

extern TFormColorWidthSet* FormColorWidthSet;
