// The user data dialog: its window, the field checks, the save, and the main
// window's button that fills and shows it.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/FelhAdatok.h"
#include "editor/Skicco.h"
#include "platform/qt/Application.h"
#include "platform/core/Colors.h"
#include "platform/qt/DatePicker.h"
#include "platform/core/Dates.h"
#include "platform/core/FileSystem.h"
#include "platform/qt/StdCtrls.h"
#include "support/WindowFixture.h"

namespace {

using Kind = ScriptedDialogs::Kind;

// The CR LF splits the name error into two lines on its label, as it does for the hint.
const std::string kNevError = "Teljes nevet használjon!\r\nSzámot nem tartalmazhat.";
const std::string kEmailError = "Nem megfelelő e-mail formátum.";
const std::string kCimError = "Számot nem tartalmaz vagy túl rövid.";
const std::string kIrszError = "Csak számjegyeket használhat.";
const std::string kHint = "Görgesse ki a születési dátumát.\r\nMajd nyomja meg a pipát.";
// The save's success message is this heading followed by the five stored lines.
const std::string kSavedHeading = "A következő felhasználói adatokat a program mentette:\r\n\r\n";

// Windows are not created in SetUp: each test calls CreateWindows itself, so a test can write
// FelhAdatok.txt first and have the start read it.
class UserDataTest : public WindowTest {
 protected:
  // Writes the four fields in the prefill's order.
  void Fill(const std::string& nev, const std::string& email, const std::string& cim,
            const std::string& irsz) {
    // Each SetText runs the field's change handler, so after the last one the checks have seen all
    // four texts in place.
    Form2->EditNev->SetText(nev);
    Form2->EditEmail->SetText(email);
    Form2->EditCim->SetText(cim);
    Form2->EditIrsz->SetText(irsz);
  }

  // The four error labels and the two enabled states, in one line.
  static std::string State() {
    // An empty caption counts as passing; any text, whatever it says, marks the field ERR.
    auto mark = [](const TLabel* label) { return label->Caption().empty() ? "ok" : "ERR"; };
    // "save" follows an enabled save button and "required" an enabled required-fields label; every
    // state the tests expect holds exactly one of the two.
    return std::string("nev ") + mark(Form2->LabelNevError) + ", email " +
           mark(Form2->LabelEmailError) + ", cim " + mark(Form2->LabelCimError) + ", irsz " +
           mark(Form2->LabelIrszError) + (Form2->ButtonSaveProfile->Enabled() ? ", save" : "") +
           (Form2->LabelKitoltendo->Enabled() ? ", required" : "");
  }

  // Shows the dialog and gives it the keyboard, for typing.
  void ShowForTyping(TEdit* edit) {
    Form2->Show();
    // An ASSERT inside a helper returns only from the helper, so the calling test goes on after a
    // failed wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
    edit->setFocus();
  }

  // Starts the program again: the user data header is announced, and only it.
  void RestartExpectingAnnouncement(const std::string& header) {
    // Destroying the forms lets CreateWindows run the start-up again; clearing the messages in
    // between keeps earlier boxes out of the comparison.
    Application->DestroyForms();
    dialogs.ClearMessages();
    CreateWindows();
    EXPECT_EQ(dialogs.Messages(),
              (std::vector<ScriptedDialogs::Message>{
                  {Kind::kMessage, Application->Title(), "Aktuális Felhasználó:\r\n\r\n" + header}}));
  }

  void SaveKissBela() {
    // "$1F" passes as a hex number and is stored as 31.
    Fill("Kiss Béla", "kiss@pelda.hu", "Fő utca 1", "$1F");
    Form2->DatePickerSzulDat->SetDate(EncodeDate(2001, 12, 31));
    ASSERT_TRUE(Form2->ButtonSaveProfile->Enabled());
    Form2->ButtonSaveProfile->click();
  }
};

TEST_F(UserDataTest, WindowAsCreated) {
  CreateWindows();
  EXPECT_FALSE(Form2->Visible());
  EXPECT_EQ(Form2->Caption(), "Felhasználó Adatok");
  EXPECT_EQ(Form2->ClientWidth(), 481);
  EXPECT_EQ(Form2->ClientHeight(), 258);

  struct LabelCase {
    TLabel* label;
    int left, top;
    std::string caption;
    TColor color;
  };
  const std::vector<LabelCase> labels = {
      {Form2->LabelNev, 73, 16, "*Név", clBlack},
      {Form2->LabelNevError, 264, 14, "", clMaroon},
      {Form2->LabelEmail, 65, 56, "*Email", clBlack},
      {Form2->LabelEmailError, 264, 56, "", clMaroon},
      {Form2->LabelSzulDat, 11, 96, "*Születési Dátum", clBlack},
      {Form2->LabelSzulDatError, 264, 92, kHint, clGray},
      {Form2->LabelCim, 72, 133, "*Cím", clBlack},
      {Form2->LabelCimError, 264, 136, "", clMaroon},
      {Form2->LabelIrsz, 28, 173, "*Irányítószám", clBlack},
      {Form2->LabelIrszError, 264, 175, "", clMaroon},
  };
  for (const auto& c : labels) {
    EXPECT_EQ(c.label->Left(), c.left) << c.caption;
    EXPECT_EQ(c.label->Top(), c.top) << c.caption;
    EXPECT_EQ(c.label->Caption(), c.caption);
    EXPECT_EQ(c.label->palette().color(QPalette::Active, QPalette::WindowText),
              QColor::fromRgb(static_cast<QRgb>(ColorToRGB(c.color))))
        << c.caption;
  }
  // The hint shows as two lines.
  EXPECT_GT(Form2->LabelSzulDatError->Height(), 2 * Form2->LabelNev->Height() - 4);

  for (TEdit* edit : {Form2->EditNev, Form2->EditEmail, Form2->EditCim, Form2->EditIrsz}) {
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(edit->Left(), 128);
    EXPECT_EQ(edit->Width(), 121);
  }
  EXPECT_EQ(Form2->EditNev->Top(), 16);
  EXPECT_EQ(Form2->EditEmail->Top(), 53);
  EXPECT_EQ(Form2->EditCim->Top(), 133);
  EXPECT_EQ(Form2->EditIrsz->Top(), 173);

  // The picker's start value, 36312, shows as "1999/ 06/ 01/"; later tests rely on it as the
  // untouched date, saved as 1999/06/01.
  EXPECT_EQ(Form2->DatePickerSzulDat->Date(), 36312);
  EXPECT_EQ(Form2->DatePickerSzulDat->text().toStdString(), "1999/ 06/ 01/");
  EXPECT_EQ(Form2->DatePickerSzulDat->geometry(), QRect(128, 96, 121, 25));
  EXPECT_EQ(Form2->DatePickerSzulDat->font().pixelSize(), 16);

  EXPECT_EQ(Form2->ButtonSaveProfile->Caption(), "Adatok Rögzítése");
  EXPECT_FALSE(Form2->ButtonSaveProfile->Enabled());
  EXPECT_EQ(Form2->ButtonSaveProfile->Left(), 137);
  EXPECT_EQ(Form2->LabelKitoltendo->Caption(), "*Mezők Kitöltése Kötelező");
  EXPECT_TRUE(Form2->LabelKitoltendo->Enabled());
  EXPECT_EQ(Form2->LabelKitoltendo->Left(), 264);

  // Tab order: name, e-mail, address, postal code, save, date picker.
  const std::vector<QWidget*> order = {Form2->EditNev,  Form2->EditEmail,
                                       Form2->EditCim,  Form2->EditIrsz,
                                       Form2->ButtonSaveProfile, Form2->DatePickerSzulDat};
  // The walk follows nextInFocusChain from the name field and keeps only the six listed widgets,
  // so other widgets in the chain don't disturb the comparison; it stops on coming back to the
  // name field or after ten kept widgets.
  std::vector<QWidget*> chain;
  QWidget* w = Form2->EditNev;
  do {
    if (std::find(order.begin(), order.end(), w) != order.end()) chain.push_back(w);
    w = w->nextInFocusChain();
  } while (w != Form2->EditNev && chain.size() < 10);
  EXPECT_EQ(chain, order);
  EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(UserDataTest, SizeLimitsLayoutAndCursor) {
  CreateWindows();
  // The size at creation is the limit: the width stays, the height can only
  // grow.
  EXPECT_EQ(Form2->minimumWidth(), 481);
  EXPECT_EQ(Form2->maximumWidth(), 481);
  EXPECT_EQ(Form2->minimumHeight(), 258);
  EXPECT_EQ(Form2->maximumHeight(), QWIDGETSIZE_MAX);
  // Both setters are held by the limits above: 200 comes back as 258, and widths of 300 and 600
  // both as 481.
  Form2->SetHeight(200);
  Form2->SetWidth(300);
  EXPECT_EQ(Form2->ClientHeight(), 258);
  EXPECT_EQ(Form2->ClientWidth(), 481);
  Form2->SetWidth(600);
  EXPECT_EQ(Form2->ClientWidth(), 481);
  // The outer height is the client's 258 plus the standard frame's 39: the
  // button stands below the postal code field.
  EXPECT_EQ(Form2->Height(), 297);
  // For the outer height of 297 the button's top is 212 and the label's 224, twelve lower.
  EXPECT_EQ(Form2->ButtonSaveProfile->Top(), 297 - 25 - 60);
  EXPECT_EQ(Form2->LabelKitoltendo->Top(), 297 - 25 - 60 + 12);
  EXPECT_GT(Form2->ButtonSaveProfile->Top(),
            Form2->EditIrsz->Top() + Form2->EditIrsz->Height());

  // A cross cursor set beforehand is reset to the default when the dialog shows.
  Screen::SetCursor(crCross);
  Form2->Show();
  EXPECT_EQ(Screen::Cursor(), crDefault);
  // Taller: the save button and the required-fields label follow the bottom.
  const int height = Form2->Height() + 100;
  Form2->SetHeight(height);
  ASSERT_EQ(Form2->Height(), height);
  EXPECT_EQ(Form2->ButtonSaveProfile->Top(), height - 25 - 60);
  EXPECT_EQ(Form2->LabelKitoltendo->Top(), height - 25 - 60 + 12);
  // Nothing else moves.
  EXPECT_EQ(Form2->ButtonSaveProfile->Left(), 137);
  EXPECT_EQ(Form2->LabelKitoltendo->Left(), 264);
  EXPECT_EQ(Form2->EditIrsz->Top(), 173);
  EXPECT_EQ(Form2->LabelIrszError->Top(), 175);
}

TEST_F(UserDataTest, EachCheckWithTheOthersPassing) {
  CreateWindows();
  struct Case {
    // Member pointers let one table name a field and its label; each is reached through Form2
    // after the fresh Fill.
    TEdit* TForm2::*edit;
    TLabel* TForm2::*label;
    std::string text;
    std::string message;  // empty: passes
  };
  // Name: it needs an ASCII space and no ASCII digit, so " " passes, a no-break space fails and an
  // Arabic-Indic digit passes. E-mail: an "@" and a "." in any order pass, even ".@". Address: "7
  // " passes while "12" and "Utca12" fail, so a digit alone is not enough.
  const std::vector<Case> cases = {
      {&TForm2::EditNev, &TForm2::LabelNevError, "Kiss Béla", ""},
      {&TForm2::EditNev, &TForm2::LabelNevError, "Béla", kNevError},
      {&TForm2::EditNev, &TForm2::LabelNevError, "Kiss 2 Béla", kNevError},
      {&TForm2::EditNev, &TForm2::LabelNevError, "Béla9", kNevError},
      {&TForm2::EditNev, &TForm2::LabelNevError, " ", ""},
      {&TForm2::EditNev, &TForm2::LabelNevError, "Kiss\u00A0Béla", kNevError},  // no-break space
      {&TForm2::EditNev, &TForm2::LabelNevError, "Kiss Béla \u0663", ""},  // no ASCII digit
      {&TForm2::EditNev, &TForm2::LabelNevError, "", kNevError},
      {&TForm2::EditEmail, &TForm2::LabelEmailError, "kiss@pelda.hu", ""},
      {&TForm2::EditEmail, &TForm2::LabelEmailError, "kiss@pelda", kEmailError},
      {&TForm2::EditEmail, &TForm2::LabelEmailError, "kiss.bela@hu", ""},
      {&TForm2::EditEmail, &TForm2::LabelEmailError, ".@", ""},
      {&TForm2::EditEmail, &TForm2::LabelEmailError, "kiss.pelda.hu", kEmailError},
      {&TForm2::EditEmail, &TForm2::LabelEmailError, "", kEmailError},
      {&TForm2::EditCim, &TForm2::LabelCimError, "Fő utca 12", ""},
      {&TForm2::EditCim, &TForm2::LabelCimError, "Fő utca", kCimError},
      {&TForm2::EditCim, &TForm2::LabelCimError, "12", kCimError},
      {&TForm2::EditCim, &TForm2::LabelCimError, "Utca12", kCimError},
      {&TForm2::EditCim, &TForm2::LabelCimError, "7 ", ""},
      {&TForm2::EditCim, &TForm2::LabelCimError, "", kCimError},
  };
  for (const auto& c : cases) {
    // Four passing values first mean only the field under test can fail; the ASSERT stops the test
    // if that baseline breaks.
    Fill("Kiss Béla", "kiss@pelda.hu", "Fő utca 1", "1234");
    ASSERT_EQ(State(), "nev ok, email ok, cim ok, irsz ok, save");
    (Form2->*c.edit)->SetText(c.text);
    const bool passes = c.message.empty();
    EXPECT_EQ((Form2->*c.label)->Caption(), c.message) << c.text;
    EXPECT_EQ(Form2->ButtonSaveProfile->Enabled(), passes) << c.text;
    EXPECT_EQ(Form2->LabelKitoltendo->Enabled(), !passes) << c.text;
    EXPECT_EQ((Form2->*c.edit)->Text(), c.text);
    // The other labels say nothing.
    int errors = 0;
    for (TLabel* label : {Form2->LabelNevError, Form2->LabelEmailError, Form2->LabelCimError,
                          Form2->LabelIrszError}) {
      errors += label->Caption().empty() ? 0 : 1;
    }
    // Exactly one label speaks on a failure and none on a pass, so a check never marks another
    // field.
    EXPECT_EQ(errors, passes ? 0 : 1) << c.text;
  }
  EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(UserDataTest, PostalCodeWrittenWhole) {
  CreateWindows();
  struct Case {
    std::string text;
    bool passes;
  };
  // Leading blanks and a sign are allowed, "$1F" and "0x1f" read as hex, and the range runs from
  // -2147483648 to 2147483647, so 2147483648 and "$100000000" fail; trailing or inner blanks,
  // letters, a lone "$" or "-" and full-width digits fail too.
  const std::vector<Case> cases = {
      {"1234", true},         {"-12", true},         {"  12", true},
      {"+7", true},           {"2147483647", true},  {"-2147483648", true},
      {"$1F", true},          {"0x1f", true},        {"12 ", false},
      {"12a", false},         {"", false},           {"2147483648", false},
      {"$", false},           {"-", false},          {"1 2", false},
      {"$100000000", false},  {"１２", false},
  };
  for (const auto& c : cases) {
    Fill("Kiss Béla", "kiss@pelda.hu", "Fő utca 1", "99");
    ASSERT_TRUE(Form2->ButtonSaveProfile->Enabled());
    Form2->EditIrsz->SetText(c.text);
    if (c.passes) {
      EXPECT_EQ(Form2->EditIrsz->Text(), c.text);
      EXPECT_EQ(State(), "nev ok, email ok, cim ok, irsz ok, save") << c.text;
    } else {
      // Emptied inside the check.
      EXPECT_EQ(Form2->EditIrsz->Text(), "") << c.text;
      EXPECT_EQ(Form2->LabelIrszError->Caption(), kIrszError) << c.text;
      EXPECT_EQ(State(), "nev ok, email ok, cim ok, irsz ERR, required") << c.text;
    }
  }
}

TEST_F(UserDataTest, TypingAnUnacceptableCharacterEmptiesThePostalCodeAtOnce) {
  CreateWindows();
  Fill("Kiss Béla", "kiss@pelda.hu", "Fő utca 1", "");
  ShowForTyping(Form2->EditIrsz);
  // Every run of the change handler, with the text it saw.
  std::vector<std::string> runs;
  // The original handler is kept and called by the wrapper, so the real check still runs;
  // recording first captures the text it saw.
  const auto check = Form2->EditIrsz->OnChange;
  Form2->EditIrsz->OnChange = [&runs, check] {
    runs.push_back(Form2->EditIrsz->Text());
    check();
  };
  struct Case {
    const char* typed;
    std::vector<std::string> runs;
    std::string text;
  };
  // The emptying is a change of its own: the check runs again, nested, on "".
  const std::vector<Case> cases = {
      {"12a", {"1", "12", "12a", ""}, ""},
      {"-", {"-", ""}, ""},
      {"$", {"$", ""}, ""},
      {"12 ", {"1", "12", "12 ", ""}, ""},
      {" 5", {" ", "", "5"}, "5"},
      {"-5", {"-", "", "5"}, "5"},
  };
  // A leading blank or sign fails on its own and is emptied at once, so " 5" and "-5" end as "5",
  // with runs " ", "" and "5".
  for (const auto& c : cases) {
    // The field is emptied before the list is cleared, so the run this reset causes is not
    // recorded.
    Form2->EditIrsz->SetText("");
    runs.clear();
    QTest::keyClicks(Form2->EditIrsz, c.typed);
    EXPECT_EQ(runs, c.runs) << c.typed;
    EXPECT_EQ(Form2->EditIrsz->Text(), c.text) << c.typed;
    EXPECT_EQ(Form2->ButtonSaveProfile->Enabled(), !c.text.empty()) << c.typed;
    EXPECT_EQ(Form2->LabelIrszError->Caption(), c.text.empty() ? kIrszError : "") << c.typed;
  }
  // The field takes typing again afterwards.
  QTest::keyClicks(Form2->EditIrsz, "12");
  // The "5" left by the last case stays, and the typing appends to it.
  EXPECT_EQ(Form2->EditIrsz->Text(), "512");
}

TEST_F(UserDataTest, AllFieldsEmptyShowEveryMessageAndSaveNothing) {
  CreateWindows();
  // Setting a text and then emptying it makes a real change, which runs every check: all four
  // labels fill although only the name was touched.
  Form2->EditNev->SetText("x");
  Form2->EditNev->SetText("");
  EXPECT_EQ(Form2->LabelNevError->Caption(), kNevError);
  EXPECT_EQ(Form2->LabelEmailError->Caption(), kEmailError);
  EXPECT_EQ(Form2->LabelCimError->Caption(), kCimError);
  EXPECT_EQ(Form2->LabelIrszError->Caption(), kIrszError);
  EXPECT_FALSE(Form2->ButtonSaveProfile->Enabled());
  EXPECT_TRUE(Form2->LabelKitoltendo->Enabled());
  // The save runs the checks first.
  Form2->Show();
  // The handler is called directly because the save button is disabled here, and clicking a
  // disabled Qt button does nothing.
  Form2->ButtonSaveProfileClick();
  // No file, no stored name, the dialog still shown and no message together show the save stopped
  // at the failing checks.
  EXPECT_FALSE(Exists("FelhAdatok.txt"));
  EXPECT_EQ(Form1->customer.nev, "");
  EXPECT_TRUE(Form2->Visible());
  EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(UserDataTest, DateChangeOnlyEmptiesTheHint) {
  CreateWindows();
  Fill("Kiss Béla", "kiss@pelda", "Fő utca 1", "1234");
  const std::string before = State();
  ASSERT_EQ(before, "nev ok, email ERR, cim ok, irsz ok, required");
  // Setting the date the picker already holds leaves the hint; only a different date empties it.
  Form2->DatePickerSzulDat->SetDate(36312);
  EXPECT_EQ(Form2->LabelSzulDatError->Caption(), kHint);
  Form2->DatePickerSzulDat->SetDate(EncodeDate(1980, 2, 29));
  EXPECT_EQ(Form2->LabelSzulDatError->Caption(), "");
  EXPECT_EQ(State(), before);
  // Nothing writes the hint again.
  Form2->DatePickerSzulDat->SetDate(36312);
  Form2->Close();
  Form2->Show();
  EXPECT_EQ(Form2->LabelSzulDatError->Caption(), "");
}

TEST_F(UserDataTest, SaveStoresTheDataInTheStartDirectory) {
  CreateWindows();
  // The line appears in the file as "V 1 2 3 4 clRed 3": the 3 stored after the two points follows
  // the color name, and the trailing 0 is not written.
  Form1->vonalak.push_back({{1, 2}, {3, 4}, 3, clRed, 0});
  Form2->Show();
  Fill("Kiss Béla", "kiss@pelda.hu", "Fő utca 1", "1234");
  Form2->DatePickerSzulDat->SetDate(EncodeDate(1980, 2, 29));
  // A file dialog has made another folder current.
  ASSERT_TRUE(QDir(QString::fromStdString(Dir())).mkdir("masik"));
  SetCurrentDir(PathOf("masik"));

  Form2->ButtonSaveProfile->click();

  EXPECT_EQ(Form1->customer.nev, "Kiss Béla");
  EXPECT_EQ(Form1->customer.email, "kiss@pelda.hu");
  EXPECT_EQ(Form1->customer.szuldat, "1980/02/29");
  EXPECT_EQ(Form1->customer.cim, "Fő utca 1");
  EXPECT_EQ(Form1->customer.irsz, 1234);
  const std::string header = "Kiss Béla\r\nkiss@pelda.hu\r\n1980/02/29\r\nFő utca 1\r\n1234";
  EXPECT_EQ(ReadFile("FelhAdatok.txt"), header + "\r\n\r\nV 1 2 3 4 clRed 3\r\n");
  // The file goes to the start directory even with "masik" current, and the save leaves the start
  // directory current.
  EXPECT_FALSE(Exists("masik/FelhAdatok.txt"));
  EXPECT_EQ(GetCurrentDir(), Dir());
  EXPECT_EQ(dialogs.Messages(),
            (std::vector<ScriptedDialogs::Message>{
                {Kind::kMessage, Application->Title(), kSavedHeading + header}}));
  // A successful save changes the main window's button caption.
  EXPECT_EQ(Form1->ButtonFelhAdatok->Caption(), "Felhasználói Adatok Módosítása");
  EXPECT_FALSE(Form2->Visible());
  // Hiding keeps every field.
  EXPECT_EQ(Form2->EditNev->Text(), "Kiss Béla");
  EXPECT_EQ(Form2->EditIrsz->Text(), "1234");
}

TEST_F(UserDataTest, UntouchedDateAndBlanksAreStoredAsShown) {
  CreateWindows();
  Form2->Show();
  // Blanks around the texts are kept as typed, "  0042" is stored as the number 42, and with no
  // date picked the picker's start date, 1999/06/01, is written.
  Fill("  Kiss Béla ", "kiss@pelda.hu ", " Fő utca 1", "  0042");
  Form2->ButtonSaveProfile->click();
  EXPECT_EQ(ReadFile("FelhAdatok.txt"),
            "  Kiss Béla \r\nkiss@pelda.hu \r\n1999/06/01\r\n Fő utca 1\r\n42\r\n\r\n");
  EXPECT_EQ(Form1->customer.irsz, 42);
}

// Stored texts longer than an edit field's usual limit of 32,767 characters
// come into the fields whole and go back to the file whole.
TEST_F(UserDataTest, LongStoredTextsArePrefilledAndSavedWhole) {
  std::string nev = "Kiss ";
  // 40,000 two-byte characters make 80,000 bytes after "Kiss ".
  for (int i = 0; i < 40'000; ++i) nev += "é";  // two bytes each
  std::string cim = "Fő utca 1 ";
  cim.append(40'000, 'x');
  const std::string header = nev + "\r\nkiss@pelda.hu\r\n2001/12/31\r\n" + cim + "\r\n31";
  // The file is written before CreateWindows so the start reads it; clearing the messages then
  // drops the start-up announcement.
  WriteFile("FelhAdatok.txt", header + "\r\n\r\n");
  CreateWindows();
  dialogs.ClearMessages();

  Form1->ButtonFelhAdatok->click();
  ASSERT_TRUE(Form2->Visible());
  // EXPECT_TRUE with == keeps gtest from printing the whole strings on failure; only their sizes
  // are shown.
  EXPECT_TRUE(Form2->EditNev->Text() == nev) << Form2->EditNev->Text().size() << " bytes";
  EXPECT_TRUE(Form2->EditCim->Text() == cim) << Form2->EditCim->Text().size() << " bytes";
  ASSERT_EQ(State(), "nev ok, email ok, cim ok, irsz ok, save");

  // Emptying the file first means the read-back can only match if the save wrote everything again.
  WriteFile("FelhAdatok.txt", "");
  Form2->ButtonSaveProfile->click();
  const std::string written = ReadFile("FelhAdatok.txt");
  EXPECT_TRUE(written == header + "\r\n\r\n") << written.size() << " bytes written";
  EXPECT_TRUE(Form1->customer.nev == nev) << Form1->customer.nev.size() << " bytes";
  EXPECT_TRUE(Form1->customer.cim == cim) << Form1->customer.cim.size() << " bytes";
  EXPECT_EQ(dialogs.Messages().size(), 1u);
}

// Line breaks and a Ctrl-Z pasted into the fields never reach the file: the
// name "Kiss" CR LF "János" comes in as "Kiss János" and passes its check, and
// the file keeps its five lines, which the next start reads back.
TEST_F(UserDataTest, PastedLineBreaksAndCtrlZNeverReachTheFile) {
  CreateWindows();
  Form1->vonalak.push_back({{1, 2}, {3, 4}, 3, clRed, 0});
  struct Paste {
    TEdit* edit;
    QString text;
  };
  // Each line break comes in as one blank, so CR LF in the name gives "Kiss János", and the Ctrl-Z
  // after the e-mail is dropped.
  const std::vector<Paste> pastes = {
      {Form2->EditNev, QString::fromUtf8("Kiss\r\nJános")},
      {Form2->EditEmail, QString::fromUtf8("kiss@pelda.hu\x1A")},
      {Form2->EditCim, QString::fromUtf8("Fő utca 1\n2. emelet")},
      {Form2->EditIrsz, QString::fromUtf8("1234\r\n")},
  };
  for (const auto& paste : pastes) {
    // The dialog is shown and the field focused before each paste, so the Ctrl-V lands in that
    // field.
    ShowForTyping(paste.edit);
    QGuiApplication::clipboard()->setText(paste.text);
    QTest::keyClick(paste.edit, Qt::Key_V, Qt::ControlModifier);
  }
  // Clearing the clipboard keeps the pasted text from reaching later tests.
  QGuiApplication::clipboard()->clear();
  // The postal code's trailing blank fails its check and empties the field.
  EXPECT_EQ(Form2->EditIrsz->Text(), "");
  QTest::keyClicks(Form2->EditIrsz, "1234");
  EXPECT_EQ(Form2->EditNev->Text(), "Kiss János");
  EXPECT_EQ(Form2->EditEmail->Text(), "kiss@pelda.hu");
  EXPECT_EQ(Form2->EditCim->Text(), "Fő utca 1 2. emelet");
  ASSERT_EQ(State(), "nev ok, email ok, cim ok, irsz ok, save");

  // A real mouse click this time, through the enabled button.
  QTest::mouseClick(Form2->ButtonSaveProfile, Qt::LeftButton);
  const std::string header =
      "Kiss János\r\nkiss@pelda.hu\r\n1999/06/01\r\nFő utca 1 2. emelet\r\n1234";
  EXPECT_EQ(ReadFile("FelhAdatok.txt"), header + "\r\n\r\nV 1 2 3 4 clRed 3\r\n");
  EXPECT_EQ(Form1->customer.irsz, 1234);

  // The restart reads the file back: all five lines come back, with the name as one line.
  RestartExpectingAnnouncement(header);
  EXPECT_EQ(Form1->customer.nev, "Kiss János");
  EXPECT_EQ(Form1->customer.irsz, 1234);
}

TEST_F(UserDataTest, AFailedWriteLeavesTheDialogOpenWithoutMessage) {
  CreateWindows();
  // A folder where the file should go: the file cannot be written.
  ASSERT_TRUE(QDir(QString::fromStdString(Dir())).mkdir("FelhAdatok.txt"));
  Form2->Show();
  Fill("Kiss Béla", "kiss@pelda.hu", "Fő utca 1", "1234");
  Form2->ButtonSaveProfile->click();
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].kind, Kind::kError);
  EXPECT_EQ(dialogs.Messages()[0].caption, Application->Title());
  EXPECT_FALSE(dialogs.Messages()[0].text.empty());
  // The stored data and felh_adatok are set before the write fails, while the button caption stays
  // as it was: it changes only after a successful write.
  EXPECT_EQ(Form1->customer.nev, "Kiss Béla");
  EXPECT_EQ(Form1->felh_adatok, "Kiss Béla\r\nkiss@pelda.hu\r\n1999/06/01\r\nFő utca 1\r\n1234");
  EXPECT_EQ(Form1->ButtonFelhAdatok->Caption(), "Felhasználói Adatok Megadása");
  EXPECT_TRUE(Form2->Visible());
}

TEST_F(UserDataTest, PrefillWritesTheFieldsInOrderEachWithItsChecks) {
  CreateWindows();
  Form1->customer = {"Kiss Béla", "kiss@pelda.hu", "1980/02/29", "Fő utca 1", 1234};
  std::vector<std::string> log;
  // The old handler is copied into the new one before being replaced; capturing it by reference
  // would make the new handler call itself.
  auto record = [&log](const char* who, std::function<void()>& handler) {
    handler = [&log, who, inner = handler] {
      inner();
      log.push_back(std::string(who) + ": " + State());
    };
  };
  record("nev", Form2->EditNev->OnChange);
  record("email", Form2->EditEmail->OnChange);
  record("cim", Form2->EditCim->OnChange);
  record("irsz", Form2->EditIrsz->OnChange);
  Form2->DatePickerSzulDat->OnChange = [&log, inner = Form2->DatePickerSzulDat->OnChange] {
    inner();
    log.push_back("date: hint " + Form2->LabelSzulDatError->Caption());
  };

  // The prefill writes name, e-mail, date, address and postal code in that order; the stored date
  // differs from 36312, so its change empties the hint.
  Form1->ButtonFelhAdatok->click();

  // Each check sees the later fields still empty.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "nev: nev ok, email ERR, cim ERR, irsz ERR, required",
                     "email: nev ok, email ok, cim ERR, irsz ERR, required",
                     "date: hint ",
                     "cim: nev ok, email ok, cim ok, irsz ERR, required",
                     "irsz: nev ok, email ok, cim ok, irsz ok, save",
                 }));
  EXPECT_TRUE(Form2->Visible());
  EXPECT_EQ(Form2->EditIrsz->Text(), "1234");
  EXPECT_EQ(Form2->DatePickerSzulDat->Date(), EncodeDate(1980, 2, 29));
  EXPECT_TRUE(dialogs.Messages().empty());

  // Opened again with nothing changed: nothing is written, nothing runs.
  Form2->Close();
  log.clear();
  Form1->ButtonFelhAdatok->click();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(Form2->Visible());
}

TEST_F(UserDataTest, PrefillChangesTheDateOnlyWhenItDiffers) {
  struct Case {
    std::string stored;
    TDateTime date;
    bool hintKept;
  };
  // The first three texts all convert to 36312, the picker's start value, so the date is not
  // changed and the hint stays; the 1980 dates differ and empty it.
  const std::vector<Case> cases = {
      {"1999/06/01", 36312, true},
      {"1999.06.01", 36312, true},
      {" 1999.6.1.", 36312, true},
      {"1980/02/29", EncodeDate(1980, 2, 29), false},
      {"80.02.29", EncodeDate(1980, 2, 29), false},
  };
  for (const auto& c : cases) {
    CreateWindows();
    Form1->customer = {"Kiss Béla", "kiss@pelda.hu", c.stored, "Fő utca 1", 1234};
    Form1->ButtonFelhAdatok->click();
    EXPECT_TRUE(Form2->Visible()) << c.stored;
    EXPECT_EQ(Form2->DatePickerSzulDat->Date(), c.date) << c.stored;
    EXPECT_EQ(Form2->LabelSzulDatError->Caption(), c.hintKept ? kHint : "") << c.stored;
    // Each case builds fresh windows and destroys them, so every prefill starts from the untouched
    // picker.
    Application->DestroyForms();
  }
  EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(UserDataTest, PrefillWithoutANameOnlyShows) {
  CreateWindows();
  // With an empty name the prefill writes nothing, so the date text, which would not convert,
  // raises no error, and the e-mail and postal code stay empty.
  Form1->customer = {"", "kiss@pelda.hu", "no date", "Fő utca 1", 1234};
  Form1->ButtonFelhAdatok->click();
  EXPECT_TRUE(Form2->Visible());
  EXPECT_EQ(Form2->EditEmail->Text(), "");
  EXPECT_EQ(Form2->EditIrsz->Text(), "");
  EXPECT_EQ(Form2->LabelEmailError->Caption(), "");
  EXPECT_EQ(Form2->LabelSzulDatError->Caption(), kHint);
  EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(UserDataTest, ADateThatDoesNotConvertStopsThePrefill) {
  CreateWindows();
  Form1->customer = {"Kiss Béla", "kiss@pelda.hu", "29.02.1980", "Fő utca 1", 1234};
  // The error quotes the stored date with its dots turned into slashes.
  const ScriptedDialogs::Message error{Kind::kError, Application->Title(),
                                       "'29/02/1980' is not a valid date."};

  Form1->ButtonFelhAdatok->click();
  EXPECT_EQ(dialogs.Messages(), std::vector<ScriptedDialogs::Message>{error});
  EXPECT_FALSE(Form2->Visible());
  // Name and e-mail were written and checked; the rest kept what it held.
  EXPECT_EQ(Form2->EditNev->Text(), "Kiss Béla");
  EXPECT_EQ(Form2->EditEmail->Text(), "kiss@pelda.hu");
  EXPECT_EQ(Form2->EditCim->Text(), "");
  EXPECT_EQ(Form2->EditIrsz->Text(), "");
  // The failed date stopped the prefill before the address and postal code were written.
  EXPECT_EQ(Form2->DatePickerSzulDat->Date(), 36312);
  EXPECT_EQ(Form2->LabelSzulDatError->Caption(), kHint);
  EXPECT_EQ(State(), "nev ok, email ok, cim ERR, irsz ERR, required");

  // An open dialog stays open, and the same happens at every click.
  Form2->Show();
  Form2->EditCim->SetText("Régi utca 5");
  Form1->ButtonFelhAdatok->click();
  // Every click runs the prefill again and stops at the same error before the address is written,
  // so "Régi utca 5" survives.
  EXPECT_EQ(dialogs.Messages(), (std::vector<ScriptedDialogs::Message>{error, error}));
  EXPECT_TRUE(Form2->Visible());
  EXPECT_EQ(Form2->EditCim->Text(), "Régi utca 5");
}

TEST_F(UserDataTest, SavedDataComeBackAtTheNextOpeningAndAfterARestart) {
  CreateWindows();
  Form2->Show();
  SaveKissBela();
  ASSERT_EQ(Form1->customer.irsz, 31);
  const std::string header = "Kiss Béla\r\nkiss@pelda.hu\r\n2001/12/31\r\nFő utca 1\r\n31";
  ASSERT_EQ(ReadFile("FelhAdatok.txt"), header + "\r\n\r\n");

  // Another day picked, then closed without saving: the next opening brings
  // the stored day back, and the hex postal code as its decimal value.
  Form2->Show();
  Form2->DatePickerSzulDat->SetDate(EncodeDate(1970, 1, 1));
  Form2->Close();
  Form1->ButtonFelhAdatok->click();
  // The stored date replaces the one picked without saving, and "$1F" shows as its decimal value,
  // "31".
  EXPECT_EQ(Form2->DatePickerSzulDat->Date(), EncodeDate(2001, 12, 31));
  EXPECT_EQ(Form2->EditIrsz->Text(), "31");

  // The next start announces the data, and the first opening fills the dialog.
  RestartExpectingAnnouncement(header);
  EXPECT_EQ(Form1->ButtonFelhAdatok->Caption(), "Felhasználói Adatok Módosítása");
  Form1->ButtonFelhAdatok->click();
  EXPECT_TRUE(Form2->Visible());
  EXPECT_EQ(Form2->EditNev->Text(), "Kiss Béla");
  EXPECT_EQ(Form2->EditEmail->Text(), "kiss@pelda.hu");
  EXPECT_EQ(Form2->EditCim->Text(), "Fő utca 1");
  EXPECT_EQ(Form2->EditIrsz->Text(), "31");
  EXPECT_EQ(Form2->DatePickerSzulDat->Date(), EncodeDate(2001, 12, 31));
  // The stored date differs from the picker's start value, so filling it emptied the hint.
  EXPECT_EQ(Form2->LabelSzulDatError->Caption(), "");
  EXPECT_EQ(State(), "nev ok, email ok, cim ok, irsz ok, save");
  // The one message is the start-up announcement; opening the filled dialog adds none.
  EXPECT_EQ(dialogs.Messages().size(), 1u);
}

}  // namespace
