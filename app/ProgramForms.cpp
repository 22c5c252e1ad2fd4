/*
 * Creates the five windows, then points the three dialogs and the colour-width window at Form1.
 * Teardown deletes them in reverse order and nulls each global.
 */
#include "app/ProgramForms.h"

#include "dialogs/FelhAdatok.h"
#include "dialogs/RajzBetoltese.h"
#include "dialogs/RajzMentese.h"
#include "dialogs/SzinSzelessegModositasa.h"
#include "editor/Skicco.h"
#include "platform/qt/Application.h"

void CreateProgramForms() {
  Application->CreateForm(Form1);
  Application->CreateForm(Form2);
  Application->CreateForm(Form3);
  Application->CreateForm(Form4);
  Application->CreateForm(FormColorWidthSet);
  // The dialogs reach the main window through the picture it owns.
  Form2->Host = Form1;
  Form3->Host = Form1;
  Form4->Host = Form1;
  FormColorWidthSet->SetHost(Form1);
}

namespace {
template <class T>
void Destroy(T*& form) {
  delete form;
  form = nullptr;
}
}  // namespace

void DestroyProgramForms() {
  // The windows that hold Form1 as host are deleted before Form1 itself.
  Destroy(FormColorWidthSet);
  Destroy(Form4);
  Destroy(Form3);
  Destroy(Form2);
  Destroy(Form1);
}
