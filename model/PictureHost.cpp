#include "model/PictureHost.h"

#include <algorithm>
#include <utility>

PictureHost::~PictureHost() {
  // Taken out before the first is told: a listener that removes itself on
  // the news finds nothing left to remove.
  const std::vector<PictureListener*> listeners = std::move(listeners_);
  listeners_.clear();
  for (PictureListener* listener : listeners) listener->PictureGone();
}

void PictureHost::ReplaceShapes(ShapeLists lists) {
  shapes_ = std::move(lists);
  Announce({PictureChange::What::Replaced});
}

void PictureHost::ClearShapes() {
  shapes_.Clear();
  Announce({PictureChange::What::Replaced});
}

bool PictureHost::RemoveShape(ShapeKind kind, int32_t index) {
  if (!::RemoveShape(shapes_, kind, index)) return false;
  Announce({PictureChange::What::Removed, kind, index});
  return true;
}

void PictureHost::AddListener(PictureListener& listener) {
  listeners_.push_back(&listener);
}

void PictureHost::RemoveListener(PictureListener& listener) {
  std::erase(listeners_, &listener);
}

void PictureHost::Announce(const PictureChange& change) {
  // A listener may add or remove listeners while it is told: those added
  // are told of the next change, those removed are not told any more.
  const std::vector<PictureListener*> listeners = listeners_;
  for (PictureListener* listener : listeners) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) {
      listener->PictureChanged(change);
    }
  }
}
