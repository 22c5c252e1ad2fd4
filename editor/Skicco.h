// The main window: the shape lists, drawing, the drawing file, the state
// files, the tool buttons and the width field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/Shapes.h"
#include "platform/ButtonColor.h"
#include "platform/Canvas.h"
#include "platform/StdCtrls.h"
#include "platform/Dates.h"
#include "platform/Forms.h"
#include "platform/Menus.h"
#include "platform/TitleBar.h"

class TForm1 : public TForm {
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

  // State.
  bool Program_Started = false;
  TMenuItem* SetColorWidthItem = nullptr;
  TMenuItem* DeleteItem = nullptr;
  std::string Exe_Dir;
  std::string felh_adatok;
  std::string aktiv_button;
  std::string rajz;
  TDateTime program_start_time = 0;
  std::string aktiv_alakzat_tipusa;
  int32_t aktiv_alakzat_i = 0;
  std::string popup_alakzat_tipusa;
  int32_t popup_alakzat_i = 0;
  TCustomer customer;
  ShapeLists shapes;
  std::vector<TVonalTeglalap>& vonalak = shapes.vonalak;
  std::vector<TVonalTeglalap>& teglalapok = shapes.teglalapok;
  std::vector<TKor>& korok = shapes.korok;
  std::vector<TRombusz>& rombuszok = shapes.rombuszok;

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
  void Rajz_Betolt_Strukturabol(bool SaveIt);
  void CanvasTorol();

  // Drawing files and the user data file.
  void SavePicToString();
  void SavePicToFile(const std::string& PictureFileName);
  void Rajz_Betolt(const std::string& FajlNev);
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
  void SelectTool(std::string_view kind);
  void BuildPopupMenu();
  // Loads the previous run's picture from the autosave file, once: an error
  // is shown in the error box and the program goes on without the picture.
  void RestorePreviousPicture();
  // Runs that restore now if it has not run yet, so a change made before the
  // first mouse movement never overwrites the previous picture.
  void RestoreBeforeFirstChange();
};

extern TForm1* Form1;

// The drawing variables of the main window's unit: the drag in progress and
// the scratch values of the last shape computed.
namespace skicco_unit {
extern TPoint Start;
extern TPoint Center;
extern TPoint Stop;
extern int32_t Radius;
extern int32_t f_per_2;
extern int32_t e_per_2;
extern TPoint A, B, C, D;
extern int32_t elozo_X;
extern int32_t elozo_Y;
// Puts every drawing variable back to zero, as at program start.
void Reset();
}  // namespace skicco_unit
