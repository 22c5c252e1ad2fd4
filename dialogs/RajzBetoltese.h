// The load dialog: loads the picture from a drawing file picked in its file
// list.
#pragma once

#include <string>

#include "dialogs/FileBrowser.h"
#include "platform/qt/Forms.h"
#include "platform/qt/StdCtrls.h"

class TForm4 : public TFileDialog {
 public:
  TForm4();

  // Controls, as the window description places them (the browsing ones
  // are TFileDialog's).
  TButton* ButtonLoad;
  TButton* ButtonExit;
  TLabel* LabelSelectedFolderFile;
  TLabel* LabelSelectedFile;

  void FormCreate();
  void FormOnResize();
  void SetButtonsLabelsTexts();
  void ButtonLoadClick();
  void FileListBox1Change() override;
  void ButtonExitClick();

  // The full path of the file selected in the file list; empty while none is.
  std::string LoadFolderAndFileName;
};

extern TForm4* Form4;
