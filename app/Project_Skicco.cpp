// Program entry: initialise, create the five windows, run the event loop.
#include <QApplication>

#include "editor/ProgramForms.h"
#include "platform/Application.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Application->Initialize();
  CreateProgramForms();
  Application->Run();
  return 0;
}
