/*
 * Lists drives, folders and files for the file dialogs. ReadEntries reads a folder with opendir,
 * readdir and fstatat, filters the entries and sorts them with SortNames. The folder list builds
 * its rows from the parts of its path plus those subfolders, and the file list builds its rows
 * from the matching files. Each list keeps a vector with one entry per row (paths_ and names_),
 * which maps a row back to a path. Both list boxes read the folder before they change any state,
 * and only then call SetCurrentDir. Change handlers run through Guarded, and hasWindow_ puts off
 * each control's first read until its first showing.
 */
#include "platform/qt/FileCtrl.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStringView>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>

#include "platform/qt/Application.h"
#include "platform/core/Errors.h"
#include "platform/core/FileSystem.h"
#include "platform/core/UniqueFd.h"

namespace {

// File names are kept as the file system holds them and shown decoded.
QString Shown(const std::string& name) {
  return QFile::decodeName(QByteArray::fromStdString(name));
}

// The absolute, lexically clean form of a path; a relative one counts from
// `base`. No "/" at the end, except for the root.
std::string Resolve(const std::string& base, const std::string& path) {
  // ExpandFileName's result may end in "/"; the loop drops those slashes but stops at one
  // character, so the root stays "/".
  std::string full =
      ExpandFileName(!path.empty() && path.front() == '/' ? path : base + "/" + path);
  while (full.size() > 1 && full.back() == '/') full.pop_back();
  return full;
}

std::string Join(const std::string& folder, const std::string& name) {
  // "/" and "a" give "/a"; "/home" and "a" give "/home/a". Join(drive, "") yields the drive with
  // one trailing slash, which DriveOf uses as a prefix.
  return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Sorted by name, letter case ignored; names that differ only in case keep
// a fixed order.
void SortNames(std::vector<std::string>& names) {
  // Each decoded name is the sort key, and the raw name it was moved out of is carried along and
  // moved back in sorted order.
  std::vector<std::pair<QString, std::string>> keyed;
  keyed.reserve(names.size());
  for (std::string& name : names) keyed.emplace_back(Shown(name), std::move(name));
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    const int order = a.first.compare(b.first, Qt::CaseInsensitive);
    // The byte comparison breaks case-only ties: "A.txt" and "a.txt" compare equal ignoring case,
    // so "A.txt" comes first by byte order.
    return order != 0 ? order < 0 : a.second < b.second;
  });
  names.clear();
  for (auto& entry : keyed) names.push_back(std::move(entry.second));
}

enum class Entries { kFolders, kFiles };

// The non-hidden subfolders, or the plain files matching `mask`, of a folder,
// sorted. Returns 0, or the errno of a folder that cannot be read.
int ReadEntries(const std::string& folder, Entries kind, const std::string& mask,
                std::vector<std::string>& names) {
  const UniqueDir dir(::opendir(folder.c_str()));
  if (!dir) return errno;
  int err = 0;
  for (;;) {
    // readdir returns null both at the end and on an error, so errno is cleared before each call
    // and only a nonzero errno afterwards means failure.
    errno = 0;
    const dirent* entry = ::readdir(dir.Get());
    if (entry == nullptr) {
      err = errno;
      break;
    }
    const std::string name = entry->d_name;
    // A leading dot hides a name (and "." and ".." are no entries to list).
    if (name.empty() || name.front() == '.') continue;
    struct stat st {};
    // A link counts as what it points to; a broken one is left out.
    if (::fstatat(::dirfd(dir.Get()), name.c_str(), &st, 0) != 0) continue;
    const bool wanted = kind == Entries::kFolders
                            ? S_ISDIR(st.st_mode)
                            : S_ISREG(st.st_mode) && MatchesMask(name, mask);
    if (wanted) names.push_back(name);
  }
  // On a read error the names are left unsorted and the error is returned.
  if (err != 0) return err;
  SortNames(names);
  return 0;
}

// Greedy matching that backtracks only to the last "*". For "ab.c" against "*.c", the star first
// takes nothing, then "a", then "ab"; then "." and "c" match and the whole mask is used up.
bool Glob(QStringView name, QStringView mask) {
  qsizetype n = 0, m = 0;
  qsizetype star = -1, resume = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == u'?' || mask[m] == name[n])) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == u'*') {
      star = m++;
      resume = n;
    } else if (star >= 0) {
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == u'*') ++m;
  return m == mask.size();
}

// Each item stores its nesting level under this role; the indent is level times kIndentStep, so
// level 3 gives 30 pixels.
constexpr int kIndentRole = Qt::UserRole;
constexpr int kIndentStep = 10;

// Draws the items of a list indented by their level, at a fixed height
// where one is set.
class ItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // 0 keeps the height the style asks for.
  int itemHeight = 0;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rwidth() += Indent(index);
    if (itemHeight > 0) size.setHeight(itemHeight);
    return size;
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem shifted(option);
    // The item's rect starts after the indent, so both icon and text move right; sizeHint widens
    // by the same amount.
    shifted.rect.setLeft(option.rect.left() + Indent(index));
    QStyledItemDelegate::paint(painter, shifted, index);
  }

 private:
  static int Indent(const QModelIndex& index) {
    // An item without a level gives 0 and is drawn unindented.
    return index.data(kIndentRole).toInt() * kIndentStep;
  }
};

}  // namespace

std::vector<std::string> MountedDrives() {
  std::vector<std::string> drives;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid()) continue;
    const std::string root = QFile::encodeName(volume.rootPath()).toStdString();
    // Files mounted over files are no drives.
    if (root != "/" && IsFolder(root)) drives.push_back(root);
  }
  std::sort(drives.begin(), drives.end());
  drives.erase(std::unique(drives.begin(), drives.end()), drives.end());
  drives.insert(drives.begin(), "/");
  return drives;
}

std::string DriveOf(const std::string& path) {
  std::string best = "/";
  for (const std::string& drive : MountedDrives()) {
    // The longest holding mount point wins. With "/", "/mnt" and "/mnt/usb" listed, "/mnt/usb/a"
    // gives "/mnt/usb". "/mnt/usb2" is not held by "/mnt/usb", because the prefix tested is
    // "/mnt/usb/".
    const bool holds = path == drive || path.starts_with(Join(drive, ""));
    if (holds && drive.size() > best.size()) best = drive;
  }
  return best;
}

bool MatchesMask(const std::string& name, const std::string& mask) {
  // Both sides are case-folded, and the name is decoded first, so letter case is ignored.
  const QString folded = Shown(name).toCaseFolded();
  const QString pattern = QString::fromStdString(mask).toCaseFolded();
  if (Glob(folded, pattern)) return true;
  // "*.*" is chopped to "*", which also matches "README"; "*.txt" gets no second try.
  return pattern.endsWith(QLatin1String(".*")) && Glob(folded, QStringView(pattern).chopped(2));
}

// ---------------------------------------------------------------- drives

TDriveComboBox::TDriveComboBox(QWidget* parent)
    : TControlOf<QComboBox>(parent), drive_(DriveOf(GetCurrentDir())) {
  // The item data holds the raw bytes of the mount point; picking the drive already picked fires
  // nothing.
  connect(this, &QComboBox::activated, this, [this](int index) {
    const std::string picked = itemData(index).toByteArray().toStdString();
    if (picked == drive_) return;
    drive_ = picked;
    if (OnChange) Guarded(OnChange);
  });
}

void TDriveComboBox::Fill() {
  // Blocks the combo box's signals while it is cleared and refilled, so rebuilding the list emits
  // none of them.
  const QSignalBlocker quiet(this);
  std::vector<std::string> drives = MountedDrives();
  // The drive picked stays listed even when it has gone meanwhile.
  if (std::find(drives.begin(), drives.end(), drive_) == drives.end()) {
    drives.push_back(drive_);
  }
  clear();
  for (const std::string& drive : drives) {
    addItem(Shown(drive), QByteArray::fromStdString(drive));
  }
  // drive_ is always among the items added, so findData finds it.
  setCurrentIndex(findData(QByteArray::fromStdString(drive_)));
}

void TDriveComboBox::showPopup() {
  Fill();
  QComboBox::showPopup();
}

void TDriveComboBox::showEvent(QShowEvent* event) {
  QComboBox::showEvent(event);
  // Only the first showing fills the list and fires the change event.
  if (hasWindow_) return;
  hasWindow_ = true;
  Fill();
  if (OnChange) Guarded(OnChange);
}

// ---------------------------------------------------------------- folders

TDirectoryListBox::TDirectoryListBox(QWidget* parent)
    : TControlOf<QListWidget>(parent), directory_(Resolve("/", GetCurrentDir())) {
  setItemDelegate(new ItemDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
}

void TDirectoryListBox::Fill(const std::vector<std::string>& subfolders) {
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  clear();
  paths_.clear();
  auto add = [this](const QIcon& icon, const std::string& text, int level,
                    const std::string& path) {
    auto* item = new QListWidgetItem(icon, Shown(text), this);
    item->setData(kIndentRole, level);
    paths_.push_back(path);
  };
  // The path from the root down to the folder shown.
  add(open, "/", 0, "/");
  // "/home/a" gives the rows "/" (level 0), "home" (level 1, path "/home") and "a" (level 2, path
  // "/home/a"); its subfolders go at level 3.
  std::string path;
  int level = 0;
  // Starting at 1 skips the leading slash. For "/" the loop does not run, so the subfolders get
  // level 1.
  for (std::size_t start = 1; start < directory_.size();) {
    const std::size_t end = std::min(directory_.find('/', start), directory_.size());
    const std::string part = directory_.substr(start, end - start);
    path += "/" + part;
    add(open, part, ++level, path);
    start = end + 1;
  }
  // The row of the folder shown: the last path row, which is row 0 for the root.
  const int shown = count() - 1;
  for (const std::string& name : subfolders) {
    add(closed, name, level + 1, Join(directory_, name));
  }
  setCurrentRow(shown);
}

void TDirectoryListBox::SetDirectory(const std::string& directory) {
  // The new folder is read before any state changes, so a failed read leaves directory_, the rows
  // and the current directory as they were.
  const std::string full = Resolve(directory_, directory);
  if (full == directory_) return;
  std::vector<std::string> subfolders;
  if (const int err = ReadEntries(full, Entries::kFolders, {}, subfolders)) {
    RaiseIOErrorFromErrno(err);
  }
  SetCurrentDir(full);
  directory_ = full;
  Fill(subfolders);
  if (OnChange) Guarded(OnChange);
}

void TDirectoryListBox::SetDrive(const std::string& drive) {
  if (drive == Drive()) return;
  SetDirectory(drive);
}

void TDirectoryListBox::Open(int row) {
  if (row < 0 || row >= static_cast<int>(paths_.size())) return;
  // Copied, because SetDirectory calls Fill, which clears paths_; a reference into paths_ would
  // dangle.
  const std::string path = paths_[static_cast<std::size_t>(row)];
  Guarded([this, &path] { SetDirectory(path); });
}

// Each showing lists the subfolders as they are now. A folder that cannot be
// read keeps the list as it was: the file list beside it reports the loss.
void TDirectoryListBox::showEvent(QShowEvent* event) {
  QListWidget::showEvent(event);
  if (event->spontaneous()) return;
  std::vector<std::string> subfolders;
  // Even when the read fails, an empty list gets filled, so it shows at least the path rows.
  if (ReadEntries(directory_, Entries::kFolders, {}, subfolders) == 0 || count() == 0) {
    Fill(subfolders);
  }
}

void TDirectoryListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (event->button() != Qt::LeftButton || !index.isValid()) {
    QListWidget::mouseDoubleClickEvent(event);
    return;
  }
  event->accept();
  Open(index.row());
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
    QListWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  Open(currentRow());
}

// ---------------------------------------------------------------- files

TFileListBox::TFileListBox(QWidget* parent)
    : TControlOf<QListWidget>(parent), directory_(Resolve("/", GetCurrentDir())) {
  setItemDelegate(new ItemDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  // reading_ silences the selection signals that clear and setCurrentRow raise during Update;
  // Update then calls Changed once.
  connect(this, &QListWidget::itemSelectionChanged, this, [this] {
    if (!reading_) Changed();
  });
}

void TFileListBox::Changed() {
  if (OnChange) Guarded(OnChange);
}

void TFileListBox::SetItemHeight(int height) {
  // The cast holds because the constructor installed an ItemDelegate; doItemsLayout makes the view
  // ask for the size hints again.
  static_cast<ItemDelegate*>(itemDelegate())->itemHeight = height;
  doItemsLayout();
}

void TFileListBox::SetDirectory(const std::string& directory) {
  const std::string full = Resolve(directory_, directory);
  if (full == directory_) return;
  // Update reads directory_, so it is set first and restored if Update throws.
  const std::string previous = directory_;
  directory_ = full;
  try {
    Update();
  } catch (...) {
    directory_ = previous;
    throw;
  }
}

void TFileListBox::SetMask(const std::string& mask) {
  if (mask == mask_) return;
  mask_ = mask;
  Update();
}

void TFileListBox::Update() {
  // Before the first showing only directory_ and mask_ are recorded: nothing is read and the
  // current directory is not set.
  if (!hasWindow_) return;
  std::vector<std::string> names;
  // Reading before clear() keeps the old list when the read fails.
  if (const int err = ReadEntries(directory_, Entries::kFiles, mask_, names)) {
    RaiseIOErrorFromErrno(err);
  }
  SetCurrentDir(directory_);
  reading_ = true;
  clear();
  names_ = std::move(names);
  for (const std::string& name : names_) addItem(Shown(name));
  setCurrentRow(-1);
  reading_ = false;
  Changed();
}

int TFileListBox::ItemIndex() const {
  const QList<QListWidgetItem*> selected = selectedItems();
  // Uses the selection, not currentRow: after clearSelection a current row can remain with nothing
  // selected.
  return selected.isEmpty() ? -1 : row(selected.front());
}

std::string TFileListBox::FileName() const {
  const int index = ItemIndex();
  if (index < 0) return std::string();
  // Rows and names_ are filled together in Update, so a selected row always indexes names_.
  return Join(directory_, names_[static_cast<std::size_t>(index)]);
}

void TFileListBox::SetFileName(const std::string& path) {
  const std::string full = Resolve(directory_, path);
  if (IsFolder(full)) {
    SetDirectory(full);
    return;
  }
  const std::size_t slash = full.rfind('/');
  // full is absolute, so a slash is always found. "/a" gives slash 0, so the folder is "/" and the
  // name is "a".
  SetDirectory(slash == 0 ? "/" : full.substr(0, slash));
  const auto found = std::find(names_.begin(), names_.end(), full.substr(slash + 1));
  // names_ is filled only by Update, so before the first showing no file is ever found.
  if (found == names_.end()) {
    clearSelection();
  } else {
    // In single selection mode this also selects the row, and the resulting selection signal fires
    // OnChange.
    setCurrentRow(static_cast<int>(found - names_.begin()));
  }
}

void TFileListBox::showEvent(QShowEvent* event) {
  QListWidget::showEvent(event);
  if (hasWindow_) return;
  hasWindow_ = true;
  // Guarded handles a failed first read here, so the error does not leave the event handler.
  Guarded([this] { Update(); });
}
