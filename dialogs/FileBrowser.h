// What the save and the load dialog share: their drive selector, folder list
// and file list, chained as one browser, and the file list's re-reads.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/FileCtrl.h"
#include "platform/Forms.h"

// Chains the dialog's file controls: a drive picked sets the folder list's
// drive, a folder picked the file list's folder, and every change of the
// file list's selection (a re-read too) runs fileChanged. The file list is
// re-read whenever the dialog shows (the cursor turning to the arrow first)
// and when it closes.
void WireFileBrowser(TForm& dialog, TDriveComboBox& drives, TDirectoryListBox& folders,
                     TFileListBox& files, std::function<void()> fileChanged);

// The dialog's size at its creation: 1000 by 600, resizable down to 600 by 300.
void SetFileDialogSize(TForm& dialog);

// The file's name: the last piece of path split at "/"; nothing when the
// path has no piece.
std::optional<std::string> FileNameOfPath(const std::string& path);
