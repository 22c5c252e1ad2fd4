// The segment test against its full computation for any seven 32-bit
// arguments, and for points placed close to the segment and to the edge of
// the box around it, where a shortcut could go wrong: the same answer, or the
// same error, every time.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>

#include "FuzzCheck.h"
#include "SegmentReference.h"
#include "model/HitTest.h"

namespace {

void Check(int32_t X, int32_t Y, int32_t PX, int32_t PY, int32_t QX, int32_t QY,
           int32_t width) {
  const SegmentOutcome expected =
      OutcomeOf([&] { return ReferenceSegmentTest(X, Y, PX, PY, QX, QY, width); });
  const SegmentOutcome actual =
      OutcomeOf([&] { return Eger_Vonalon_Rajta_Van(X, Y, PX, PY, QX, QY, width); });
  FUZZ_CHECK(actual == expected);
}

int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  int32_t v[7] = {};
  std::memcpy(v, data, std::min(size, sizeof v));
  const auto [X, Y, PX, PY, QX, QY, width] = v;
  Check(X, Y, PX, PY, QX, QY, width);
  Check(X, Y, PX, PY, QX, QY, HitTolerance(width));

  // The same segment with the point moved near it: small offsets from P, Q
  // and the corners of the box widened by twice the tolerance.
  const int32_t prox = HitTolerance(width % 4096);
  const auto dx = static_cast<int8_t>(X);
  const auto dy = static_cast<int8_t>(Y);
  const int64_t m = 2 * int64_t{prox};
  for (const int64_t bx : {int64_t{PX}, int64_t{QX}, int64_t{PX} - m, int64_t{QX} + m}) {
    for (const int64_t by : {int64_t{PY}, int64_t{QY}, int64_t{PY} - m, int64_t{QY} + m}) {
      Check(Wrap(bx + dx), Wrap(by + dy), PX, PY, QX, QY, prox);
    }
  }
  return 0;
}
