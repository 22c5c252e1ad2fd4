#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/PictureHost.h"

namespace {

// A picture with no window behind it: only the lists and their announcements.
class BarePicture final : public PictureHost {
 public:
  void SavePicToFile(const std::string&) override {}
  void Rajz_Betolt(const std::string&) override {}
  void CanvasTorol() override {}
  void Rajz_Betolt_Strukturabol(bool) override {}
  void UserDataStored() override {}
};

// Writes down every change it is told of, with the list sizes it saw then.
// It removes itself from the picture it listens to when it goes, unless that
// picture went first.
class Recorder final : public PictureListener {
 public:
  struct Seen {
    PictureChange::What what;
    ShapeKind kind;
    int32_t index;
    std::size_t count;  // the shapes in the picture when told

    bool operator==(const Seen&) const = default;
  };

  explicit Recorder(PictureHost& picture) : picture_(&picture) {}
  ~Recorder() {
    if (picture_ != nullptr) picture_->RemoveListener(*this);
  }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  void PictureChanged(const PictureChange& change) override {
    seen.push_back({change.what, change.kind, change.index, picture_->shapes.Count()});
    if (then) then();
  }
  void PictureGone() override { picture_ = nullptr; }
  bool HasPicture() const { return picture_ != nullptr; }

  std::vector<Seen> seen;
  std::function<void()> then;  // run after writing a change down

 private:
  PictureHost* picture_;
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
    picture.AddListener(recorder);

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
  picture.AddListener(first);
  picture.AddListener(second);

  picture.RemoveShape(ShapeKind::Kor, 0);
  EXPECT_EQ(order, (std::vector<const Recorder*>{&first, &second}));

  picture.RemoveListener(first);
  picture.ClearShapes();
  EXPECT_EQ(first.seen.size(), 1u);
  ASSERT_EQ(second.seen.size(), 2u);
  EXPECT_EQ(second.seen[1].what, What::Replaced);
}

TEST(PictureHostTest, AListenerRemovedWhileAnotherIsToldHearsNoMore) {
  BarePicture picture;
  Recorder first(picture);
  Recorder second(picture);
  first.then = [&] { picture.RemoveListener(second); };
  picture.AddListener(first);
  picture.AddListener(second);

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
    picture->AddListener(*first);
    picture->AddListener(*second);

    if (pictureFirst) {
      picture.reset();
      // Each was told, and its own going no longer reaches the picture.
      EXPECT_FALSE(first->HasPicture());
      EXPECT_FALSE(second->HasPicture());
      first.reset();
      second.reset();
    } else {
      first.reset();
      // The one left goes on hearing; the one gone is not told.
      picture->ClearShapes();
      EXPECT_EQ(second->seen.size(), 1u);
      picture.reset();
      EXPECT_FALSE(second->HasPicture());
      second.reset();
    }
  }
}

}  // namespace
