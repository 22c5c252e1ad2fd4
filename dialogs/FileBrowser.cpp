#include "dialogs/FileBrowser.h"

#include <utility>
#include <vector>

#include "platform/Application.h"
#include "platform/SysUtils.h"

void WireFileBrowser(TForm& dialog, TDriveComboBox& drives, TDirectoryListBox& folders,
                     TFileListBox& files, std::function<void()> fileChanged) {
  drives.OnChange = [&drives, &folders] { folders.SetDrive(drives.Drive()); };
  folders.OnChange = [&folders, &files] { files.SetFileName(folders.Directory()); };
  files.OnChange = std::move(fileChanged);
  dialog.OnShow = [&files] {
    Screen::SetCursor(crDefault);
    files.Update();
  };
  dialog.OnClose = [&files] { files.Update(); };
}

void SetFileDialogSize(TForm& dialog) {
  dialog.SetWidth(1000);
  dialog.SetHeight(600);
  dialog.SetMinWidth(600);
  dialog.SetMinHeight(300);
}

std::optional<std::string> FileNameOfPath(const std::string& path) {
  std::vector<std::string> pieces;
  ExtractStrings("/", "", path, pieces);
  if (pieces.empty()) return std::nullopt;
  return std::move(pieces.back());
}
