// The main window: start-up, layout, tool buttons and the width field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <QLineEdit>
#include <climits>
#include <set>

#include "dialogs/FelhAdatok.h"
#include "dialogs/RajzBetoltese.h"
#include "dialogs/RajzMentese.h"
#include "dialogs/SzinSzelessegModositasa.h"
#include "editor/Skicco.h"
#include "platform/qt/Application.h"
#include "platform/qt/StdCtrls.h"
#include "support/ShapeKindPrint.h"
#include "support/WindowFixture.h"

namespace {

using MainWindowTest = WindowTest;

TEST_F(MainWindowTest, FirstStartCreatesTwoEmptyStateFilesAndSaysNothing) {
  CreateWindows();
  EXPECT_TRUE(Exists("torolt_kepernyo.txt"));
  EXPECT_TRUE(Exists("utolso_allapot.txt"));
  EXPECT_EQ(ReadFile("torolt_kepernyo.txt"), "");
  EXPECT_EQ(ReadFile("utolso_allapot.txt"), "");
  EXPECT_FALSE(Exists("FelhAdatok.txt"));
  EXPECT_TRUE(dialogs.Messages().empty());
  EXPECT_EQ(Form1->Exe_Dir, Dir());
  EXPECT_EQ(Form1->aktiv_button, ShapeKind::Vonal);
  EXPECT_TRUE(Form1->Program_Started);
  EXPECT_EQ(Form1->program_start_time, now);
  EXPECT_EQ(Form1->Caption(), "Skicco - Aktív: Vonal rajzolás");
  EXPECT_EQ(Form1->ButtonFelhAdatok->Caption(), "Felhasználói Adatok Megadása");
  EXPECT_EQ(Form1->Canvas()->Pen().Width(), 3);
  EXPECT_EQ(Form1->Canvas()->Pen().Color(), clBlack);
  EXPECT_EQ(Form1->Canvas()->Brush().Style(), bsClear);
}

TEST_F(MainWindowTest, ALaterStartLeavesExistingStateFilesAlone) {
  WriteFile("torolt_kepernyo.txt", kEmptyPicture + "V 1 2 3 4 clRed 3\r\n");
  WriteFile("utolso_allapot.txt", "x");
  CreateWindows();
  EXPECT_EQ(ReadFile("torolt_kepernyo.txt"), kEmptyPicture + "V 1 2 3 4 clRed 3\r\n");
  EXPECT_EQ(ReadFile("utolso_allapot.txt"), "x");
}

TEST_F(MainWindowTest, StoredUserDataAreAnnouncedBeforeTheWindow) {
  WriteFile("FelhAdatok.txt",
            "Kiss Béla\r\nkiss@pelda.hu\r\n1999/06/01\r\nFő utca 1\r\n1234\r\n\r\n"
            "V 1 2 3 4 clRed 3\r\n");
  CreateWindows();
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].kind, ScriptedDialogs::Kind::kMessage);
  EXPECT_EQ(dialogs.Messages()[0].text,
            "Aktuális Felhasználó:\r\n\r\nKiss Béla\r\nkiss@pelda.hu\r\n"
            "1999/06/01\r\nFő utca 1\r\n1234");
  EXPECT_EQ(Form1->ButtonFelhAdatok->Caption(), "Felhasználói Adatok Módosítása");
  EXPECT_EQ(Form1->customer.irsz, 1234);
  // The shape lines of the user data file are not read.
  EXPECT_TRUE(Form1->vonalak.empty());
}

// The fifth line "12ab" does not convert to a number. This gives one error box captioned with the
// application title, and the button keeps its "Megadása" caption. The name read before the failure
// stays in customer, and start-up continues.
TEST_F(MainWindowTest, UnreadableUserDataAreReportedAndTheStartGoesOn) {
  WriteFile("FelhAdatok.txt", "Kiss Béla\r\nk@p.hu\r\n1999/06/01\r\nUtca 1\r\n12ab\r\n");
  CreateWindows();
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].kind, ScriptedDialogs::Kind::kError);
  EXPECT_EQ(dialogs.Messages()[0].caption, Application->Title());
  EXPECT_EQ(dialogs.Messages()[0].text, "Invalid numeric input.");
  EXPECT_EQ(Form1->ButtonFelhAdatok->Caption(), "Felhasználói Adatok Megadása");
  EXPECT_EQ(Form1->customer.nev, "Kiss Béla");
  // The remaining start-up steps ran.
  EXPECT_TRUE(Exists("torolt_kepernyo.txt"));
  EXPECT_TRUE(Exists("utolso_allapot.txt"));
  EXPECT_EQ(Form1->aktiv_button, ShapeKind::Vonal);
  ASSERT_NE(Form1->DeleteItem, nullptr);
  EXPECT_EQ(Form1->SetColorWidthItem->Caption(), "Szín/Szélesség");
  EXPECT_EQ(Form1->DeleteItem->Caption(), "Törlés");
}

// A state file that cannot be created is reported with its full name, and
// the start goes on: the other state file, the tool, the size limits, the
// layout and the context menu are all there afterwards.
TEST_F(MainWindowTest, AStateFileThatCannotBeCreatedIsReportedAndTheStartGoesOn) {
  // Each case lists which state file names are taken by a folder before start-up, so creating
  // those files must fail.
  struct Case {
    std::vector<std::string> folders;  // state file names taken by folders
  };
  const std::vector<Case> cases = {
      {{"torolt_kepernyo.txt"}},
      {{"utolso_allapot.txt"}},
      {{"torolt_kepernyo.txt", "utolso_allapot.txt"}},
  };
  for (const Case& c : cases) {
    // The trace names the case: "both" when two folders are used, otherwise the single folder
    // name.
    SCOPED_TRACE(c.folders.size() == 2 ? "both" : c.folders[0]);
    for (const char* name : {"torolt_kepernyo.txt", "utolso_allapot.txt"}) {
      // Both state files are removed so each iteration starts without them. Removing a name that
      // is not there only returns false and is ignored.
      QDir(QString::fromStdString(Dir())).remove(name);
    }
    // The expected boxes follow the order of the case's folder list, which matches the order
    // start-up creates the files. Each box names the full path, not the bare file name.
    std::vector<ScriptedDialogs::Message> boxes;
    for (const std::string& name : c.folders) {
      ASSERT_TRUE(QDir(QString::fromStdString(Dir())).mkdir(QString::fromStdString(name)));
      boxes.push_back({ScriptedDialogs::Kind::kError, Application->Title(),
                       "Cannot create file \"" + PathOf(name) + "\". Is a directory."});
    }
    // Boxes from the previous iteration are dropped so that only this start's boxes are compared.
    dialogs.ClearMessages();
    CreateWindows();

    EXPECT_EQ(dialogs.Messages(), boxes);
    for (const char* name : {"torolt_kepernyo.txt", "utolso_allapot.txt"}) {
      // A name taken by a folder must still be a folder afterwards. The other name must exist as
      // an empty file.
      const bool folder = std::find(c.folders.begin(), c.folders.end(), name) != c.folders.end();
      EXPECT_EQ(QFileInfo(QString::fromStdString(PathOf(name))).isDir(), folder) << name;
      if (!folder) {
        EXPECT_EQ(ReadFile(name), "") << name;
      }
    }
    EXPECT_EQ(Form1->Caption(), "Skicco - Aktív: Vonal rajzolás");
    EXPECT_EQ(Form1->aktiv_button, ShapeKind::Vonal);
    // The buttons are anchored to the right and bottom edges. At the 700×300 minimum,
    // ButtonColor's left of 547 gives a width of 700 - 547 - 40 = 113. ButtonSave's top of 254
    // gives a height of 300 - 254 - 21 = 25.
    EXPECT_EQ(Form1->ButtonColor->Left(), Form1->Width() - Form1->ButtonColor->Width() - 40);
    EXPECT_EQ(Form1->ButtonSave->Top(), Form1->Height() - Form1->ButtonSave->Height() - 21);
    // Sizes below 700×300 are clamped back to the minimum, so the smaller request leaves 700 and
    // 300.
    Form1->SetWidth(600);
    Form1->SetHeight(200);
    EXPECT_EQ(Form1->Width(), 700);
    EXPECT_EQ(Form1->Height(), 300);
    ASSERT_NE(Form1->SetColorWidthItem, nullptr);
    ASSERT_NE(Form1->DeleteItem, nullptr);
    EXPECT_EQ(Form1->SetColorWidthItem->Caption(), "Szín/Szélesség");
    EXPECT_EQ(Form1->DeleteItem->Caption(), "Törlés");

    // The folders and the forms must be gone before the next iteration's CreateWindows, or the
    // next case would meet them.
    for (const std::string& name : c.folders) {
      ASSERT_TRUE(QDir(QString::fromStdString(Dir())).rmdir(QString::fromStdString(name)));
    }
    Application->DestroyForms();
  }
}

// Exe_Dir equals the fixture's working directory (Dir()), not the folder of the test binary. So
// the state files appear there.
TEST_F(MainWindowTest, StateFilesGoToTheWorkingDirectoryNotTheProgramFolder) {
  CreateWindows();
  EXPECT_NE(Form1->Exe_Dir, QCoreApplication::applicationDirPath().toStdString());
  EXPECT_TRUE(Exists("utolso_allapot.txt"));
}

// These are absolute positions at the minimum size. Only controls tied to the right or bottom edge
// move. For example, the five bottom buttons share top 254 = 300 - 25 - 21.
TEST_F(MainWindowTest, LayoutAtTheMinimumSize) {
  CreateWindows();
  Form1->Show();
  Form1->SetWidth(700);
  Form1->SetHeight(300);
  ASSERT_EQ(Form1->Width(), 700);
  ASSERT_EQ(Form1->Height(), 300);
  EXPECT_EQ(Form1->ButtonColor->Left(), 547);
  EXPECT_EQ(Form1->EditLineWidth->Left(), 436);
  EXPECT_EQ(Form1->LabelLineWidth->Width(), 52);
  EXPECT_EQ(Form1->LabelLineWidth->Left(), 374);
  EXPECT_EQ(Form1->ButtonVisszaRajzol->Left(), 557);
  EXPECT_EQ(Form1->ButtonKepTorles->Left(), 452);
  for (TButton* b : {Form1->ButtonFelhAdatok, Form1->ButtonSave, Form1->ButtonLoad,
                     Form1->ButtonKepTorles, Form1->ButtonVisszaRajzol}) {
    EXPECT_EQ(b->Top(), 254) << b->Caption();
  }
  // Nothing else moves.
  EXPECT_EQ(Form1->ButtonColor->Top(), 48);
  EXPECT_EQ(Form1->LabelLineWidth->Top(), 51);
  EXPECT_EQ(Form1->ButtonSave->Left(), 224);
  EXPECT_EQ(Form1->ButtonRombusz->Left(), 283);

  // The window cannot be made smaller.
  Form1->SetWidth(600);
  Form1->SetHeight(200);
  EXPECT_EQ(Form1->Width(), 700);
  EXPECT_EQ(Form1->Height(), 300);
}

TEST_F(MainWindowTest, ToolButtonsSetTheToolAndTheCaption) {
  CreateWindows();
  struct Case {
    TButton* button;
    ShapeKind kind;
    const char* name;
  };
  // Rombusz is clicked twice to show that a repeated click keeps the tool and caption. The list
  // ends on Vonal, the tool the window starts with.
  const std::vector<Case> cases = {{Form1->ButtonKor, ShapeKind::Kor, "Kör"},
                                   {Form1->ButtonTeglalap, ShapeKind::Teglalap, "Téglalap"},
                                   {Form1->ButtonRombusz, ShapeKind::Rombusz, "Rombusz"},
                                   {Form1->ButtonRombusz, ShapeKind::Rombusz, "Rombusz"},
                                   {Form1->ButtonVonal, ShapeKind::Vonal, "Vonal"}};
  for (const auto& c : cases) {
    c.button->click();
    EXPECT_EQ(Form1->aktiv_button, c.kind);
    EXPECT_EQ(Form1->Caption(), std::string("Skicco - Aktív: ") + c.name + " rajzolás");
  }
}

TEST_F(MainWindowTest, WidthFieldCheck) {
  CreateWindows();
  struct Case {
    const char* typed;
    const char* shown;
    bool red;
  };
  // Text that passes stays as typed on the window colour. This includes leading zeros, a minus
  // sign, a leading space and "$1F". Text that fails is replaced by "3" and turns the field red:
  // letters, a lone minus, a trailing space, empty text and 2147483648 (one above INT_MAX). "0" is
  // the one accepted value that is rewritten, to "1".
  const std::vector<Case> cases = {
      {"abc", "3", true},   {"-", "3", true},     {"7 ", "3", true},
      {"", "3", true},      {"2147483648", "3", true}, {"0", "1", false},
      {"00", "00", false},  {"-0", "-0", false},  {"-5", "-5", false},
      {" 7", " 7", false},  {"$1F", "$1F", false}, {"12", "12", false},
  };
  TEdit* field = Form1->EditLineWidth;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each case starts from "5" on the window colour. This is needed because a red colour stays
    // until the next accepted number, which would hide a case's own result.
    field->SetText("5");  // a known start: a whole number on the window colour
    ASSERT_EQ(field->Color(), clWindow);
    field->SetText(c.typed);
    EXPECT_EQ(field->Text(), c.shown);
    EXPECT_EQ(field->Color(), c.red ? clRed : clWindow);
  }
  // Red stays until the next whole number.
  field->SetText("x");
  EXPECT_EQ(field->Color(), clRed);
  field->SetText("4");
  EXPECT_EQ(field->Color(), clWindow);
  // The check does not touch the pen.
  EXPECT_EQ(Form1->Canvas()->Pen().Width(), 3);
}

// All three dialogs start hidden. Save opens Form3, Load opens Form4, and the user data button
// opens Form2.
TEST_F(MainWindowTest, SaveLoadAndUserDataButtonsShowTheirDialogs) {
  CreateWindows();
  EXPECT_FALSE(Form2->Visible());
  EXPECT_FALSE(Form3->Visible());
  EXPECT_FALSE(Form4->Visible());
  Form1->ButtonSave->click();
  EXPECT_TRUE(Form3->Visible());
  Form1->ButtonLoad->click();
  EXPECT_TRUE(Form4->Visible());
  Form1->ButtonFelhAdatok->click();
  EXPECT_TRUE(Form2->Visible());
}

// No text field of the five windows cuts what is written or typed into it
// (the date picker's own line holds only a date).
TEST_F(MainWindowTest, NoEditFieldHasALengthLimit) {
  CreateWindows();
  const std::set<QLineEdit*> expected = {
      Form1->EditLineWidth, Form2->EditNev,       Form2->EditEmail,
      Form2->EditCim,       Form2->EditIrsz,      Form3->EditFileName,
      FormColorWidthSet->EditWidth};
  std::set<QLineEdit*> found;
  // An explicit initializer_list is used because the five forms have different pointer types, and
  // a braced list of them would not deduce one element type.
  for (QWidget* window : std::initializer_list<QWidget*>{Form1, Form2, Form3, Form4,
                                                         FormColorWidthSet}) {
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
      // Line edits owned by a spin box, such as the date picker's own line, are skipped. They hold
      // only a date and are not in the expected set.
      if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) != nullptr) continue;
      found.insert(edit);
      // The window title in the failure message shows which of the five windows holds the limited
      // field.
      EXPECT_EQ(edit->maxLength(), INT_MAX) << edit->window()->windowTitle().toStdString();
    }
  }
  // Comparing the sets catches a field that is missing from the windows as well as an unexpected
  // extra field.
  EXPECT_EQ(found, expected);
}

}  // namespace
