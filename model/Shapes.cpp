/*
 * Looks up or removes one stored shape by kind and index through WithKindList, so one generic
 * lambda serves all four list types; an index out of range, or None, makes StyleAt raise
 * ERangeError and RemoveShape return false.
 */
#include "model/Shapes.h"

#include <cstddef>
#include <optional>

#include "platform/core/Errors.h"

namespace {

template <class List>
bool InRange(const List& list, int32_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

}  // namespace

ShapeStyle StyleAt(ShapeLists& lists, ShapeKind kind, int32_t index) {
  // Stays empty when the lambda never runs (None) or returns early.
  std::optional<ShapeStyle> style;
  WithKindList(lists, kind, [&](auto& list) {
    if (!InRange(list, index)) return;
    auto& s = list[static_cast<std::size_t>(index)];
    style.emplace(ShapeStyle{s.width, s.color});
  });
  if (!style) throw ERangeError();
  return *style;
}

bool RemoveShape(ShapeLists& lists, ShapeKind kind, int32_t index) {
  bool removed = false;
  WithKindList(lists, kind, [&](auto& list) {
    if (!InRange(list, index)) return;
    list.erase(list.begin() + index);
    removed = true;
  });
  return removed;
}
