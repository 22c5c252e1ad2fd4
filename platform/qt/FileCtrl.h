// The browsing controls of the file dialogs: a drive selector, a folder list
// and a file list. Each keeps its own folder; the folder list and the file
// list make the folder they go to the process's current directory. Paths are
// UTF-8 (file names as the file system holds them) with "/" between folders.
// Errors are raised as EInOutError.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/StdCtrls.h"

class QKeyEvent;
class QMouseEvent;
class QShowEvent;

// The mount points of the mounted file systems that hold folders: the root
// first, the others in sorted order.
std::vector<std::string> MountedDrives();
// The mount point of the file system that holds the absolute path.
std::string DriveOf(const std::string& path);
// Whether a file name matches a mask of "*" (any run of characters) and "?"
// (one character), letter case ignored. A mask ending in ".*" also matches
// the name without any extension, so "*.*" matches every name.
bool MatchesMask(const std::string& name, const std::string& mask);

// A selector of the mounted file systems. It fires its change event when the
// user picks another drive, and once when its window first shows.
class TDriveComboBox : public TControlOf<QComboBox> {
 public:
  explicit TDriveComboBox(QWidget* parent);
  // The mount point picked; at creation the one of the current directory.
  std::string Drive() const { return drive_; }
  // The list is read anew whenever the user opens it.
  void showPopup() override;

  std::function<void()> OnChange;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Fill();

  std::string drive_;
  bool hasWindow_ = false;
};

// A folder's path from the root down, and the folder's subfolders below it.
// A double click or Enter on an item opens that folder; a single click only
// highlights an item.
class TDirectoryListBox : public TControlOf<QListWidget> {
 public:
  explicit TDirectoryListBox(QWidget* parent);
  // The folder shown; at creation the current directory.
  std::string Directory() const { return directory_; }
  // Opens a folder (a relative path counts from the folder shown): it becomes
  // the current directory, the list shows it, and the change event fires.
  // The folder already shown changes nothing. Raises EInOutError when the
  // folder cannot be entered or read; then nothing changes.
  void SetDirectory(const std::string& directory);
  // The mount point of the folder shown.
  std::string Drive() const { return DriveOf(directory_); }
  // Another drive than the folder's opens the top folder of that drive.
  void SetDrive(const std::string& drive);

  std::function<void()> OnChange;

 protected:
  void showEvent(QShowEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Fill(const std::vector<std::string>& subfolders);
  void Open(int row);

  std::string directory_;
  // The folder of each row.
  std::vector<std::string> paths_;
};

// The plain files of a folder that match a mask, sorted, with at most one of
// them selected.
class TFileListBox : public TControlOf<QListWidget> {
 public:
  explicit TFileListBox(QWidget* parent);

  // The folder listed; at creation the current directory.
  std::string Directory() const { return directory_; }
  // A different folder (a relative path counts from the listed one) is
  // re-read at once; raises as Update does, and then keeps the old folder.
  void SetDirectory(const std::string& directory);
  std::string Mask() const { return mask_; }
  // A different mask re-reads the list.
  void SetMask(const std::string& mask);

  // Re-reads the folder: makes it the current directory, lists its plain,
  // non-hidden files that match the mask in sorted order with none
  // selected, then fires the change event. Does nothing until the list's
  // window first shows; that showing re-reads it. Raises EInOutError when
  // the folder cannot be entered or read; the list and the current
  // directory then stay as they were.
  void Update();

  // The full path of the selected file: the folder, "/" unless the folder
  // ends with one, and the file's name; empty when nothing is selected.
  std::string FileName() const;
  // A folder's path moves the list to that folder; a file's path moves it to
  // the file's folder and selects the file.
  void SetFileName(const std::string& path);

  // The names listed, and the row of the selected one (-1: none).
  const std::vector<std::string>& Items() const { return names_; }
  int ItemIndex() const;
  void SetItemHeight(int height);

  // Fires after every re-read and on every change of the selection.
  std::function<void()> OnChange;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Changed();

  std::string directory_;
  std::string mask_ = "*.*";
  std::vector<std::string> names_;
  bool hasWindow_ = false;
  bool reading_ = false;
};
