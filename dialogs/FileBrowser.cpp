/*
 * Builds the browsing controls shared by the save and load dialogs and chains them: a drive pick
 * sets the folder list's drive, and a folder pick points the file list there, whose change reaches
 * the dialog's own FileListBox1Change. Showing and closing both re-read the file list.
 * FileNameOfPath takes a path's last "/"-separated piece.
 */
#include "dialogs/FileBrowser.h"

#include <utility>
#include <vector>

#include "platform/qt/Application.h"
#include "platform/core/SysUtils.h"

void TFileDialog::MakeBrowser(Place drives, Place folders, Place files) {
  DriveComboBox1 = new TDriveComboBox(this);
  DriveComboBox1->SetBounds(drives.left, drives.top, drives.width, drives.height);
  DirectoryListBox1 = new TDirectoryListBox(this);
  DirectoryListBox1->SetBounds(folders.left, folders.top, folders.width, folders.height);
  FileListBox1 = new TFileListBox(this);
  FileListBox1->SetBounds(files.left, files.top, files.width, files.height);
  // Every file row is 15 pixels high.
  FileListBox1->SetItemHeight(15);

  DriveComboBox1->OnChange = [this] { DriveComboBox1Change(); };
  DirectoryListBox1->OnChange = [this] { DirectoryListBox1Change(); };
  FileListBox1->OnChange = [this] { FileListBox1Change(); };
  // The member OnShow hides the form's event of the same name, so the event is reached through
  // TForm.
  TForm::OnShow = [this] { OnShow(); };
  OnClose = [this] { FormClose(); };
}

void TFileDialog::OnShow() {
  Screen::SetCursor(crDefault);
  FileListBox1->Update();
}

void TFileDialog::DriveComboBox1Change() {
  DirectoryListBox1->SetDrive(DriveComboBox1->Drive());
}

void TFileDialog::DirectoryListBox1Change() {
  FileListBox1->SetFileName(DirectoryListBox1->Directory());
}

void TFileDialog::FormClose() { FileListBox1->Update(); }

void TFileDialog::SetFileDialogSize() {
  SetWidth(1000);
  SetHeight(600);
  SetMinWidth(600);
  SetMinHeight(300);
}

std::optional<std::string> FileNameOfPath(const std::string& path) {
  std::vector<std::string> pieces;
  // For example "a/b/kep.txt" gives "kep.txt".
  ExtractStrings("/", "", path, pieces);
  if (pieces.empty()) return std::nullopt;
  return std::move(pieces.back());
}
