// The save dialog: writes the picture under a name typed into its name field
// or picked in its file list, asking before it overwrites a file.
#pragma once

#include "model/PictureHost.h"
#include "platform/FileCtrl.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

class TForm3 : public TForm {
 public:
  TForm3();

  // The window that owns the picture, set when the windows are created.
  PictureHost* Host = nullptr;

  // Controls, as the window description places them.
  TEdit* EditFileName;
  TButton* ButtonSave;
  TDriveComboBox* DriveComboBox1;
  TDirectoryListBox* DirectoryListBox1;
  TButton* ButtonExit;
  TFileListBox* FileListBox1;
  TLabel* LabelFilePath;
  TLabel* LabelInstruction;

  void FormCreate();
  void FormOnResize();
  void SetButtonsLabelsTexts();
  void ButtonSaveClick();
  void FileListBox1Change();
  void ButtonExitClick();
};

extern TForm3* Form3;
