// What the dialogs need of the window that owns the picture: the shape
// lists, the user data, the shape selection and the drawing-file, redraw and
// clearing operations. The main window implements it; the dialogs reach the
// main window only through it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/Shapes.h"

class PictureHost {
 public:
  PictureHost() = default;
  PictureHost(const PictureHost&) = delete;
  PictureHost& operator=(const PictureHost&) = delete;

  // The start directory, where the state files live.
  std::string Exe_Dir;
  // The user data text built from customer at every drawing-file write.
  std::string felh_adatok;
  TCustomer customer;
  // The shape selection of the context menu: a kind and an index into that
  // kind's list, not adjusted when the lists change.
  ShapeKind popup_alakzat_tipusa = ShapeKind::None;
  int32_t popup_alakzat_i = 0;

  // The picture: four lists in the kind order.
  ShapeLists shapes;
  std::vector<TVonalTeglalap>& vonalak = shapes.vonalak;
  std::vector<TVonalTeglalap>& teglalapok = shapes.teglalapok;
  std::vector<TKor>& korok = shapes.korok;
  std::vector<TRombusz>& rombuszok = shapes.rombuszok;

  // Writes the user data and every shape as a drawing file under the given
  // name (relative to the current directory), then returns to Exe_Dir.
  virtual void SavePicToFile(const std::string& PictureFileName) = 0;
  // Replaces the shape lists with a drawing file's shapes, redraws and
  // autosaves; a missing file only gives its message.
  virtual void Rajz_Betolt(const std::string& FajlNev) = 0;
  // Turns the drawing surface white.
  virtual void CanvasTorol() = 0;
  // Draws every shape over the surface; with SaveIt the autosave follows.
  virtual void Rajz_Betolt_Strukturabol(bool SaveIt) = 0;
  // The user data have been stored in the user data file.
  virtual void UserDataStored() = 0;

 protected:
  ~PictureHost() = default;
};
