// What the save and the load dialog share: the window that owns the picture;
// their drive selector, folder list and file list, chained as one browser;
// the file list's re-reads when the dialog shows and when it closes; the
// dialog's size at its creation.
#pragma once

#include <optional>
#include <string>

#include "model/PictureHost.h"
#include "platform/qt/FileCtrl.h"
#include "platform/qt/Forms.h"

class TFileDialog : public TForm {
 public:
  // The window that owns the picture, set when the windows are created.
  PictureHost* Host = nullptr;

  // The browsing controls (MakeBrowser).
  TDriveComboBox* DriveComboBox1 = nullptr;
  TDirectoryListBox* DirectoryListBox1 = nullptr;
  TFileListBox* FileListBox1 = nullptr;

  // The dialog shows: the cursor turns to the arrow (the main window may
  // have left the cross), then the file list is re-read.
  void OnShow();
  // A drive picked sets the folder list's drive.
  void DriveComboBox1Change();
  // A folder picked moves the file list there.
  void DirectoryListBox1Change();
  // Every change of the file list's selection, a re-read too.
  virtual void FileListBox1Change() = 0;
  // Every close, whatever closes the dialog, re-reads the file list.
  void FormClose();

 protected:
  TFileDialog() = default;

  // A control's place in the client area.
  struct Place {
    int left, top, width, height;
  };
  // Makes the browsing controls in their places, next in the tab order
  // after the controls made before, in this order: drives, folders, files;
  // binds the handlers above.
  void MakeBrowser(Place drives, Place folders, Place files);

  // The size at creation: 1000 by 600, resizable down to 600 by 300.
  void SetFileDialogSize();
};

// The file's name: the last piece of path split at "/"; nothing when the
// path has no piece.
std::optional<std::string> FileNameOfPath(const std::string& path);
