#include "dialogs/SzinSzelessegModositasa.h"

#include <QWidget>

#include "dialogs/WidthField.h"
#include "model/StateFiles.h"
#include "platform/qt/Application.h"
#include "platform/core/Errors.h"
#include "platform/core/FileSystem.h"
#include "platform/core/SysUtils.h"

TFormColorWidthSet* FormColorWidthSet = nullptr;

TFormColorWidthSet::TFormColorWidthSet() {
  SetCaption("Szín/Szélesség Módosítása");
  SetClientSize(293, 148);
  SetColor(clBtnFace);

  ButtonColor1 = new TButtonColor(this);
  ButtonColor1->SetCaption("Színválasztás");
  ButtonColor1->SetBounds(16, 8, 121, 25);
  EditWidth = new TEdit(this);
  EditWidth->SetBounds(16, 39, 121, 23);
  ButtonChange = new TButton(this);
  ButtonChange->SetCaption("Ok");
  ButtonChange->SetBounds(16, 94, 75, 25);
  ButtonBack = new TButton(this);
  ButtonBack->SetCaption("Mégse");
  ButtonBack->SetBounds(210, 94, 75, 25);
  // The label sizes itself to its text (101 by 15 in the design font), so a
  // wider font does not cut it off.
  LabelWidth = new TLabel(this);
  LabelWidth->SetCaption("Szélesség Beállítása");
  LabelWidth->SetLeft(143);
  LabelWidth->SetTop(42);

  QWidget::setTabOrder(ButtonColor1, EditWidth);
  QWidget::setTabOrder(EditWidth, ButtonChange);
  QWidget::setTabOrder(ButtonChange, ButtonBack);

  ButtonColor1->OnClick = [this] { ButtonColor1Click(); };
  EditWidth->OnChange = [this] { EditWidthChange(); };
  ButtonChange->OnClick = [this] { ButtonChangeClick(); };
  ButtonBack->OnClick = [this] { ButtonBackClick(); };

  OnCreate = [this] { FormCreate(); };
  OnResize = [this] { FormOnResize(); };
  TForm::OnShow = [this] { OnShow(); };
}

void TFormColorWidthSet::SetHost(PictureHost* host) {
  // Ended before subscribing anew: a picture takes each listener once.
  subscription_.End();
  if (host != nullptr) subscription_ = host->Subscribe(*this);
}

void TFormColorWidthSet::FormCreate() {
  Screen::SetCursor(crDefault);
  // The width stays as it is; the window can only be made taller.
  SetMinHeight(Height());
  SetMinWidth(Width());
  SetMaxWidth(Width());
  SetButtonsLabelsTexts();
}

void TFormColorWidthSet::FormOnResize() { SetButtonsLabelsTexts(); }

void TFormColorWidthSet::SetButtonsLabelsTexts() {
  const int W = Width();
  const int H = Height();
  ButtonChange->SetTop(H - ButtonChange->Height() - 60);
  ButtonBack->SetTop(ButtonChange->Top());
  ButtonBack->SetLeft(W - ButtonBack->Width() - 60);
}

void TFormColorWidthSet::ShowForSelection() {
  const bool sameShape = shape_kind_ == Host()->popup_alakzat_tipusa &&
                         shape_i_ == Host()->popup_alakzat_i;
  // Nothing is reloaded for the shape being edited: its originals stay those
  // of the showing, whatever was tried out since.
  if (Visible() && !sameShape) LoadSelectedShape();
  Show();
}

void TFormColorWidthSet::PictureChanged(const PictureChange& change) {
  if (!Visible()) return;
  switch (change.what) {
    case PictureChange::What::Replaced:
      Close();
      break;
    case PictureChange::What::Removed:
      if (change.kind != shape_kind_) break;
      if (change.index < shape_i_) {
        --shape_i_;
      } else if (change.index == shape_i_) {
        Close();
      }
      break;
  }
}

ShapeStyle TFormColorWidthSet::Shape() const {
  return Host()->StyleAt(shape_kind_, shape_i_);
}

void TFormColorWidthSet::OnShow() { LoadSelectedShape(); }

void TFormColorWidthSet::LoadSelectedShape() {
  shape_kind_ = Host()->popup_alakzat_tipusa;
  shape_i_ = Host()->popup_alakzat_i;

  Screen::SetCursor(crDefault);
  // A different text runs the width field's check and its redraw and
  // autosave now, before the originals are taken.
  EditWidth->SetText(IntToStr(Shape().width));
  ButtonColor1->SetSymbolColor(Shape().color);
  orig_width = Shape().width;
  orig_color = Shape().color;
}

void TFormColorWidthSet::ButtonColor1Click() {
  // A colour tried out: shown at once, written with the next autosave.
  Shape().color = ButtonColor1->SymbolColor();
  Host()->CanvasTorol();
  Host()->Rajz_Betolt_Strukturabol(false);
}

void TFormColorWidthSet::EditWidthChange() {
  CheckWidthField(*EditWidth);
  Shape().width = StrToInt(EditWidth->Text());
  Host()->CanvasTorol();
  Host()->Rajz_Betolt_Strukturabol(false);
  SetCurrentDir(Host()->Exe_Dir);
  Host()->SavePicToFile(kAutosaveFile);
}

void TFormColorWidthSet::ButtonChangeClick() {
  Shape().color = ButtonColor1->SymbolColor();
  Shape().width = StrToInt(EditWidth->Text());
  Host()->CanvasTorol();
  Host()->Rajz_Betolt_Strukturabol(true);
  Close();
}

void TFormColorWidthSet::ButtonBackClick() {
  Shape().color = orig_color;
  Shape().width = orig_width;
  Host()->CanvasTorol();
  Host()->Rajz_Betolt_Strukturabol(true);
  Close();
}
