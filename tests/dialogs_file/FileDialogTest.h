// Shared by the file dialog tests: the program's windows over a fresh start
// directory, the user's ways of browsing the folder and file lists (clicks
// and double clicks on their items), the rows of a list, the focus order, and
// the main window's first steps.
#pragma once

#include <gtest/gtest.h>

#include <QListWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "editor/Skicco.h"
#include "support/ListClicks.h"
#include "support/MouseDriver.h"
#include "support/WindowFixture.h"

class FileDialogTest : public WindowTest {
 protected:
  // Expects every row of a list, and the step from each row's top to the
  // next one's, to be `height` pixels high; the list must show a few rows.
  static void ExpectRowHeight(const QListWidget& list, int height) {
    ASSERT_GE(list.count(), 3);
    for (int row = 0; row < list.count(); ++row) {
      const QRect rect = list.visualItemRect(list.item(row));
      EXPECT_EQ(rect.height(), height) << "row " << row;
      if (row + 1 < list.count()) {
        EXPECT_EQ(list.visualItemRect(list.item(row + 1)).top() - rect.top(), height)
            << "from row " << row;
      }
    }
  }

  // The given controls in the order their window's focus chain runs through
  // them, starting from the window itself (where the first Tab starts).
  static std::vector<QWidget*> FocusOrder(const std::vector<QWidget*>& controls) {
    std::vector<QWidget*> order;
    QWidget* const window = controls.front()->window();
    QWidget* w = window;
    do {
      if (std::find(controls.begin(), controls.end(), w) != controls.end()) order.push_back(w);
      w = w->nextInFocusChain();
    } while (w != window);
    return order;
  }

  // The start directory's own item in a folder list: its last path part.
  std::string StartDirItem() const { return Dir().substr(Dir().rfind('/') + 1); }

  // Shows the main window and lets the first movement over it restore the
  // previous run's (empty) picture.
  void ShowMainWindow() {
    Form1->Show();
    AdvanceMs(1000);
    MouseDriver mouse(Form1);
    mouse.Move({700, 600});
    mouse.Move({701, 600});
  }

  // Draws a line with the main window's mouse; its autosave makes the start
  // directory current.
  static void DrawLine() {
    MouseDriver mouse(Form1);
    mouse.Move({100, 200});
    mouse.Press(Qt::LeftButton, {100, 200});
    mouse.Move({200, 225});
    mouse.Move({300, 250});
    mouse.Release(Qt::LeftButton, {300, 250});
  }
};

// The line that DrawLine draws, as a drawing file holds it.
inline const std::string kDrawnLine = "V 100 200 300 250 clBlack 3\r\n";
