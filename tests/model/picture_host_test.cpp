#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/PictureHost.h"

namespace {

// A picture with no window behind it: only the lists and their announcements.
// The window's operations, when given a log, are written down in it.
class BarePicture : public PictureHost {
 public:
  BarePicture() = default;
  explicit BarePicture(std::vector<std::string>* log) : log_(log) {}
  virtual ~BarePicture() = default;
  BarePicture(const BarePicture&) = delete;
  BarePicture& operator=(const BarePicture&) = delete;

  void SavePicToFile(const std::string&) override { Log("SavePicToFile"); }
  void Rajz_Betolt(const std::string&) override { Log("Rajz_Betolt"); }
  void CanvasTorol() override { Log("CanvasTorol"); }
  void Rajz_Betolt_Strukturabol(bool) override { Log("Rajz_Betolt_Strukturabol"); }
  void UserDataStored() override { Log("UserDataStored"); }

 private:
  void Log(const char* call) {
    if (log_ != nullptr) log_->push_back(call);
  }
  std::vector<std::string>* log_ = nullptr;
};

// Writes down every change it is told of, with the list sizes it saw then.
// It subscribes when it is made and never leaves by hand: its subscription
// ends with it.
class Recorder final : public PictureListener {
 public:
  struct Seen {
    PictureChange::What what;
    ShapeKind kind;
    int32_t index;
    std::size_t count;  // the shapes in the picture when told (kNoPicture:
                        // told with the picture already gone)

    bool operator==(const Seen&) const = default;
  };

  static constexpr std::size_t kNoPicture = SIZE_MAX;

  explicit Recorder(PictureHost& picture) : subscription(picture.Subscribe(*this)) {}

  void PictureChanged(const PictureChange& change) override {
    const PictureHost* picture = subscription.Host();
    seen.push_back({change.what, change.kind, change.index,
                    picture == nullptr ? kNoPicture : picture->shapes.Count()});
    if (then) then();
  }
  bool HasPicture() const { return subscription.Host() != nullptr; }

  std::vector<Seen> seen;
  std::function<void()> then;  // run after writing a change down
  PictureSubscription subscription;
};

std::ostream& operator<<(std::ostream& out, const Recorder::Seen& s) {
  return out << (s.what == PictureChange::What::Replaced ? "Replaced" : "Removed")
             << " kind " << static_cast<int>(s.kind) << " index " << s.index
             << " with " << s.count << " shapes";
}

using What = PictureChange::What;

// Three lines, one circle, one rhombus.
ShapeLists FiveShapes() {
  ShapeLists lists;
  lists.vonalak = {{{0, 0}, {1, 1}, 1, 0, 0}, {{2, 2}, {3, 3}, 2, 0, 0},
                   {{4, 4}, {5, 5}, 3, 0, 0}};
  lists.korok = {{{10, 10}, 5, 1, 0, 0}};
  lists.rombuszok = {{{20, 20}, 6, 1, 0, 0}};
  return lists;
}

TEST(PictureHostTest, EveryChangeThatMovesOrDropsShapesIsAnnounced) {
  struct Case {
    const char* name;
    std::function<bool(PictureHost&)> change;  // false when nothing changed
    std::vector<Recorder::Seen> announced;
    std::vector<int32_t> lineWidths;  // the lines afterwards
  };
  const std::vector<Case> cases = {
      {"replaced", [](PictureHost& p) { p.ReplaceShapes(ShapeLists{}); return true; },
       {{What::Replaced, ShapeKind::None, 0, 0}}, {}},
      {"replaced by others",
       [](PictureHost& p) {
         ShapeLists one;
         one.vonalak = {{{7, 7}, {8, 8}, 9, 0, 0}};
         p.ReplaceShapes(one);
         return true;
       },
       {{What::Replaced, ShapeKind::None, 0, 1}}, {9}},
      {"cleared", [](PictureHost& p) { p.ClearShapes(); return true; },
       {{What::Replaced, ShapeKind::None, 0, 0}}, {}},
      {"middle line removed",
       [](PictureHost& p) { return p.RemoveShape(ShapeKind::Vonal, 1); },
       {{What::Removed, ShapeKind::Vonal, 1, 4}}, {1, 3}},
      {"last rhombus removed",
       [](PictureHost& p) { return p.RemoveShape(ShapeKind::Rombusz, 0); },
       {{What::Removed, ShapeKind::Rombusz, 0, 4}}, {1, 2, 3}},
      {"index past its list", [](PictureHost& p) { return p.RemoveShape(ShapeKind::Kor, 1); },
       {}, {1, 2, 3}},
      {"negative index", [](PictureHost& p) { return p.RemoveShape(ShapeKind::Vonal, -1); },
       {}, {1, 2, 3}},
      {"empty list", [](PictureHost& p) { return p.RemoveShape(ShapeKind::Teglalap, 0); },
       {}, {1, 2, 3}},
      {"no kind", [](PictureHost& p) { return p.RemoveShape(ShapeKind::None, 0); },
       {}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BarePicture picture;
    picture.ReplaceShapes(FiveShapes());
    Recorder recorder(picture);

    EXPECT_EQ(c.change(picture), !c.announced.empty());

    EXPECT_EQ(recorder.seen, c.announced);
    std::vector<int32_t> widths;
    for (const TVonalTeglalap& line : picture.vonalak) widths.push_back(line.width);
    EXPECT_EQ(widths, c.lineWidths);
  }
}

TEST(PictureHostTest, ListenersAreToldInTheirOrderUntilTheyAreRemoved) {
  BarePicture picture;
  picture.ReplaceShapes(FiveShapes());
  Recorder first(picture);
  Recorder second(picture);
  std::vector<const Recorder*> order;
  first.then = [&] { order.push_back(&first); };
  second.then = [&] { order.push_back(&second); };

  picture.RemoveShape(ShapeKind::Kor, 0);
  EXPECT_EQ(order, (std::vector<const Recorder*>{&first, &second}));

  first.subscription.End();
  picture.ClearShapes();
  EXPECT_EQ(first.seen.size(), 1u);
  ASSERT_EQ(second.seen.size(), 2u);
  EXPECT_EQ(second.seen[1].what, What::Replaced);
}

TEST(PictureHostTest, AListenerRemovedWhileAnotherIsToldHearsNoMore) {
  BarePicture picture;
  Recorder first(picture);
  Recorder second(picture);
  first.then = [&] { second.subscription.End(); };

  picture.ClearShapes();

  EXPECT_EQ(first.seen.size(), 1u);
  EXPECT_TRUE(second.seen.empty());
}

TEST(PictureHostTest, ThePictureAndItsListenersMayGoInEitherOrder) {
  for (const bool pictureFirst : {true, false}) {
    SCOPED_TRACE(pictureFirst ? "picture first" : "a listener first");
    auto picture = std::make_unique<BarePicture>();
    auto first = std::make_unique<Recorder>(*picture);
    auto second = std::make_unique<Recorder>(*picture);

    if (pictureFirst) {
      picture.reset();
      // Each finds its subscription ended, and its own going no longer
      // reaches the picture.
      EXPECT_FALSE(first->HasPicture());
      EXPECT_FALSE(second->HasPicture());
      first.reset();
      second.reset();
    } else {
      first.reset();
      // The one left goes on hearing; the one gone, which never left by
      // hand, is not told.
      picture->ClearShapes();
      EXPECT_EQ(second->seen.size(), 1u);
      picture.reset();
      EXPECT_FALSE(second->HasPicture());
      second.reset();
    }
  }
}

// Told of every change, with nothing else to do: for the subscriptions'
// own behaviour.
struct Counter final : PictureListener {
  void PictureChanged(const PictureChange&) override { ++told; }
  int told = 0;
};

TEST(PictureHostTest, ThePictureGoingTellsNoListenerAndEndsEverySubscription) {
  // A window that listens to its own picture: its listener goes with the
  // window's own members, before the picture part.
  class ListeningWindow final : public BarePicture {
   public:
    explicit ListeningWindow(std::vector<std::string>* log)
        : BarePicture(log), own(std::make_unique<Recorder>(*this)) {}
    std::unique_ptr<Recorder> own;
  };
  std::vector<std::string> calls;
  auto picture = std::make_unique<ListeningWindow>(&calls);
  Recorder leaver(*picture);   // leaves when told, after the first change
  Recorder caller(*picture);   // calls the window back when told
  Recorder watcher(*picture);  // only writes down
  caller.then = [&] {
    if (PictureHost* host = caller.subscription.Host()) host->CanvasTorol();
  };
  const Recorder* own = picture->own.get();
  picture->ClearShapes();
  ASSERT_EQ(own->seen.size(), 1u);
  ASSERT_EQ(calls, std::vector<std::string>{"CanvasTorol"});
  calls.clear();
  leaver.then = [&] { leaver.subscription.End(); };

  picture.reset();

  EXPECT_TRUE(calls.empty());
  for (const Recorder* r : {&leaver, &caller, &watcher}) {
    EXPECT_EQ(r->seen.size(), 1u);
    EXPECT_FALSE(r->HasPicture());
  }
  // Ending a subscription of a picture that has gone touches nothing.
  caller.subscription.End();
  EXPECT_FALSE(caller.HasPicture());
}

TEST(PictureHostTest, APictureDestroyedWhileItsListenersAreToldTellsNoMore) {
  // One of three listeners destroys the picture when told.
  struct Case {
    const char* name;
    std::size_t destroyer;
    bool endsEverySubscriptionFirst;  // nothing is left holding the listeners
  };
  const std::vector<Case> cases = {
      {"by the first", 0, false},
      {"by the middle one", 1, false},
      {"by the last", 2, false},
      {"by the first, after ending every subscription", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t destroyer = c.destroyer;
    std::vector<std::string> calls;
    auto picture = std::make_unique<BarePicture>(&calls);
    picture->ReplaceShapes(FiveShapes());
    std::vector<std::unique_ptr<Recorder>> listeners;
    for (int i = 0; i < 3; ++i) listeners.push_back(std::make_unique<Recorder>(*picture));
    Recorder& r = *listeners[destroyer];
    bool calledBack = false;
    r.then = [&] {
      if (c.endsEverySubscriptionFirst) {
        for (const auto& l : listeners) l->subscription.End();
      }
      picture.reset();
      // The listener that destroyed it, asking for it again, finds it gone.
      if (PictureHost* host = r.subscription.Host()) {
        calledBack = true;
        host->CanvasTorol();
      }
    };

    BarePicture* const raw = picture.get();
    raw->RemoveShape(ShapeKind::Vonal, 0);

    EXPECT_EQ(picture, nullptr);
    EXPECT_FALSE(calledBack);
    EXPECT_TRUE(calls.empty());
    for (std::size_t i = 0; i < listeners.size(); ++i) {
      SCOPED_TRACE("listener " + std::to_string(i));
      const std::vector<Recorder::Seen> told =
          i <= destroyer ? std::vector<Recorder::Seen>{{What::Removed, ShapeKind::Vonal, 0, 4}}
                         : std::vector<Recorder::Seen>{};
      EXPECT_EQ(listeners[i]->seen, told);
      EXPECT_FALSE(listeners[i]->HasPicture());
    }
    // They go after the picture, each ending its subscription.
    listeners.clear();
  }
}

TEST(PictureHostTest, ListenersLeavingOrJoiningWhileOthersAreToldSkipNoOne) {
  // Three listeners a, b, c, and d, which may join while they are told. At
  // the first change one of them does something; then a second change.
  struct Listeners {
    explicit Listeners(PictureHost& picture) : a(picture), b(picture), c(picture) {}
    Recorder a, b, c;
    std::optional<Recorder> d;
  };
  struct Case {
    const char* name;
    Recorder Listeners::*actor;
    std::function<void(PictureHost&, Listeners&)> act;
    std::vector<std::size_t> told;  // changes heard by a, b, c, d
  };
  const std::vector<Case> cases = {
      {"the first leaves", &Listeners::a,
       [](PictureHost&, Listeners& l) { l.a.subscription.End(); }, {1, 2, 2, 0}},
      {"the middle one leaves", &Listeners::b,
       [](PictureHost&, Listeners& l) { l.b.subscription.End(); }, {2, 1, 2, 0}},
      {"the last ends the first's", &Listeners::c,
       [](PictureHost&, Listeners& l) { l.a.subscription.End(); }, {1, 2, 2, 0}},
      {"the first leaves and joins again at the end", &Listeners::a,
       [](PictureHost& p, Listeners& l) {
         l.a.subscription.End();
         l.a.subscription = p.Subscribe(l.a);
       },
       {2, 2, 2, 0}},
      {"a new one joins", &Listeners::a,
       [](PictureHost& p, Listeners& l) { l.d.emplace(p); }, {2, 2, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BarePicture picture;
    Listeners l(picture);
    bool done = false;
    (l.*c.actor).then = [&] {
      if (!std::exchange(done, true)) c.act(picture, l);
    };

    picture.ClearShapes();
    picture.ClearShapes();

    const std::vector<std::size_t> told = {l.a.seen.size(), l.b.seen.size(), l.c.seen.size(),
                                           l.d ? l.d->seen.size() : 0};
    EXPECT_EQ(told, c.told);
  }
}

TEST(PictureHostTest, AListenerIsSubscribedToAPictureOnlyOnce) {
  BarePicture picture;
  Recorder recorder(picture);

  EXPECT_THROW((void)picture.Subscribe(recorder), std::logic_error);
  picture.ClearShapes();
  EXPECT_EQ(recorder.seen.size(), 1u);

  // Once its subscription has ended it may subscribe again.
  recorder.subscription.End();
  picture.ClearShapes();
  EXPECT_EQ(recorder.seen.size(), 1u);
  recorder.subscription = picture.Subscribe(recorder);
  picture.ClearShapes();
  EXPECT_EQ(recorder.seen.size(), 2u);

  // Another picture may take it at the same time.
  BarePicture other;
  Counter counter;
  const PictureSubscription first = picture.Subscribe(counter);
  const PictureSubscription second = other.Subscribe(counter);
  picture.ClearShapes();
  other.ClearShapes();
  EXPECT_EQ(counter.told, 2);
}

TEST(PictureSubscriptionTest, ASubscriptionEndsOnceWhereverItWasMoved) {
  // Listener a's and b's subscriptions, and a place a subscription may be
  // moved to.
  struct Subscriptions {
    PictureSubscription a, b;
    std::optional<PictureSubscription> kept;
  };
  struct Case {
    const char* name;
    std::function<void(Subscriptions&)> act;
    bool aTold, bTold;
    // The object that holds a's subscription afterwards.
    std::function<const PictureSubscription*(const Subscriptions&)> holderOfA;
  };
  const auto inA = [](const Subscriptions& s) { return &s.a; };
  const auto none = [](const Subscriptions&) -> const PictureSubscription* { return nullptr; };
  const auto inKept = [](const Subscriptions& s) { return &*s.kept; };
  const std::vector<Case> cases = {
      {"nothing done", [](Subscriptions&) {}, true, true, inA},
      {"ended", [](Subscriptions& s) { s.a.End(); }, false, true, none},
      {"ended twice", [](Subscriptions& s) { s.a.End(); s.a.End(); }, false, true, none},
      {"moved, the object moved from ended",
       [](Subscriptions& s) {
         s.kept.emplace(std::move(s.a));
         s.a.End();
       },
       true, true, inKept},
      {"moved, the object moved to destroyed",
       [](Subscriptions& s) {
         s.kept.emplace(std::move(s.a));
         s.kept.reset();
       },
       false, true, none},
      {"assigned over another", [](Subscriptions& s) { s.b = std::move(s.a); }, true, false,
       [](const Subscriptions& s) { return &s.b; }},
      {"assigned an empty one", [](Subscriptions& s) { s.a = PictureSubscription(); }, false,
       true, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BarePicture picture;
    Counter a, b;
    Subscriptions s{picture.Subscribe(a), picture.Subscribe(b), std::nullopt};

    c.act(s);
    picture.ClearShapes();

    EXPECT_EQ(a.told, c.aTold ? 1 : 0);
    EXPECT_EQ(b.told, c.bTold ? 1 : 0);
    const PictureSubscription* holder = c.holderOfA(s);
    if (holder != nullptr) {
      EXPECT_EQ(holder->Host(), &picture);
    }
    // An object whose subscription ended or moved away names no picture.
    if (holder != &s.a) {
      EXPECT_EQ(s.a.Host(), nullptr);
    }
  }
  EXPECT_EQ(PictureSubscription().Host(), nullptr);
}

}  // namespace
