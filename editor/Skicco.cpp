// The main window: window description, creation, layout, tool buttons and
// the width field.
#include "editor/Skicco.h"

#include "dialogs/RajzBetoltese.h"
#include "dialogs/RajzMentese.h"
#include "dialogs/WidthField.h"
#include "model/StateFiles.h"
#include "platform/qt/Application.h"
#include "platform/qt/Dialogs.h"
#include "platform/core/FileSystem.h"
#include "platform/core/SysUtils.h"

// SetButtonsLabelsTexts measures the window through this pointer, so it must point to the main
// window before FormCreate runs the layout.
TForm1* Form1 = nullptr;

namespace {

TButton* MakeButton(TForm* owner, const char* caption, int left, int top,
                    int width, int height) {
  auto* button = new TButton(owner);
  button->SetCaption(caption);
  button->SetBounds(left, top, width, height);
  return button;
}

}  // namespace

TForm1::TForm1() {
  // The initial caption names Vonal, matching the tool FormCreate selects. SelectTool rebuilds the
  // caption on each tool change.
  SetCaption("Skicco - Aktív: Vonal rajzolás");
  SetClientSize(1118, 696);
  SetColor(clBtnFace);

  TitleBarPanel1 = new TTitleBarPanel(this);
  TitleBarPanel1->SetBounds(0, 0, 1118, 22);
  ButtonVonal = MakeButton(this, "Vonal", 17, 48, 75, 25);
  ButtonTeglalap = MakeButton(this, "Téglalap", 105, 48, 75, 25);
  ButtonKor = MakeButton(this, "Kör", 194, 48, 75, 25);
  ButtonRombusz = MakeButton(this, "Rombusz", 283, 48, 75, 25);
  LabelLineWidth = new TLabel(this);
  LabelLineWidth->SetCaption("Szélesség:");
  LabelLineWidth->SetBounds(828, 51, 52, 15);
  EditLineWidth = new TEdit(this);
  EditLineWidth->SetBounds(889, 48, 81, 23);
  // FormCreate reads this text with StrToInt to set the first pen width.
  EditLineWidth->SetText("3");
  ButtonColor = new TButtonColor(this);
  ButtonColor->SetCaption("Színválasztó");
  ButtonColor->SetLeft(990);
  ButtonColor->SetTop(48);
  ButtonColor->SetWidth(113);
  ButtonFelhAdatok =
      MakeButton(this, "Felhasználói Adatok Megadása", 16, 663, 193, 25);
  ButtonSave = MakeButton(this, "Mentés", 224, 663, 75, 25);
  ButtonLoad = MakeButton(this, "Betöltés", 317, 663, 75, 25);
  ButtonKepTorles = MakeButton(this, "Kép Törlése", 919, 663, 75, 25);
  ButtonVisszaRajzol =
      MakeButton(this, "Kép Visszaállítása", 1000, 664, 103, 25);
  PopupMenu1 = new TPopupMenu(this);

  ButtonVonal->OnClick = [this] { ButtonVonalClick(); };
  ButtonTeglalap->OnClick = [this] { ButtonTeglalapClick(); };
  ButtonKor->OnClick = [this] { ButtonKorClick(); };
  ButtonRombusz->OnClick = [this] { ButtonRombuszClick(); };
  EditLineWidth->OnChange = [this] { EditLineWidthChange(); };
  ButtonFelhAdatok->OnClick = [this] { ButtonFelhAdatokClick(); };
  ButtonSave->OnClick = [this] { ButtonSaveClick(); };
  ButtonLoad->OnClick = [this] { ButtonLoadClick(); };
  ButtonKepTorles->OnClick = [this] { ButtonKepTorlesClick(); };
  ButtonVisszaRajzol->OnClick = [this] { ButtonVisszaRajzolClick(); };

  OnCreate = [this] { FormCreate(); };
  OnResize = [this] { FormOnResize(); };
  OnMouseDown = [this](TMouseButton button, TShiftState shift, int X, int Y) {
    FormOnMouseDown(button, shift, X, Y);
  };
  OnMouseMove = [this](TShiftState shift, int X, int Y) {
    FormMouseMove(shift, X, Y);
  };
  OnMouseUp = [this](TMouseButton button, TShiftState shift, int X, int Y) {
    FormOnMouseUp(button, shift, X, Y);
  };
}

void TForm1::FormCreate() {
  Program_Started = true;
  program_start_time = Now();
  // Later steps return here with SetCurrentDir, because the state and user data file names are
  // resolved against the current directory.
  Exe_Dir = GetCurrentDir();

  EnableCustomTitleBar(TitleBarPanel1);
  TitleBarPanel1->SetBackgroundColor(0xF0F0F0);
  TitleBarPanel1->SetInactiveBackgroundColor(0xF0F0F0);
  TitleBarPanel1->SetButtonBackgroundColor(0xF0F0F0);
  TitleBarPanel1->SetButtonInactiveBackgroundColor(0xF0F0F0);
  TitleBarPanel1->SetButtonHoverBackgroundColor(0xC0C0C0);

  // The white background matches the white that CanvasTorol erases with.
  SetColor(clWhite);

  Canvas()->Pen().SetWidth(StrToInt(EditLineWidth->Text()));
  Canvas()->Pen().SetColor(ButtonColor->SymbolColor());
  // With a clear brush, rectangles, circles and rhombi are drawn as outlines only.
  Canvas()->Brush().SetStyle(bsClear);

  // A user data file that cannot be read is reported, and the start goes on:
  // nothing after this step depends on the user data.
  try {
    if (FileExists(kUserDataFile)) {
      Felhasznalo_Betolt();
      ShowMessagePos("Aktuális Felhasználó:\r\n\r\n" + felh_adatok, -1, -1);
      UserDataStored();
    }
  } catch (const std::exception& error) {
    Application->ShowException(error);
  }

  // So is a state file that cannot be created: the other one, the tool, the
  // size limits, the layout and the context menu come all the same.
  for (const char* stateFile : {kBackupFile, kAutosaveFile}) {
    try {
      if (!FileExists(stateFile)) CreateEmptyFile(stateFile);
    } catch (const std::exception& error) {
      Application->ShowException(error);
    }
  }

  aktiv_button = ShapeKind::Vonal;

  SetMinWidth(700);
  SetMinHeight(300);
  SetButtonsLabelsTexts();
  BuildPopupMenu();
}

// Controls are chained leftwards from the right edge. With W=1134, the colour button (113 wide)
// goes to 981, the width field (81 wide) to 870, and the label (52 wide) to 808.
void TForm1::SetButtonsLabelsTexts() {
  const int W = Form1->Width();
  const int H = Form1->Height();

  ButtonColor->SetLeft(W - ButtonColor->Width() - 40);
  EditLineWidth->SetLeft(ButtonColor->Left() - EditLineWidth->Width() - 30);
  LabelLineWidth->SetLeft(EditLineWidth->Left() - LabelLineWidth->Width() - 10);
  ButtonVisszaRajzol->SetLeft(W - ButtonVisszaRajzol->Width() - 40);
  ButtonKepTorles->SetLeft(ButtonVisszaRajzol->Left() -
                           ButtonKepTorles->Width() - 30);
  for (TButton* button : {ButtonFelhAdatok, ButtonSave, ButtonLoad,
                          ButtonKepTorles, ButtonVisszaRajzol}) {
    // The bottom row sits 21 above the window's lower edge: with H=735, a button 25 high gets top
    // 689.
    button->SetTop(H - button->Height() - 21);
  }
}

void TForm1::FormOnResize() {
  SetButtonsLabelsTexts();
  // Passing false repaints without autosaving, so a burst of resize events writes no files.
  Rajz_Betolt_Strukturabol(false);
}

void TForm1::SelectTool(ShapeKind kind) {
  aktiv_button = kind;
  SetCaption("Skicco - Aktív: " + std::string(KindName(aktiv_button)) +
             " rajzolás");
}

void TForm1::ButtonVonalClick() { SelectTool(ShapeKind::Vonal); }
void TForm1::ButtonTeglalapClick() { SelectTool(ShapeKind::Teglalap); }
void TForm1::ButtonKorClick() { SelectTool(ShapeKind::Kor); }
void TForm1::ButtonRombuszClick() { SelectTool(ShapeKind::Rombusz); }

// Only the field's text is corrected here; the pen width is not changed.
void TForm1::EditLineWidthChange() { CheckWidthField(*EditLineWidth); }

// These only open the dialogs; nothing is written or loaded here.
void TForm1::ButtonSaveClick() { Form3->Show(); }
void TForm1::ButtonLoadClick() { Form4->Show(); }
