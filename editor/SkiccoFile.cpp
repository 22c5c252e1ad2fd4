// Writing and reading drawing files, and reading the user data file.
#include <utility>

#include "editor/Skicco.h"
#include "model/DrawingFile.h"
#include "model/Shapes.h"
#include "model/StateFiles.h"
#include "platform/qt/Dialogs.h"
#include "platform/core/FileSystem.h"
#include "platform/core/SafeWrite.h"
#include "platform/core/TextReader.h"

void TForm1::SavePicToString() {
  rajz.clear();
  AppendShapeLines(shapes, rajz);
}

void TForm1::SavePicToFile(const std::string& PictureFileName) {
  felh_adatok = UserDataText(customer);
  SavePicToString();
  if (!FileExists(PictureFileName)) CreateEmptyFile(PictureFileName);
  WriteTextFile(PictureFileName, DrawingFileText(felh_adatok, rajz));
  SetCurrentDir(Exe_Dir);
}

void TForm1::Rajz_Betolt(const std::string& FajlNev) {
  if (!FileExists(FajlNev)) {
    ShowMessagePos("A " + FajlNev + " nem létezik.", -1, -1);
    SetCurrentDir(Exe_Dir);
    return;
  }
  // The whole file is read before anything changes, so a file that cannot be
  // opened or read leaves the picture as it was.
  TextReader reader = TextReader::Open(FajlNev);
  ShapeLists loaded;
  SkipHeader(reader);
  CanvasTorol();
  ReadShapeLines(reader, loaded, [&FajlNev] {
    ShowMessagePos("A " + FajlNev + " a programmal nem kompatibilis .", -1, -1);
  });
  ReplaceShapes(std::move(loaded));
  Rajz_Betolt_Strukturabol(true);
  SetCurrentDir(Exe_Dir);
}

void TForm1::Felhasznalo_Betolt() {
  SetCurrentDir(Exe_Dir);
  if (!FileExists(kUserDataFile)) return;
  TextReader reader = TextReader::Open(kUserDataFile);
  ReadUserData(reader, customer);
  felh_adatok = UserDataText(customer);
}
