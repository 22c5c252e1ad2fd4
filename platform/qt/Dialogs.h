// Every modal interaction of the program (message boxes, the confirmation
// question, the colour dialog, the context menu) goes through one interface,
// so that tests can answer them and record what the user would have seen.
#pragma once

#include <QPoint>
#include <string>
#include <vector>

#include "platform/core/Colors.h"

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // A plain box with one OK button, captioned with the application title,
  // centred on the screen.
  virtual void ShowMessage(const std::string& text) = 0;
  // The default error box: error icon, the given caption (the application
  // title) and text.
  virtual void ShowError(const std::string& caption, const std::string& text) = 0;
  // "Confirm" box with the buttons "&Yes" and "&No", Yes being the default,
  // centred on the screen. True when the user answered Yes.
  virtual bool Confirm(const std::string& text) = 0;
  // The full colour dialog preset to `initial`. True when the user confirmed
  // a colour, which is then in `chosen`; false on cancel (`chosen` untouched).
  virtual bool PickColor(TColor initial, TColor& chosen) = 0;
  // A popup menu with the given item captions at a screen position. The index
  // of the picked item, or -1 when the menu was dismissed.
  virtual int PopupMenu(const std::vector<std::string>& captions, QPoint screenPos) = 0;
};

// The dialogs in use: the real ones unless a test installed its own.
Dialogs& GetDialogs();
// Installs `dialogs` (not owned); nullptr goes back to the real ones.
void SetDialogs(Dialogs* dialogs);

// A plain message box. The position -1, -1 centres it on the screen, which is
// the only placement the program uses; other positions are shown centred too.
void ShowMessage(const std::string& text);
void ShowMessagePos(const std::string& text, int x, int y);
