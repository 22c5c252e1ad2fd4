// "Kép Törlése" and "Kép Visszaállítása": the backup of the cleared picture.
#include "editor/Skicco.h"
#include "model/StateFiles.h"
#include "platform/core/FileSystem.h"

void TForm1::ButtonKepTorlesClick() {
  SetCurrentDir(Exe_Dir);
  // Clearing before the previous run's picture came back would write an
  // empty picture over it in both files.
  RestoreBeforeFirstChange();
  SavePicToFile(kBackupFile);
  CanvasTorol();
  ClearShapes();
  SavePicToFile(kAutosaveFile);
}

void TForm1::ButtonVisszaRajzolClick() {
  SetCurrentDir(Exe_Dir);
  Rajz_Betolt(kBackupFile);
}
