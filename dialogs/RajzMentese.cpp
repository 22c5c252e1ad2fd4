#include "dialogs/RajzMentese.h"

#include <QWidget>
#include <string>

#include "dialogs/SaveFileName.h"
#include "model/PictureHost.h"
#include "platform/qt/Application.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/FileCtrl.h"
#include "platform/core/FileSystem.h"

TForm3* Form3 = nullptr;

TForm3::TForm3() {
  SetCaption("Rajz Elmentése");
  SetClientSize(838, 493);
  SetColor(clBtnFace);

  // Made in tab order, but for "Mégse", which comes between the folders and
  // the files.
  EditFileName = new TEdit(this);
  EditFileName->SetBounds(8, 442, 601, 23);
  ButtonSave = new TButton(this);
  ButtonSave->SetCaption("Mentés");
  ButtonSave->SetBounds(648, 441, 75, 25);
  MakeBrowser({8, 8, 205, 21}, {8, 35, 601, 353}, {617, 35, 205, 352});
  ButtonExit = new TButton(this);
  ButtonExit->SetCaption("Mégse");
  ButtonExit->SetBounds(747, 441, 75, 25);
  QWidget::setTabOrder(DirectoryListBox1, ButtonExit);
  LabelFilePath = new TLabel(this);
  LabelFilePath->SetBounds(227, 8, 0, 15);
  LabelInstruction = new TLabel(this);
  // Labels are as wide as their text.
  LabelInstruction->SetCaption("Ide írja a fájlnevet. A mentés txt formában történik.");
  LabelInstruction->SetBounds(8, 408, LabelInstruction->Width(), 15);

  ButtonSave->OnClick = [this] { ButtonSaveClick(); };
  ButtonExit->OnClick = [this] { ButtonExitClick(); };

  OnCreate = [this] { FormCreate(); };
  OnResize = [this] { FormOnResize(); };
}

void TForm3::FormCreate() {
  Screen::SetCursor(crDefault);
  SetFileDialogSize();
  SetButtonsLabelsTexts();
  // The list has no window yet: it is filled when the dialog first shows.
  FileListBox1->Update();
}

void TForm3::FormOnResize() { SetButtonsLabelsTexts(); }

void TForm3::SetButtonsLabelsTexts() {
  const int W = Width();
  const int H = Height();
  FileListBox1->SetLeft(W - FileListBox1->Width() - 40);
  ButtonExit->SetLeft(W - ButtonExit->Width() - 40);
  ButtonSave->SetLeft(FileListBox1->Left());
  ButtonExit->SetTop(H - ButtonExit->Height() - 60);
  ButtonSave->SetTop(ButtonExit->Top());
  EditFileName->SetTop(ButtonSave->Top());
  LabelInstruction->SetTop(EditFileName->Top() + LabelInstruction->Height() + 10);
  FileListBox1->SetHeight(ButtonExit->Top() - 60);
  DirectoryListBox1->SetHeight(ButtonExit->Top() - 60);
  DirectoryListBox1->SetWidth(FileListBox1->Left() - 50);
  EditFileName->SetWidth(FileListBox1->Left() - 50);
}

// The name is used as typed, relative to the current directory, with ".txt"
// added unless its last dot-separated piece is "txt".
void TForm3::ButtonSaveClick() {
  const std::string fileName = SaveFileNameFor(EditFileName->Text());

  if (FileExists(fileName)) {
    if (GetDialogs().Confirm("A " + fileName + " létezik. Felülírja ?")) {
      Host->SavePicToFile(fileName);
      Close();
    }
    return;
  }
  Host->SavePicToFile(fileName);
  ShowMessagePos("Rajzát " + fileName + " fájlnévvel sikeresen mentette.", -1, -1);
  Close();
}

// A picked file puts its name into the name field.
void TForm3::FileListBox1Change() {
  const std::string path = FileListBox1->FileName();
  LabelFilePath->SetCaption(path);
  if (const auto name = FileNameOfPath(path)) EditFileName->SetText(*name);
}

void TForm3::ButtonExitClick() { Close(); }
