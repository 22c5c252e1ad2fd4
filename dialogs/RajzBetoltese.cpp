#include "dialogs/RajzBetoltese.h"

#include <string>

#include "model/PictureHost.h"
#include "platform/qt/Application.h"
#include "platform/qt/FileCtrl.h"

TForm4* Form4 = nullptr;

TForm4::TForm4() {
  SetCaption("Rajz Betoltese");
  SetClientSize(624, 470);
  SetColor(clBtnFace);

  // Made in tab order.
  MakeBrowser({8, 8, 145, 21}, {8, 35, 457, 367}, {471, 35, 145, 367});
  ButtonLoad = new TButton(this);
  ButtonLoad->SetCaption("Rajz Betöltése (*.txt)");
  ButtonLoad->SetBounds(320, 437, 145, 25);
  ButtonExit = new TButton(this);
  ButtonExit->SetCaption("Mégse");
  ButtonExit->SetBounds(471, 437, 145, 25);
  LabelSelectedFolderFile = new TLabel(this);
  LabelSelectedFolderFile->SetBounds(159, 8, 0, 15);
  LabelSelectedFile = new TLabel(this);
  // Labels are as wide as their text.
  LabelSelectedFile->SetCaption("Még nincs file kiválasztva.");
  LabelSelectedFile->SetBounds(8, 441, LabelSelectedFile->Width(), 15);

  ButtonLoad->OnClick = [this] { ButtonLoadClick(); };
  ButtonExit->OnClick = [this] { ButtonExitClick(); };

  OnCreate = [this] { FormCreate(); };
  OnResize = [this] { FormOnResize(); };
}

void TForm4::FormCreate() {
  Screen::SetCursor(crDefault);
  SetFileDialogSize();
  SetButtonsLabelsTexts();
  // The list has no window yet: it is first filled, with this mask, when the
  // dialog first shows.
  FileListBox1->Update();
  FileListBox1->SetMask("*.txt");
}

void TForm4::FormOnResize() { SetButtonsLabelsTexts(); }

void TForm4::SetButtonsLabelsTexts() {
  const int W = Width();
  const int H = Height();
  FileListBox1->SetLeft(W - FileListBox1->Width() - 40);
  DirectoryListBox1->SetWidth(FileListBox1->Left() - 50);
  ButtonExit->SetLeft(DirectoryListBox1->Left());
  ButtonLoad->SetLeft(DirectoryListBox1->Left() + DirectoryListBox1->Width() -
                      ButtonLoad->Width());
  LabelSelectedFile->SetLeft(ButtonLoad->Left());
  ButtonExit->SetTop(H - ButtonExit->Height() - 60);
  LabelSelectedFile->SetTop(H - 60);
  ButtonLoad->SetTop(H - ButtonLoad->Height() - 60);
  FileListBox1->SetHeight(ButtonExit->Top() - 60);
  DirectoryListBox1->SetHeight(ButtonExit->Top() - 60);
}

void TForm4::ButtonLoadClick() {
  Host->Rajz_Betolt(LoadFolderAndFileName);
  Close();
}

// Every change of the selection, and every re-read, takes the selected path;
// the file's name stays in the label after the selection has gone.
void TForm4::FileListBox1Change() {
  LoadFolderAndFileName = FileListBox1->FileName();
  LabelSelectedFolderFile->SetCaption(LoadFolderAndFileName);
  if (const auto name = FileNameOfPath(LoadFolderAndFileName)) {
    LabelSelectedFile->SetCaption(*name + " betöltése.");
  }
}

void TForm4::ButtonExitClick() { Close(); }
