#include "platform/qt/Application.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <algorithm>
#include <new>

#include "platform/qt/AppText.h"
#include "platform/qt/Dialogs.h"
#include "platform/core/Errors.h"
#include "platform/qt/Forms.h"
#include "platform/qt/UiFont.h"

namespace {

TApplication theApplication;

// QApplication keeps pointers to these for its whole life.
int appArgc = 1;
char appName[] = "Skicco";
char* appArgv[] = {appName, nullptr};

TCursor screenCursor = crDefault;

}  // namespace

TApplication* Application = &theApplication;

TApplication::~TApplication() = default;

void TApplication::Initialize() {
  if (QApplication::instance() == nullptr) {
    ownApp_ = std::make_unique<QApplication>(appArgc, appArgv);
  }
  QApplication::setFont(DesignFont());
  // Closing the main window ends the program; the dialogs do not.
  QGuiApplication::setQuitOnLastWindowClosed(false);
}

std::string TApplication::Title() const {
  return ApplicationTitleFromPath(QCoreApplication::applicationFilePath().toStdString());
}

void TApplication::Register(TForm* form, std::function<void()> clearGlobal) {
  if (mainForm_ == nullptr) mainForm_ = form;
  forms_.push_back(Entry{form, std::move(clearGlobal)});
  form->DoCreate();
}

void TApplication::Run() {
  if (mainForm_ != nullptr) {
    mainForm_->Show();
    QApplication::exec();
  }
  DestroyForms();
  ownApp_.reset();
}

void TApplication::DestroyForms() {
  while (!forms_.empty()) {
    Entry entry = std::move(forms_.back());
    forms_.pop_back();
    if (entry.form == mainForm_) mainForm_ = nullptr;
    entry.clearGlobal();
    delete entry.form;
  }
  mainForm_ = nullptr;
}

void TApplication::FormDestroyed(TForm* form) {
  const auto it = std::find_if(forms_.begin(), forms_.end(),
                               [form](const Entry& e) { return e.form == form; });
  if (it != forms_.end()) {
    it->clearGlobal();
    forms_.erase(it);
  }
  if (mainForm_ == form) mainForm_ = nullptr;
}

void TApplication::ShowException(const std::exception& error) noexcept {
  try {
    // The library's own text for a failed allocation names a C++ type; the
    // user reads what happened. The memory the failed work held is free again
    // by now, so the box itself can be shown.
    const char* text = dynamic_cast<const std::bad_alloc*>(&error) != nullptr
                           ? "Out of memory"
                           : error.what();
    GetDialogs().ShowError(Title(), ErrorBoxText(text));
  } catch (...) {
    // Nothing more can be shown; the event loop must go on.
  }
}

void TApplication::ShowUnknownException() noexcept {
  ShowException(Exception("Unknown error"));
}

namespace Screen {

void SetCursor(TCursor cursor) {
  if (cursor == screenCursor) return;
  if (screenCursor == crCross) QGuiApplication::restoreOverrideCursor();
  screenCursor = cursor;
  if (cursor == crCross) QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
}

TCursor Cursor() { return screenCursor; }

}  // namespace Screen

namespace Mouse {

QPoint CursorPos() { return QCursor::pos(); }

}  // namespace Mouse
