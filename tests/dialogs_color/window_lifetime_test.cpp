// The colour and width dialog listens to the main window's picture: either
// window may be destroyed first, the main window also while its picture's
// listeners are told of a change.
#include <gtest/gtest.h>

#include "dialogs/SzinSzelessegModositasa.h"
#include "editor/Skicco.h"
#include "platform/qt/Application.h"
#include "support/WindowFixture.h"

namespace {

class WindowLifetimeTest : public WindowTest {
 protected:
  // The windows, with the colour dialog open on the main window's only
  // shape, a line of width 5.
  void OpenDialogOnALine() {
    CreateWindows();
    ShapeLists lists;
    lists.vonalak = {{{10, 10}, {100, 10}, 5, 0, 0}};
    Form1->ReplaceShapes(lists);
    Form1->popup_alakzat_tipusa = ShapeKind::Vonal;
    Form1->popup_alakzat_i = 0;
    FormColorWidthSet->ShowForSelection();
    ASSERT_TRUE(FormColorWidthSet->Visible());
    ASSERT_EQ(FormColorWidthSet->EditWidth->Text(), "5");
  }
};

// Destroys the picture it listens to when told of a change.
class PictureDestroyer final : public PictureListener {
 public:
  explicit PictureDestroyer(PictureHost& picture) : subscription_(picture.Subscribe(*this)) {}
  void PictureChanged(const PictureChange&) override {
    ++told;
    delete Form1;
  }
  int told = 0;

 private:
  PictureSubscription subscription_;
};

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

TEST_F(WindowLifetimeTest, TheMainWindowGoingTellsTheOpenColourDialogNothing) {
  OpenDialogOnALine();

  delete Form1;

  // Told nothing, the dialog stays open on its shape, and shows no box.
  EXPECT_TRUE(FormColorWidthSet->Visible());
  EXPECT_EQ(FormColorWidthSet->EditWidth->Text(), "5");
  EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(WindowLifetimeTest, TheMainWindowDestroyedWhileItsListenersAreToldTellsNoMore) {
  OpenDialogOnALine();
  PictureDestroyer destroyer(*Form1);
  // The dialog listens again, now after the destroyer.
  FormColorWidthSet->SetHost(Form1);

  Form1->ClearShapes();

  EXPECT_EQ(destroyer.told, 1);
  EXPECT_EQ(Form1, nullptr);
  // The dialog, told after the main window had gone, would have closed.
  EXPECT_TRUE(FormColorWidthSet->Visible());
  EXPECT_TRUE(dialogs.Messages().empty());
}

}  // namespace
