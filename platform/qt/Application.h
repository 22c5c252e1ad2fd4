// The application object: start-up, window creation, the event loop, the
// default error box and the guard that every event handler runs through;
// plus the global screen cursor and the mouse position.
#pragma once

#include <QPoint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QApplication;
class TForm;

class TApplication {
 public:
  TApplication() = default;
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;
  ~TApplication();

  // Creates the QApplication unless one exists already, and sets the
  // program-wide font and quit rules.
  void Initialize();

  // The program file's name without folder, cut at its first ".", every
  // character after the first in lower case.
  std::string Title() const;

  // Creates a window of class T into `global`: the constructor builds the
  // window (controls, captions, design size, event bindings), the global is
  // assigned, then the window's creation handler runs under the guard. The
  // first window created becomes the main window.
  template <class T>
  void CreateForm(T*& global) {
    T* form = new T();
    global = form;
    Register(form, [&global] { global = nullptr; });
  }

  // Shows the main window and dispatches events until it closes; then
  // destroys the windows.
  void Run();

  TForm* MainForm() const { return mainForm_; }

  // Deletes every window made by CreateForm, newest first, and clears their
  // globals.
  void DestroyForms();

  // Called by a window that is being destroyed.
  void FormDestroyed(TForm* form);

  // The default error box for an error that left an event handler; a failed
  // allocation (std::bad_alloc) says "Out of memory".
  void ShowException(const std::exception& error) noexcept;
  // The same for something thrown that is no std::exception.
  void ShowUnknownException() noexcept;

  // Kept for the program entry; the main window owns the taskbar button anyway.
  bool MainFormOnTaskBar = true;

 private:
  struct Entry {
    TForm* form;
    std::function<void()> clearGlobal;
  };
  void Register(TForm* form, std::function<void()> clearGlobal);

  TForm* mainForm_ = nullptr;
  std::vector<Entry> forms_;
  std::unique_ptr<QApplication> ownApp_;
};

extern TApplication* Application;

// Runs an event handler: any exception it raises is shown in the default
// error box and goes no further. Nested runs are guarded on their own.
template <class Handler>
void Guarded(Handler&& handler) noexcept {
  try {
    std::forward<Handler>(handler)();
  } catch (const std::exception& error) {
    Application->ShowException(error);
  } catch (...) {
    Application->ShowUnknownException();
  }
}

enum TCursor : int { crDefault = 0, crCross = -3 };

// The application-wide cursor: crCross shows the cross over every window of
// the program, crDefault lets each widget show its own cursor.
namespace Screen {
void SetCursor(TCursor cursor);
TCursor Cursor();
}  // namespace Screen

namespace Mouse {
// The mouse cursor's position in screen pixels.
QPoint CursorPos();
}  // namespace Mouse
