#pragma once

#include "platform/Forms.h"

class TForm4 : public TForm {
 public:
  TForm4();
  void FormCreate();
};

extern TForm4* Form4;
