#pragma once

#include "platform/Forms.h"

class TForm2 : public TForm {
 public:
  TForm2();
  void FormCreate();
};

extern TForm2* Form2;
