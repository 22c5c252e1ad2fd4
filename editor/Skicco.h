// The main window: the shape lists, drawing, the drawing file, the state
// files, the tool buttons and the width field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/PictureHost.h"
#include "model/Shapes.h"
#include "platform/qt/ButtonColor.h"
#include "platform/qt/Canvas.h"
#include "platform/qt/StdCtrls.h"
#include "platform/core/Dates.h"
#include "platform/qt/Forms.h"
#include "platform/qt/Menus.h"
#include "platform/qt/TitleBar.h"

// The picture itself (the shape lists, the user data, the start directory
// and the shape selection) is the PictureHost part, which the dialogs use.
class TForm1 : public TForm, public PictureHost {
 public:
  using TVonalTeglalap = ::TVonalTeglalap;
  using TKor = ::TKor;
  using TRombusz = ::TRombusz;
  using TCustomer = ::TCustomer;

  TForm1();

  // Controls, as the window description places them.
  TButton* ButtonVonal;
  TButton* ButtonTeglalap;
  TButton* ButtonKor;
  TButton* ButtonRombusz;
  TEdit* EditLineWidth;
  TButton* ButtonSave;
  TButton* ButtonLoad;
  TButton* ButtonFelhAdatok;
  TLabel* LabelLineWidth;
  TButtonColor* ButtonColor;
  TButton* ButtonKepTorles;
  TTitleBarPanel* TitleBarPanel1;
  TButton* ButtonVisszaRajzol;
  TPopupMenu* PopupMenu1;

  // State (the picture's own fields are PictureHost's).
  bool Program_Started = false;
  TMenuItem* SetColorWidthItem = nullptr;
  TMenuItem* DeleteItem = nullptr;
  ShapeKind aktiv_button = ShapeKind::None;
  std::string rajz;
  TDateTime program_start_time = 0;
  ShapeKind aktiv_alakzat_tipusa = ShapeKind::None;
  int32_t aktiv_alakzat_i = 0;

  // The drag in progress and the scratch values of the last shape computed.
  TPoint Start;
  TPoint Center;
  TPoint Stop;
  int32_t Radius = 0;
  int32_t f_per_2 = 0;
  int32_t e_per_2 = 0;
  TPoint A, B, C, D;
  int32_t elozo_X = 0;
  int32_t elozo_Y = 0;

  // Creation, layout and the window's own controls.
  void FormCreate();
  void FormOnResize();
  void SetButtonsLabelsTexts();
  void ButtonVonalClick();
  void ButtonTeglalapClick();
  void ButtonKorClick();
  void ButtonRombuszClick();
  void EditLineWidthChange();
  void ButtonFelhAdatokClick();
  void ButtonSaveClick();
  void ButtonLoadClick();

  // Drawing.
  void Alakzat_Rajzolasa(int32_t X, int32_t Y);
  void Rajz_Betolt_Strukturabol(bool SaveIt) override;
  void CanvasTorol() override;

  // Drawing files and the user data file.
  void SavePicToString();
  void SavePicToFile(const std::string& PictureFileName) override;
  void Rajz_Betolt(const std::string& FajlNev) override;
  void UserDataStored() override;
  void Felhasznalo_Betolt();

  // Clearing and restoring the picture.
  void ButtonKepTorlesClick();
  void ButtonVisszaRajzolClick();

  // Hit testing and the context menu.
  bool Eger_Alakzaton_Rajta_Van(int32_t X, int32_t Y);
  void PopupItemSetColorWidthClick();
  void PopupItemDeleteClick();

  // Mouse drawing.
  void FormOnMouseDown(TMouseButton Button, TShiftState Shift, int32_t X,
                       int32_t Y);
  void FormMouseMove(TShiftState Shift, int32_t X, int32_t Y);
  void FormOnMouseUp(TMouseButton Button, TShiftState Shift, int32_t X,
                     int32_t Y);

 private:
  void SelectTool(ShapeKind kind);
  // Draws a rhombus around center with the half-diagonal in f_per_2,
  // setting e_per_2 and A to D on the way.
  void DrawRhombus(TPoint center);
  void BuildPopupMenu();
  // Loads the previous run's picture from the autosave file, once: an error
  // is shown in the error box and the program goes on without the picture.
  void RestorePreviousPicture();
  // Runs that restore now if it has not run yet, so a change made before the
  // first mouse movement never overwrites the previous picture.
  void RestoreBeforeFirstChange();

  // A redraw's error box is open.
  bool redrawBoxOpen_ = false;
};

extern TForm1* Form1;
