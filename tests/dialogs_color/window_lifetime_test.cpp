// The colour and width dialog listens to the main window's picture: either
// window may be destroyed first.
#include <gtest/gtest.h>

#include "dialogs/SzinSzelessegModositasa.h"
#include "editor/Skicco.h"
#include "platform/qt/Application.h"
#include "support/WindowFixture.h"

namespace {

class WindowLifetimeTest : public WindowTest {};

TEST_F(WindowLifetimeTest, TheMainWindowAndTheColourDialogGoInEitherOrder) {
  for (const bool mainFirst : {true, false}) {
    SCOPED_TRACE(mainFirst ? "main window first" : "dialog first");
    CreateWindows();

    if (mainFirst) {
      delete Form1;
      EXPECT_EQ(Form1, nullptr);
      delete FormColorWidthSet;
    } else {
      delete FormColorWidthSet;
      // The picture's changes go on without the dialog.
      Form1->ClearShapes();
      delete Form1;
    }
    EXPECT_EQ(FormColorWidthSet, nullptr);
    EXPECT_EQ(Form1, nullptr);
    // The other three windows.
    Application->DestroyForms();
  }
}

}  // namespace
