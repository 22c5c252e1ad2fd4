// What the dialogs need of the window that owns the picture: the shape
// lists, the user data, the shape selection and the drawing-file, redraw and
// clearing operations, and the announcement of the changes that move or drop
// shapes. The main window implements it; the dialogs reach the main window
// only through it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/Shapes.h"

// A change of the lists that moves or drops shapes: every list replaced (a
// load, a restore, a clearing), or one shape removed from its kind's list, the
// later ones of that list moving down.
struct PictureChange {
  enum class What : uint8_t { Replaced, Removed };
  What what = What::Replaced;
  // The removed shape's kind and index (Removed only).
  ShapeKind kind = ShapeKind::None;
  int32_t index = 0;
};

// Told of every change of the picture it is subscribed to, after the lists
// changed.
class PictureListener {
 public:
  virtual void PictureChanged(const PictureChange& change) = 0;

 protected:
  ~PictureListener() = default;
};

class PictureHost;
// The listeners of one picture; kept apart from it so that a subscription,
// or a round of announcements, can tell that the picture has gone.
struct PictureAudience;

// One listener's subscription to one picture, for as long as this object
// lives: destroying it, or End, ends it, whichever of the picture and the
// listener goes first, also while the picture is telling its listeners. A
// listener keeps its subscription among its own members, so it can never be
// told anything after it has gone. When the picture goes first, the
// subscription is left ended: nothing is told, Host gives null.
class PictureSubscription {
 public:
  // Subscribed to nothing.
  PictureSubscription() = default;
  // The subscription moves with the object; the one moved from is left
  // subscribed to nothing. An assignment ends the subscription it replaces.
  PictureSubscription(PictureSubscription&& other) noexcept;
  PictureSubscription& operator=(PictureSubscription&& other) noexcept;
  PictureSubscription(const PictureSubscription&) = delete;
  PictureSubscription& operator=(const PictureSubscription&) = delete;
  ~PictureSubscription() { End(); }

  // The listener is told nothing more; the picture, if it is still there,
  // is not touched beyond its list of listeners.
  void End() noexcept;
  // The picture subscribed to; null once the subscription has ended or the
  // picture has gone.
  PictureHost* Host() const noexcept;

 private:
  friend class PictureHost;
  PictureSubscription(std::shared_ptr<PictureAudience> audience, uint64_t id) noexcept;

  std::shared_ptr<PictureAudience> audience_;
  uint64_t id_ = 0;
};

class PictureHost {
 private:
  // Declared first: it is built before the references to its lists below.
  ShapeLists shapes_;

 public:
  PictureHost();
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

  // The picture: four lists in the kind order. As a whole it is read-only:
  // the lists are replaced, cleared or lose a shape only through the
  // functions below, which announce it. Each list takes appends, and its
  // records edits, in place; neither moves a shape.
  const ShapeLists& shapes = shapes_;
  std::vector<TVonalTeglalap>& vonalak = shapes_.vonalak;
  std::vector<TVonalTeglalap>& teglalapok = shapes_.teglalapok;
  std::vector<TKor>& korok = shapes_.korok;
  std::vector<TRombusz>& rombuszok = shapes_.rombuszok;

  // Every list replaced by those of lists; announced as Replaced.
  void ReplaceShapes(ShapeLists lists);
  // Every list emptied; announced as Replaced.
  void ClearShapes();
  // Removes element index of kind's list as RemoveShape(lists, ...) does; a
  // removal is announced as Removed with that kind and index. True when a
  // shape was removed.
  bool RemoveShape(ShapeKind kind, int32_t index);

  // The style of element index of kind's list, editable; raises ERangeError
  // as StyleAt(lists, ...) does.
  ShapeStyle StyleAt(ShapeKind kind, int32_t index) {
    return ::StyleAt(shapes_, kind, index);
  }
  // Calls f(kind, list) for each list, in the kind order, the records
  // editable in place.
  template <class F>
  void ForEachList(F&& f) {
    ForEachKind(shapes_, std::forward<F>(f));
  }

  // Subscribes listener to every change of the picture from now on, for as
  // long as the returned subscription lives. The listeners are told in the
  // order they subscribed. A listener already subscribed to this picture
  // gets std::logic_error: it would be told every change twice.
  [[nodiscard]] PictureSubscription Subscribe(PictureListener& listener);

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
  // Ends every subscription without telling any listener, so nothing is
  // called back into a picture whose window is already half destroyed.
  ~PictureHost();

 private:
  // Tells every listener subscribed when it starts and still subscribed
  // when its turn comes. A listener may destroy the picture while it is
  // told: the round then stops, and the caller must not touch the picture
  // after this returns.
  void Announce(const PictureChange& change);

  std::shared_ptr<PictureAudience> audience_;
};
