#pragma once

#include "platform/Forms.h"

class TForm3 : public TForm {
 public:
  TForm3();
  void FormCreate();
};

extern TForm3* Form3;
