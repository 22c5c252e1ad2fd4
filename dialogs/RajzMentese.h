// The save dialog: writes the picture under a name typed into its name field
// or picked in its file list, asking before it overwrites a file.
#pragma once

#include "dialogs/FileBrowser.h"
#include "platform/qt/Forms.h"
#include "platform/qt/StdCtrls.h"

class TForm3 : public TFileDialog {
 public:
  TForm3();

  // Controls, as the window description places them (the browsing ones
  // are TFileDialog's).
  TEdit* EditFileName;
  TButton* ButtonSave;
  TButton* ButtonExit;
  TLabel* LabelFilePath;
  TLabel* LabelInstruction;

  void FormCreate();
  void FormOnResize();
  void SetButtonsLabelsTexts();
  void ButtonSaveClick();
  void FileListBox1Change() override;
  void ButtonExitClick();
};

extern TForm3* Form3;
