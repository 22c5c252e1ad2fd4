#include "model/PictureHost.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

struct PictureAudience {
  struct Member {
    uint64_t id;  // its subscription's, never given twice
    PictureListener* listener;
  };

  explicit PictureAudience(PictureHost* picture) : host(picture) {}

  bool Has(uint64_t id) const {
    return std::any_of(members.begin(), members.end(),
                       [id](const Member& m) { return m.id == id; });
  }

  // Null once the picture has gone.
  PictureHost* host;
  // In the order they subscribed.
  std::vector<Member> members;
  uint64_t last_id = 0;
};

PictureSubscription::PictureSubscription(std::shared_ptr<PictureAudience> audience,
                                         uint64_t id) noexcept
    : audience_(std::move(audience)), id_(id) {}

PictureSubscription::PictureSubscription(PictureSubscription&& other) noexcept
    : audience_(std::move(other.audience_)), id_(other.id_) {}

PictureSubscription& PictureSubscription::operator=(PictureSubscription&& other) noexcept {
  if (this != &other) {
    End();
    audience_ = std::move(other.audience_);
    id_ = other.id_;
  }
  return *this;
}

void PictureSubscription::End() noexcept {
  if (audience_ == nullptr) return;
  std::erase_if(audience_->members,
                [this](const PictureAudience::Member& m) { return m.id == id_; });
  audience_.reset();
}

PictureHost* PictureSubscription::Host() const noexcept {
  return audience_ == nullptr ? nullptr : audience_->host;
}

PictureHost::PictureHost() : audience_(std::make_shared<PictureAudience>(this)) {}

PictureHost::~PictureHost() {
  // The subscriptions still held find the picture gone; no listener is told.
  audience_->host = nullptr;
  audience_->members.clear();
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

PictureSubscription PictureHost::Subscribe(PictureListener& listener) {
  std::vector<PictureAudience::Member>& members = audience_->members;
  if (std::any_of(members.begin(), members.end(),
                  [&](const PictureAudience::Member& m) { return m.listener == &listener; })) {
    throw std::logic_error("PictureHost::Subscribe: the listener is already subscribed");
  }
  const uint64_t id = ++audience_->last_id;
  members.push_back({id, &listener});
  return PictureSubscription(audience_, id);
}

void PictureHost::Announce(const PictureChange& change) {
  // Both are held here, not read from the picture: a listener may subscribe
  // others (told from the next change on), end subscriptions (those ended
  // are not told any more), or destroy the picture (which ends every
  // subscription, so nobody else is told).
  const std::shared_ptr<PictureAudience> audience = audience_;
  const std::vector<PictureAudience::Member> round = audience->members;
  for (const PictureAudience::Member& member : round) {
    if (audience->Has(member.id)) member.listener->PictureChanged(change);
  }
}
