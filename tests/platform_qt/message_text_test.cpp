// Cutting a message box text to a number of rows and columns.
#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "platform/qt/MessageText.h"
#include "support/Timing.h"

namespace {

const QString kEllipsis(QChar(0x2026));

TEST(CutMessageText, TextsThatFitStayAsTheyAre) {
  struct Case {
    const char* text;
    qsizetype columns, rows;
  };
  const std::vector<Case> cases = {
      {"", 10, 1},
      {"Integer overflow.", 17, 1},                       // exactly one full row
      {"Aktuális Felhasználó:\n\nKiss Anna", 40, 3},      // an empty line takes a row
      {"0123456789abcdefghij", 10, 2},                   // wraps into two full rows
      {"a\nb\nc\nd", 1, 4},                               // one row per line
      {"a\n", 5, 2},                                      // the line after the break
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(CutMessageText(text, c.columns, c.rows), text);
  }
}

TEST(CutMessageText, WhatDoesNotFitEndsInAnEllipsis) {
  struct Case {
    const char* name;
    QString text;
    qsizetype columns, rows;
    QString cut;
  };
  const std::vector<Case> cases = {
      {"a long line", "0123456789abcdefghijK", 10, 2, "0123456789abcdefghi" + kEllipsis},
      {"a long line in one row", "abcdef", 4, 1, "abc" + kEllipsis},
      {"too many lines", "1\n2\n3\n4\n5", 10, 3, "1\n2\n3" + kEllipsis},
      {"too many lines, the last one full", "ab\ncd\nef\ngh", 2, 3, "ab\ncd\ne" + kEllipsis},
      {"a long line before more lines", "Heading\n" + QString(100, 'x') + "\nlast", 10, 4,
       "Heading\n" + QString(29, 'x') + kEllipsis},
      {"a line break right at the end of the room", "abcd\nef", 4, 1, "abc" + kEllipsis},
      {"a trailing line break needs its own row", "abc\n", 10, 1, "abc" + kEllipsis},
      {"no room at all", "abc", 0, 0, kEllipsis},
      {"a surrogate pair stays whole",
       "ab" + QString::fromUtf8("\xF0\x9F\x98\x80") + "cd", 3, 1, "ab" + kEllipsis},
      // The room ends after the high half of the pair: the cut steps back
      // before the whole pair.
      {"a cut between the halves of a surrogate pair",
       "abc" + QString::fromUtf8("\xF0\x9F\x98\x80") + "d", 5, 1, "abc" + kEllipsis},
      {"the same on a later row",
       "x\nabc" + QString::fromUtf8("\xF0\x9F\x98\x80") + "d", 5, 2, "x\nabc" + kEllipsis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CutMessageText(c.text, c.columns, c.rows), c.cut);
  }
}

// Only the beginning that fits is looked at, so a text of a million
// characters is cut as fast as one of ten thousand. Looking through the whole
// text would take a hundred times as long.
TEST(CutMessageText, AHugeTextIsCutAsFastAsAShortOne) {
  const QString huge(1'000'000, QLatin1Char('x'));
  const QString shortText = huge.left(10'000);
  QString ofShort, ofHuge;
  const BestTimes best = BestOf(
      5, [&] { ofShort = CutMessageText(shortText, 120, 40); },
      [&] { ofHuge = CutMessageText(huge, 120, 40); });
  const QString cut = QString(120 * 40 - 1, QLatin1Char('x')) + kEllipsis;
  EXPECT_EQ(ofShort, cut);
  EXPECT_EQ(ofHuge, cut);
  EXPECT_LT(best.second, 10 * best.first)
      << "10,000 characters " << best.first << " s, 1,000,000 " << best.second << " s";
}

}  // namespace
