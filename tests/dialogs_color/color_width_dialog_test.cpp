// The colour and width dialog: showing it for a shape, the live colour, the
// width field with its check, "Ok" and "Mégse", the dialog staying on its
// shape or following the shape chosen for it, and closing when its shape is
// gone.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

#include "dialogs/SzinSzelessegModositasa.h"
#include "editor/Skicco.h"
#include "model/DrawingFile.h"
#include "platform/qt/Application.h"
#include "platform/core/FileSystem.h"
#include "platform/core/SafeWriteTesting.h"
#include "support/MouseDriver.h"
#include "support/ShapeKindPrint.h"
#include "support/WindowFixture.h"

namespace {

using Kind = ScriptedDialogs::Kind;
using Message = ScriptedDialogs::Message;

// The picture of the previous run, restored at the first mouse movement.
// Where each shape is hit is noted beside it.
const std::string kShapeLines =
    "V 100 200 300 200 clRed 5\r\n"    // line 0, (200, 200)
    "V 100 500 300 500 clTeal 8\r\n"   // line 1, (200, 500)
    "V 100 400 300 400 clBlue 0\r\n"   // line 2, (200, 400)
    "T 400 150 600 250 clGreen -4\r\n" // rectangle 0, (500, 150)
    "K 800 300 50 clBlack 5\r\n"       // circle 0, (850, 300)
    "R 500 450 60 clNavy 7\r\n";       // rhombus 0, (560, 450)

const QPoint kLine0{200, 200};
const QPoint kLine1{200, 500};
const QPoint kLine2{200, 400};
const QPoint kRectangle{500, 150};
const QPoint kCircle{850, 300};
const QPoint kRhombus{560, 450};
// Empty surface: a spot painted there shows whether the picture was cleared.
const QPoint kMarker{1050, 600};
const QPoint kEmpty{1000, 620};

const std::string kAutosave = "utolso_allapot.txt";

constexpr TColor kGreen = 0x008000;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kTeal = 0x808000;
constexpr TColor kNavy = 0x800000;
constexpr TColor kYellow = 0x00FFFF;
constexpr TColor kMarkerColor = 0xFF00FF;

// Counts the completed writes of one file in a folder: a safe write renames
// a finished temporary file over it, a plain write closes it.
class FileWrites {
 public:
  FileWrites(const std::string& dir, std::string name) : name_(std::move(name)) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(fd_, 0);
    EXPECT_GE(inotify_add_watch(fd_, dir.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO), 0);
  }
  ~FileWrites() { close(fd_); }
  FileWrites(const FileWrites&) = delete;
  FileWrites& operator=(const FileWrites&) = delete;

  int Count() {
    alignas(inotify_event) char buffer[8192];
    for (;;) {
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && name_ == event->name) ++count_;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return count_;
  }

 private:
  std::string name_;
  int fd_ = -1;
  int count_ = 0;
};

class ColorWidthDialogTest : public WindowTest {
 protected:
  // One run of the width field's change handler, as seen when it has ended.
  struct Run {
    std::string text;  // the text whose change started it
    int saves;         // autosave writes so far
    bool cleared;      // the picture was cleared since the previous run
    bool onScreen;     // the dialog's window was on the screen
    friend bool operator==(const Run&, const Run&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Run& r) {
      return out << "{\"" << r.text << "\", saves " << r.saves << ", cleared "
                 << r.cleared << ", on screen " << r.onScreen << "}";
    }
  };

  void SetUp() override {
    WindowTest::SetUp();
    WriteFile(kAutosave, kEmptyPicture + kShapeLines);
    CreateWindows();
    Form1->Show();
    AdvanceMs(1000);
    {
      // A movement to where the pointer already is would not be delivered.
      MouseDriver mouse(Form1);
      mouse.Move(kEmpty + QPoint(1, 1));
      mouse.Move(kEmpty);
    }
    ASSERT_EQ(Picture(), kShapeLines);
    ASSERT_EQ(ReadFile(kAutosave), kEmptyPicture + kShapeLines);
    writes_.emplace(Dir(), kAutosave);
    // Each run of the change handler is noted after it has ended: this
    // connection comes after the field's own.
    QObject::connect(FormColorWidthSet->EditWidth, &QLineEdit::textChanged,
                     FormColorWidthSet, [this](const QString& text) {
                       QWindow* window = FormColorWidthSet->windowHandle();
                       runs_.push_back(Run{text.toStdString(), Saves(), !MarkerShown(),
                                           window != nullptr && window->isVisible()});
                       PutMarker();
                     });
    ResetObservations();
  }

  void TearDown() override {
    safe_write_testing::SetWriteFailHook(nullptr);
    WindowTest::TearDown();
    writes_.reset();
  }

  // The shape lines of the main window's lists.
  std::string Picture() const {
    std::string lines;
    AppendShapeLines(Form1->shapes, lines);
    return lines;
  }

  int Saves() { return writes_->Count() - savesBefore_; }
  void ResetObservations() {
    savesBefore_ = writes_->Count();
    runs_.clear();
    dialogs.ClearMessages();
    PutMarker();
  }

  // A spot on empty surface that every clearing removes.
  void PutMarker() {
    TCanvas& canvas = *Form1->Canvas();
    const TPen pen = canvas.Pen();
    const TPoint at = canvas.PenPos();
    canvas.Pen().SetColor(kMarkerColor);
    canvas.Pen().SetWidth(3);
    canvas.MoveTo(kMarker.x() - 3, kMarker.y());
    canvas.LineTo(kMarker.x() + 3, kMarker.y());
    canvas.Pen() = pen;
    canvas.MoveTo(at.x, at.y);
  }
  bool MarkerShown() {
    return Form1->Canvas()->Image().pixelColor(kMarker) != QColor(Qt::white);
  }
  QColor Pixel(QPoint p) { return Form1->Canvas()->Image().pixelColor(p); }

  // A right press on a shape and the menu's item: 0 "Szín/Szélesség",
  // 1 "Törlés".
  void RightClick(QPoint at, int menuChoice) {
    dialogs.QueueMenuChoice(menuChoice);
    MouseDriver mouse(Form1);
    mouse.Move(at);
    mouse.Press(Qt::RightButton, at);
    mouse.Release(Qt::RightButton, at);
  }
  void OpenOn(QPoint shape) { RightClick(shape, 0); }

  std::vector<Run> runs_;
  std::optional<FileWrites> writes_;
  int savesBefore_ = 0;
};

TEST_F(ColorWidthDialogTest, WindowDescription) {
  TFormColorWidthSet* f = FormColorWidthSet;
  EXPECT_FALSE(f->Visible());
  EXPECT_EQ(f->Caption(), "Szín/Szélesség Módosítása");
  EXPECT_EQ(f->ClientWidth(), 293);
  EXPECT_EQ(f->ClientHeight(), 148);
  EXPECT_EQ(f->Color(), clBtnFace);

  struct Place {
    QWidget* control;
    int left, top, width, height;
  };
  for (const Place& p : std::vector<Place>{{f->ButtonColor1, 16, 8, 121, 25},
                                          {f->EditWidth, 16, 39, 121, 23}}) {
    EXPECT_EQ(p.control->geometry(), QRect(p.left, p.top, p.width, p.height))
        << p.control->metaObject()->className();
  }
  EXPECT_EQ(f->ButtonColor1->Caption(), "Színválasztás");
  EXPECT_EQ(f->LabelWidth->Caption(), "Szélesség Beállítása");
  // The label shows its whole text.
  EXPECT_EQ(f->LabelWidth->geometry().topLeft(), QPoint(143, 42));
  EXPECT_GE(f->LabelWidth->Width(), f->LabelWidth->sizeHint().width());
  EXPECT_EQ(f->ButtonChange->Caption(), "Ok");
  EXPECT_EQ(f->ButtonBack->Caption(), "Mégse");
  EXPECT_EQ(f->EditWidth->Text(), "");
  EXPECT_EQ(f->ButtonColor1->SymbolColor(), clBlack);
  EXPECT_EQ(f->orig_width, 0);
  EXPECT_EQ(f->orig_color, 0);

  // "Ok" keeps its left; both buttons sit 85 above the bottom edge and
  // "Mégse" 135 left of the right edge (outer size).
  EXPECT_EQ(f->ButtonChange->Left(), 16);
  EXPECT_EQ(f->ButtonChange->Top(), f->Height() - 85);
  EXPECT_EQ(f->ButtonBack->Top(), f->Height() - 85);
  EXPECT_EQ(f->ButtonBack->Left(), f->Width() - 135);
  for (TButton* b : {f->ButtonChange, f->ButtonBack}) {
    EXPECT_EQ(b->Width(), 75);
    EXPECT_EQ(b->Height(), 25);
    EXPECT_FALSE(b->isDefault());
    EXPECT_FALSE(b->autoDefault());
  }

  // Tab order over the controls that take the focus.
  std::vector<QWidget*> order;
  QWidget* w = f->ButtonColor1;
  do {
    if (w->focusPolicy() & Qt::TabFocus) order.push_back(w);
    w = w->nextInFocusChain();
  } while (w != f->ButtonColor1);
  EXPECT_EQ(order, (std::vector<QWidget*>{f->ButtonColor1, f->EditWidth, f->ButtonChange,
                                          f->ButtonBack}));
}

TEST_F(ColorWidthDialogTest, ResizingKeepsTheWidthAndLetsTheHeightOnlyGrow) {
  // The outer size at creation, before the window system framed the window.
  TFormColorWidthSet* f = FormColorWidthSet;
  const int w = f->Width();
  const int h = f->Height();
  OpenOn(kLine0);
  struct Case {
    int width, height;  // asked for
    int expectWidth, expectHeight;
  };
  for (const Case c : std::vector<Case>{{w + 40, h + 50, w, h + 50},
                                        {w - 40, h + 10, w, h + 10},
                                        {w, h - 30, w, h}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    f->SetWidth(c.width);
    f->SetHeight(c.height);
    EXPECT_EQ(f->Width(), c.expectWidth);
    EXPECT_EQ(f->Height(), c.expectHeight);
    EXPECT_EQ(f->ButtonChange->Top(), c.expectHeight - 85);
    EXPECT_EQ(f->ButtonBack->Top(), c.expectHeight - 85);
    EXPECT_EQ(f->ButtonChange->Left(), 16);
    EXPECT_EQ(f->ButtonBack->Left(), c.expectWidth - 135);
    EXPECT_EQ(f->EditWidth->geometry(), QRect(16, 39, 121, 23));
  }
}

// Showing writes the shape's width into the field; only a different text
// runs the field's check, redraw and autosave, before the dialog is on the
// screen and before the originals are taken.
TEST_F(ColorWidthDialogTest, ShowingRunsTheWidthCheckOnlyForADifferentText) {
  struct Case {
    const char* name;
    QPoint shape;
    std::vector<Run> runs;
    std::string text;
    TColor color;
    std::string picture;  // the shape lines afterwards
  };
  const std::string noChange = kShapeLines;
  const std::vector<Case> cases = {
      {"first showing, empty field", kLine0, {{"5", 1, true, false}}, "5", clRed, noChange},
      {"same text for another shape", kCircle, {}, "5", clBlack, noChange},
      {"negative width stays", kRectangle, {{"-4", 1, true, false}}, "-4", kGreen, noChange},
      {"a rhombus", kRhombus, {{"7", 1, true, false}}, "7", kNavy, noChange},
      {"width 0 becomes 1",
       kLine2,
       {{"1", 1, true, false}, {"0", 2, true, false}},
       "1",
       kBlue,
       "V 100 200 300 200 clRed 5\r\nV 100 500 300 500 clTeal 8\r\n"
       "V 100 400 300 400 clBlue 1\r\nT 400 150 600 250 clGreen -4\r\n"
       "K 800 300 50 clBlack 5\r\nR 500 450 60 clNavy 7\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetObservations();
    Screen::SetCursor(crCross);
    OpenOn(c.shape);
    EXPECT_TRUE(FormColorWidthSet->Visible());
    EXPECT_TRUE(FormColorWidthSet->windowHandle()->isVisible());
    EXPECT_EQ(runs_, c.runs);
    EXPECT_EQ(Saves(), static_cast<int>(c.runs.size()));
    // Nothing cleared the picture after the field's runs.
    EXPECT_TRUE(MarkerShown());
    EXPECT_EQ(Screen::Cursor(), crDefault);
    EXPECT_EQ(FormColorWidthSet->EditWidth->Text(), c.text);
    EXPECT_EQ(FormColorWidthSet->EditWidth->Color(), clWindow);
    EXPECT_EQ(FormColorWidthSet->ButtonColor1->SymbolColor(), c.color);
    EXPECT_EQ(FormColorWidthSet->orig_width, std::stoi(c.text));
    EXPECT_EQ(FormColorWidthSet->orig_color, c.color);
    EXPECT_EQ(Picture(), c.picture);
    EXPECT_EQ(ReadFile(kAutosave), kEmptyPicture + c.picture);
    EXPECT_TRUE(dialogs.Messages().empty());
    FormColorWidthSet->Close();  // the close box
    EXPECT_FALSE(FormColorWidthSet->Visible());
  }

  // "Mégse" puts back the width taken after the check: 1, not 0.
  OpenOn(kLine2);
  FormColorWidthSet->EditWidth->SetText("6");
  FormColorWidthSet->ButtonBack->click();
  EXPECT_FALSE(FormColorWidthSet->Visible());
  EXPECT_EQ(Form1->vonalak[2].width, 1);
  EXPECT_NE(ReadFile(kAutosave).find("V 100 400 300 400 clBlue 1\r\n"), std::string::npos);
}

TEST_F(ColorWidthDialogTest, EachChangeOfTheWidthFieldIsCheckedDrawnAndSaved) {
  OpenOn(kLine0);
  TEdit* field = FormColorWidthSet->EditWidth;
  ASSERT_EQ(field->Text(), "5");
  ASSERT_TRUE(QDir(QString::fromStdString(Dir())).mkdir("sub"));
  struct Case {
    const char* typed;
    std::vector<std::string> runs;  // the texts whose change started each run
    const char* shown;
    bool red;
    int32_t width;
  };
  const std::vector<Case> cases = {
      {"12", {"12"}, "12", false, 12},
      {"0", {"1", "0"}, "1", false, 1},
      {"abc", {"3", "abc"}, "3", true, 3},
      {"-5", {"-5"}, "-5", false, -5},
      {"", {"3", ""}, "3", true, 3},
      {"$1F", {"$1F"}, "$1F", false, 31},
      {"2147483648", {"3", "2147483648"}, "3", true, 3},
      {" 7", {" 7"}, " 7", false, 7},
      {"-", {"3", "-"}, "3", true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    // The autosave goes to the start directory wherever the current one is.
    SetCurrentDir(PathOf("sub"));
    ResetObservations();
    field->SetText(c.typed);
    std::vector<Run> expected;
    for (const std::string& text : c.runs) {
      expected.push_back(Run{text, static_cast<int>(expected.size()) + 1, true, true});
    }
    EXPECT_EQ(runs_, expected);
    EXPECT_EQ(Saves(), static_cast<int>(c.runs.size()));
    EXPECT_EQ(field->Text(), c.shown);
    EXPECT_EQ(field->Color(), c.red ? clRed : clWindow);
    EXPECT_EQ(Form1->vonalak[0].width, c.width);
    EXPECT_EQ(GetCurrentDir(), Dir());
    EXPECT_FALSE(Exists("sub/" + kAutosave));
    const std::string line0 = "V 100 200 300 200 clRed " + std::to_string(c.width) + "\r\n";
    EXPECT_EQ(ReadFile(kAutosave), kEmptyPicture + line0 + kShapeLines.substr(27));
    EXPECT_TRUE(dialogs.Messages().empty());
  }

  // Typing "1" over the whole text and then "2": two changes of one run each.
  ResetObservations();
  field->selectAll();
  QTest::keyClicks(field, "12");
  EXPECT_EQ(runs_, (std::vector<Run>{{"1", 1, true, true}, {"12", 2, true, true}}));
  EXPECT_EQ(field->Text(), "12");
  EXPECT_EQ(field->Color(), clWindow);
  EXPECT_EQ(Form1->vonalak[0].width, 12);
  // The main window's own width field and colour are left alone.
  EXPECT_EQ(Form1->EditLineWidth->Text(), "3");
  EXPECT_EQ(Form1->ButtonColor->SymbolColor(), clBlack);
}

TEST_F(ColorWidthDialogTest, AColourIsTriedOutOnScreenAndSavedWithTheNextAutosave) {
  OpenOn(kLine0);
  ResetObservations();
  TButtonColor* button = FormColorWidthSet->ButtonColor1;

  // Cancelled, or the button's own colour confirmed: nothing happens.
  for (const std::optional<TColor>& answer : {std::optional<TColor>{}, std::optional<TColor>{clRed}}) {
    dialogs.QueueColor(answer);
    button->click();
    EXPECT_EQ(button->SymbolColor(), clRed);
    EXPECT_EQ(Form1->vonalak[0].color, clRed);
    EXPECT_TRUE(MarkerShown());
  }
  EXPECT_EQ(dialogs.ColorRequests(), (std::vector<TColor>{clRed, clRed}));

  // A new colour: in the list and on the screen at once, not on disk.
  dialogs.QueueColor(kYellow);
  button->click();
  EXPECT_EQ(button->SymbolColor(), kYellow);
  EXPECT_EQ(Form1->vonalak[0].color, kYellow);
  EXPECT_FALSE(MarkerShown());
  EXPECT_EQ(Pixel(kLine0), QColor(Qt::yellow));
  EXPECT_EQ(Saves(), 0);
  EXPECT_EQ(ReadFile(kAutosave), kEmptyPicture + kShapeLines);

  // The close box puts nothing back and writes nothing.
  FormColorWidthSet->Close();
  EXPECT_FALSE(FormColorWidthSet->Visible());
  EXPECT_EQ(Form1->vonalak[0].color, kYellow);
  EXPECT_EQ(Saves(), 0);

  // The next autosave of the program (here a deletion) writes it.
  RightClick(kRhombus, 1);
  const std::string rest = kShapeLines.substr(27);
  EXPECT_EQ(ReadFile(kAutosave), kEmptyPicture + "V 100 200 300 200 clYellow 5\r\n" +
                                     rest.substr(0, rest.find("R ")));
  EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(ColorWidthDialogTest, OkWritesTheDialogsValuesAndMegseTheOriginals) {
  WriteFile("original.txt", kEmptyPicture + kShapeLines);
  struct Case {
    const char* name;
    std::optional<TColor> tried;  // a colour tried out first
    const char* width;            // a width typed first, or nullptr
    bool ok;                      // "Ok", else "Mégse"
    std::string line0;            // line 0 afterwards
    int saves;
  };
  const std::vector<Case> cases = {
      {"Ok without changes", std::nullopt, nullptr, true, "V 100 200 300 200 clRed 5", 1},
      {"Ok after changes", kYellow, "9", true, "V 100 200 300 200 clYellow 9", 2},
      {"Mégse after changes", kYellow, "9", false, "V 100 200 300 200 clRed 5", 2},
      {"Mégse without changes", std::nullopt, nullptr, false, "V 100 200 300 200 clRed 5", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form1->Rajz_Betolt(PathOf("original.txt"));
    OpenOn(kLine0);
    ResetObservations();
    if (c.tried) {
      dialogs.QueueColor(c.tried);
      FormColorWidthSet->ButtonColor1->click();
    }
    if (c.width != nullptr) FormColorWidthSet->EditWidth->SetText(c.width);
    PutMarker();
    (c.ok ? FormColorWidthSet->ButtonChange : FormColorWidthSet->ButtonBack)->click();
    EXPECT_FALSE(FormColorWidthSet->Visible());
    EXPECT_FALSE(MarkerShown());
    EXPECT_EQ(Saves(), c.saves);
    const std::string picture = c.line0 + "\r\n" + kShapeLines.substr(27);
    EXPECT_EQ(Picture(), picture);
    EXPECT_EQ(ReadFile(kAutosave), kEmptyPicture + picture);
    EXPECT_TRUE(dialogs.Messages().empty());
    // The dialog goes on showing what it showed until the next showing.
    EXPECT_EQ(FormColorWidthSet->EditWidth->Text(), c.width != nullptr ? c.width : "5");
    EXPECT_EQ(FormColorWidthSet->ButtonColor1->SymbolColor(), c.tried.value_or(clRed));
  }
  // That showing takes the shape's values again.
  OpenOn(kLine0);
  EXPECT_EQ(FormColorWidthSet->EditWidth->Text(), "5");
  EXPECT_EQ(FormColorWidthSet->ButtonColor1->SymbolColor(), clRed);
}

// The dialog stays on its shape: a right click on another shape alone does
// not retarget it, removals of other shapes keep it open and move it along,
// and "Mégse" writes its originals into no other shape.
TEST_F(ColorWidthDialogTest, TheDialogStaysOnTheShapeItWasShownFor) {
  WriteFile("original.txt", kEmptyPicture + kShapeLines);
  std::vector<std::string> lines = {
      "V 100 200 300 200 clRed 5",   "V 100 500 300 500 clTeal 8",
      "V 100 400 300 400 clBlue 0",  "T 400 150 600 250 clGreen -4",
      "K 800 300 50 clBlack 5",      "R 500 450 60 clNavy 7"};
  const auto picture = [&lines] {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
  };
  const auto remove = [&lines](const std::string& line) {
    lines.erase(std::find(lines.begin(), lines.end(), line));
  };
  // The dialog's shape, the teal line.
  const auto setTeal = [&lines](const std::string& tail) {
    const std::string head = "V 100 500 300 500 ";
    for (std::string& line : lines) {
      if (line.starts_with(head)) line = head + tail;
    }
  };
  OpenOn(kLine1);

  // A load that cannot find its file replaces nothing.
  dialogs.ClearMessages();
  Form1->Rajz_Betolt(PathOf("missing.txt"));
  EXPECT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_TRUE(FormColorWidthSet->Visible());

  struct Deletion {
    const char* name;
    QPoint at;
    std::string line;
    const char* width;  // typed afterwards
  };
  for (const Deletion& d : std::vector<Deletion>{
           {"a later line", kLine2, "V 100 400 300 400 clBlue 0", "9"},
           {"a shape of another kind", kCircle, "K 800 300 50 clBlack 5", "10"},
           {"an earlier line", kLine0, "V 100 200 300 200 clRed 5", "11"}}) {
    SCOPED_TRACE(d.name);
    RightClick(d.at, 1);
    remove(d.line);
    EXPECT_TRUE(FormColorWidthSet->Visible());
    FormColorWidthSet->EditWidth->SetText(d.width);
    setTeal(std::string("clTeal ") + d.width);
    EXPECT_EQ(Picture(), picture());
    EXPECT_EQ(ReadFile(kAutosave), kEmptyPicture + picture());
  }

  // A right click on another shape with the menu dismissed changes the
  // selection, not the dialog.
  ResetObservations();
  RightClick(kRhombus, -1);
  EXPECT_EQ(Form1->popup_alakzat_tipusa, ShapeKind::Rombusz);
  EXPECT_TRUE(FormColorWidthSet->Visible());
  EXPECT_TRUE(runs_.empty());
  EXPECT_EQ(Saves(), 0);
  EXPECT_EQ(FormColorWidthSet->EditWidth->Text(), "11");
  EXPECT_EQ(FormColorWidthSet->ButtonColor1->SymbolColor(), kTeal);
  EXPECT_EQ(FormColorWidthSet->orig_width, 8);
  EXPECT_EQ(FormColorWidthSet->orig_color, kTeal);

  // Its actions still go to its own shape.
  dialogs.QueueColor(kYellow);
  FormColorWidthSet->ButtonColor1->click();
  EXPECT_EQ(Form1->vonalak[0].color, kYellow);
  EXPECT_EQ(Form1->rombuszok[0].color, kNavy);
  FormColorWidthSet->ButtonBack->click();
  setTeal("clTeal 8");
  EXPECT_EQ(Picture(), picture());
  EXPECT_EQ(ReadFile(kAutosave), kEmptyPicture + picture());
  EXPECT_TRUE(dialogs.Messages().empty());

  // Hidden, the dialog is left alone by removals and loads: it keeps what it
  // showed, and the next showing loads the shape selected then.
  RightClick(kLine1, 1);
  Form1->Rajz_Betolt(PathOf("original.txt"));
  Form1->ButtonKepTorles->click();
  EXPECT_FALSE(FormColorWidthSet->Visible());
  EXPECT_EQ(FormColorWidthSet->EditWidth->Text(), "11");
  EXPECT_EQ(FormColorWidthSet->orig_width, 8);
  EXPECT_TRUE(dialogs.Messages().empty());
  Form1->Rajz_Betolt(PathOf("original.txt"));
  OpenOn(kLine1);
  EXPECT_EQ(FormColorWidthSet->EditWidth->Text(), "8");
  EXPECT_EQ(FormColorWidthSet->ButtonColor1->SymbolColor(), kTeal);
}

// "Szín/Szélesség" on another shape while the dialog is open binds it to that
// shape and loads it as a showing does; the first shape keeps the colour
// tried on it, as after the close box.
TEST_F(ColorWidthDialogTest, ChoosingItForAnotherShapeRebindsTheOpenDialog) {
  struct Case {
    const char* name;
    QPoint shape;
    std::vector<Run> runs;  // of the width field, with the dialog on screen
    std::string text;
    TColor color;
    std::string line;  // the shape's line afterwards, saved with each run
  };
  const std::vector<Case> cases = {
      {"a rhombus", kRhombus, {{"7", 1, true, true}}, "7", kNavy, "R 500 450 60 clNavy 7"},
      {"a circle with the same width text", kCircle, {}, "5", clBlack,
       "K 800 300 50 clBlack 5"},
      {"a line of width 0",
       kLine2,
       {{"1", 1, true, true}, {"0", 2, true, true}},
       "1",
       kBlue,
       "V 100 400 300 400 clBlue 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("original.txt", kEmptyPicture + kShapeLines);
    Form1->Rajz_Betolt(PathOf("original.txt"));
    OpenOn(kLine0);
    dialogs.QueueColor(kYellow);
    FormColorWidthSet->ButtonColor1->click();
    Form1->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Form1->isActiveWindow());
    ResetObservations();
    Screen::SetCursor(crCross);

    OpenOn(c.shape);
    EXPECT_TRUE(FormColorWidthSet->Visible());
    EXPECT_TRUE(FormColorWidthSet->isActiveWindow());
    EXPECT_EQ(runs_, c.runs);
    EXPECT_EQ(Saves(), static_cast<int>(c.runs.size()));
    EXPECT_TRUE(MarkerShown());
    EXPECT_EQ(Screen::Cursor(), crDefault);
    EXPECT_EQ(FormColorWidthSet->EditWidth->Text(), c.text);
    EXPECT_EQ(FormColorWidthSet->ButtonColor1->SymbolColor(), c.color);
    EXPECT_EQ(FormColorWidthSet->orig_width, std::stoi(c.text));
    EXPECT_EQ(FormColorWidthSet->orig_color, c.color);
    // The first shape keeps the tried colour; a run of the width field
    // saved it with the rest.
    EXPECT_EQ(Form1->vonalak[0].color, kYellow);
    const std::string picture = Picture();
    EXPECT_NE(picture.find(c.line + "\r\n"), std::string::npos);
    EXPECT_EQ(ReadFile(kAutosave),
              kEmptyPicture + (c.runs.empty() ? kShapeLines : picture));
    EXPECT_TRUE(dialogs.Messages().empty());
    FormColorWidthSet->Close();
  }
}

// After rebinding, the controls, "Ok" and "Mégse" act on the new shape, and
// "Mégse" writes back the new shape's own values, never the first shape's.
TEST_F(ColorWidthDialogTest, OkAndMegseActOnTheShapeChosenLast) {
  WriteFile("original.txt", kEmptyPicture + kShapeLines);
  struct Case {
    bool ok;
    std::string rhombus;  // the rhombus line afterwards
  };
  for (const Case& c : {Case{true, "R 500 450 60 clTeal 12"},
                        Case{false, "R 500 450 60 clNavy 7"}}) {
    SCOPED_TRACE(c.ok ? "Ok" : "Mégse");
    Form1->Rajz_Betolt(PathOf("original.txt"));
    OpenOn(kLine0);
    dialogs.QueueColor(kYellow);
    FormColorWidthSet->ButtonColor1->click();
    OpenOn(kRhombus);
    dialogs.QueueColor(kTeal);
    FormColorWidthSet->ButtonColor1->click();
    FormColorWidthSet->EditWidth->SetText("12");
    EXPECT_EQ(Form1->vonalak[0].color, kYellow);
    EXPECT_EQ(Form1->vonalak[0].width, 5);
    ResetObservations();

    (c.ok ? FormColorWidthSet->ButtonChange : FormColorWidthSet->ButtonBack)->click();
    EXPECT_FALSE(FormColorWidthSet->Visible());
    EXPECT_FALSE(MarkerShown());
    EXPECT_EQ(Saves(), 1);
    const std::string picture = "V 100 200 300 200 clYellow 5\r\n" +
                                kShapeLines.substr(27, kShapeLines.find("R ") - 27) +
                                c.rhombus + "\r\n";
    EXPECT_EQ(Picture(), picture);
    EXPECT_EQ(ReadFile(kAutosave), kEmptyPicture + picture);
    EXPECT_TRUE(dialogs.Messages().empty());
  }
}

// Choosing "Szín/Szélesség" for the shape the dialog is on only brings it to
// the front: what was tried stays, and "Mégse" still goes back to the values
// of the showing. Removals before it do not make it another shape, and the
// shape that moved into its old place is another one.
TEST_F(ColorWidthDialogTest, ChoosingItForTheSameShapeReloadsNothing) {
  OpenOn(kLine1);
  dialogs.QueueColor(kYellow);
  FormColorWidthSet->ButtonColor1->click();
  FormColorWidthSet->EditWidth->SetText("9");
  RightClick(kLine0, 1);  // the teal line moves to index 0
  Form1->activateWindow();
  QCoreApplication::processEvents();
  ASSERT_TRUE(Form1->isActiveWindow());
  ResetObservations();

  OpenOn(kLine1);
  EXPECT_EQ(Form1->popup_alakzat_i, 0);
  EXPECT_TRUE(FormColorWidthSet->isActiveWindow());
  EXPECT_TRUE(runs_.empty());
  EXPECT_EQ(Saves(), 0);
  EXPECT_TRUE(MarkerShown());
  EXPECT_EQ(FormColorWidthSet->EditWidth->Text(), "9");
  EXPECT_EQ(FormColorWidthSet->ButtonColor1->SymbolColor(), kYellow);
  EXPECT_EQ(FormColorWidthSet->orig_width, 8);
  EXPECT_EQ(FormColorWidthSet->orig_color, kTeal);

  // The blue line now stands at the teal line's first index: a new shape.
  OpenOn(kLine2);
  EXPECT_EQ(Form1->popup_alakzat_i, 1);
  EXPECT_EQ(FormColorWidthSet->EditWidth->Text(), "1");
  EXPECT_EQ(FormColorWidthSet->ButtonColor1->SymbolColor(), kBlue);
  // Back to the teal line: loaded as it is now.
  OpenOn(kLine1);
  EXPECT_EQ(FormColorWidthSet->EditWidth->Text(), "9");
  EXPECT_EQ(FormColorWidthSet->orig_width, 9);
  EXPECT_EQ(FormColorWidthSet->orig_color, kYellow);
  FormColorWidthSet->ButtonBack->click();
  EXPECT_EQ(Form1->vonalak[0].color, kYellow);
  EXPECT_EQ(Form1->vonalak[0].width, 9);
  EXPECT_EQ(Form1->vonalak[1].width, 1);
  EXPECT_TRUE(dialogs.Messages().empty());
}

// The dialog closes by itself, as its close box closes it, when its shape is
// deleted or the picture is replaced: nothing is written back, and only the
// main window's own redraw and autosave happen.
TEST_F(ColorWidthDialogTest, TheDialogClosesWhenItsShapeIsGone) {
  WriteFile("original.txt", kEmptyPicture + kShapeLines);
  WriteFile("other.txt", kEmptyPicture + "V 10 600 90 600 clBlack 2\r\n");
  const std::string rest = kShapeLines.substr(27);  // without line 0
  struct Cause {
    const char* name;
    QPoint shape;  // the dialog's shape
    std::function<void()> act;
    std::string picture;  // the shape lines afterwards
  };
  const std::vector<Cause> causes = {
      {"its shape deleted, the last of its kind", kCircle, [this] { RightClick(kCircle, 1); },
       "V 100 200 300 200 clRed 5\r\nV 100 500 300 500 clTeal 8\r\n"
       "V 100 400 300 400 clBlue 0\r\nT 400 150 600 250 clGreen -4\r\n"
       "R 500 450 60 clNavy 7\r\n"},
      {"its shape deleted, the next line moving into its place", kLine0,
       [this] { RightClick(kLine0, 1); }, rest},
      {"the picture cleared", kLine0, [] { Form1->ButtonKepTorles->click(); }, ""},
      {"another picture loaded", kLine0, [this] { Form1->Rajz_Betolt(PathOf("other.txt")); },
       "V 10 600 90 600 clBlack 2\r\n"},
      {"the cleared picture restored", kLine0,
       [this] {
         WriteFile("torolt_kepernyo.txt", ReadFile("other.txt"));
         Form1->ButtonVisszaRajzol->click();
       },
       "V 10 600 90 600 clBlack 2\r\n"},
  };
  TFormColorWidthSet* f = FormColorWidthSet;
  for (const Cause& c : causes) {
    SCOPED_TRACE(c.name);
    Form1->Rajz_Betolt(PathOf("original.txt"));
    OpenOn(c.shape);
    const TColor shown = f->ButtonColor1->SymbolColor();
    // A colour tried out, which "Mégse" would take back.
    dialogs.QueueColor(kYellow);
    f->ButtonColor1->click();
    ResetObservations();

    c.act();
    EXPECT_FALSE(f->Visible());
    EXPECT_TRUE(runs_.empty());
    EXPECT_EQ(Saves(), 1);
    EXPECT_EQ(Picture(), c.picture);
    EXPECT_EQ(ReadFile(kAutosave), kEmptyPicture + c.picture);
    EXPECT_TRUE(dialogs.Messages().empty());
    // It goes on showing what it showed, as after the close box.
    EXPECT_EQ(f->ButtonColor1->SymbolColor(), kYellow);
    EXPECT_EQ(f->orig_color, shown);

    // The next showing works on the shape selected then.
    Form1->Rajz_Betolt(PathOf("original.txt"));
    OpenOn(kRectangle);
    EXPECT_TRUE(f->Visible());
    EXPECT_EQ(f->EditWidth->Text(), "-4");
    EXPECT_EQ(f->orig_color, kGreen);
    f->ButtonChange->click();
    EXPECT_FALSE(f->Visible());
    EXPECT_EQ(Picture(), kShapeLines);
    EXPECT_TRUE(dialogs.Messages().empty());
  }
}

int FailRename(safe_write_testing::WriteStep step, std::size_t /*bytesWritten*/) {
  return step == safe_write_testing::WriteStep::Rename ? ENOSPC : 0;
}

TEST_F(ColorWidthDialogTest, AFailingAutosaveKeepsTheNewValuesAndTheDialogOpen) {
  OpenOn(kLine0);
  TFormColorWidthSet* f = FormColorWidthSet;
  const Message diskFull{Kind::kError, Application->Title(), "Disk full."};
  safe_write_testing::SetWriteFailHook(&FailRename);

  f->EditWidth->SetText("9");
  EXPECT_EQ(dialogs.Messages(), std::vector<Message>{diskFull});
  EXPECT_EQ(Form1->vonalak[0].width, 9);

  dialogs.QueueColor(kYellow);
  f->ButtonColor1->click();
  struct Case {
    TButton* button;
    TColor color;
    int32_t width;
  };
  for (const Case& c : {Case{f->ButtonChange, kYellow, 9}, Case{f->ButtonBack, clRed, 5}}) {
    SCOPED_TRACE(c.button->Caption());
    dialogs.ClearMessages();
    PutMarker();
    c.button->click();
    EXPECT_EQ(dialogs.Messages(), std::vector<Message>{diskFull});
    EXPECT_TRUE(f->Visible());
    EXPECT_EQ(Form1->vonalak[0].color, c.color);
    EXPECT_EQ(Form1->vonalak[0].width, c.width);
    EXPECT_FALSE(MarkerShown());
  }
  EXPECT_EQ(ReadFile(kAutosave), kEmptyPicture + kShapeLines);

  // Once the disk takes it again, "Ok" saves and closes.
  safe_write_testing::SetWriteFailHook(nullptr);
  f->ButtonChange->click();
  EXPECT_FALSE(f->Visible());
  EXPECT_EQ(Form1->vonalak[0].color, kYellow);
  EXPECT_NE(ReadFile(kAutosave).find("V 100 200 300 200 clYellow 9\r\n"), std::string::npos);
}

// A shape that cannot be drawn (from a hand-edited file) keeps neither a
// width change from the autosave nor "Ok" from closing the dialog. The
// redraws of a colour tried out and of a width typed only repaint and show
// no box; "Ok", whose redraw autosaves, reports the shape once.
TEST_F(ColorWidthDialogTest, AnUndrawableShapeKeepsNeitherTheAutosaveNorTheClosing) {
  const std::string undrawable = "K -2147483648 300 5 clBlack 3\r\n";
  std::string rest = kShapeLines.substr(27);
  WriteFile("odd.txt", kEmptyPicture + kShapeLines + undrawable);
  rest.insert(rest.find("R 500"), undrawable);
  Form1->Rajz_Betolt(PathOf("odd.txt"));
  OpenOn(kLine0);
  ResetObservations();
  const Message overflow{Kind::kError, Application->Title(), "Integer overflow."};

  dialogs.QueueColor(kYellow);
  FormColorWidthSet->ButtonColor1->click();
  EXPECT_EQ(Pixel(kLine0), QColor(Qt::yellow));
  EXPECT_EQ(Saves(), 0);
  EXPECT_TRUE(dialogs.Messages().empty());

  FormColorWidthSet->EditWidth->SetText("9");
  const std::string picture = "V 100 200 300 200 clYellow 9\r\n" + rest;
  EXPECT_EQ(Picture(), picture);
  EXPECT_EQ(Saves(), 1);
  EXPECT_EQ(ReadFile(kAutosave), kEmptyPicture + picture);
  EXPECT_TRUE(dialogs.Messages().empty());

  FormColorWidthSet->ButtonChange->click();
  EXPECT_FALSE(FormColorWidthSet->Visible());
  EXPECT_EQ(Saves(), 2);
  EXPECT_EQ(ReadFile(kAutosave), kEmptyPicture + picture);
  EXPECT_EQ(dialogs.Messages(), std::vector<Message>{overflow});
}

}  // namespace
