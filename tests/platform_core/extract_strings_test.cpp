// ExtractStrings (shape line tokens and the file name split), StringReplace,
// AnsiContainsStr.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SysUtils.h"
#include "support/Timing.h"

namespace {

using Pieces = std::vector<std::string>;

// Collects into an empty vector, so the returned count must equal the number of pieces found.
Pieces Split(std::string_view separators, std::string_view whiteSpace,
             std::string_view content) {
  Pieces pieces;
  const int added = ExtractStrings(separators, whiteSpace, content, pieces);
  EXPECT_EQ(added, static_cast<int>(pieces.size()));
  return pieces;
}

// Blank as the only separator and no white space, the setting used for shape lines.
Pieces Tokens(std::string_view line) { return Split(" ", "", line); }

TEST(ExtractStrings, ShapeLineWithSingleBlanks) {
  EXPECT_EQ(Tokens("V 10 20 110 220 clBlack 3"),
            (Pieces{"V", "10", "20", "110", "220", "clBlack", "3"}));
}

// A quote opens a stretch closed only by the same quote character; separators inside do not cut,
// and the quotes stay in the piece.
TEST(ExtractStrings, QuotedStretchKeepsBlanksAndQuotes) {
  EXPECT_EQ(Tokens("V 1 '2 3' 4 5 clRed 3"),
            (Pieces{"V", "1", "'2 3'", "4", "5", "clRed", "3"}));
  EXPECT_EQ(Tokens("V 1 \"2 3\" 4"), (Pieces{"V", "1", "\"2 3\"", "4"}));
  // The other quote character inside a stretch is plain text.
  EXPECT_EQ(Tokens("a 'b \" c' d"), (Pieces{"a", "'b \" c'", "d"}));
  EXPECT_EQ(Tokens("a \"b ' c\" d"), (Pieces{"a", "\"b ' c\"", "d"}));
  // A quote inside a token opens a stretch there; the token goes on after it.
  EXPECT_EQ(Tokens("ab'c d'ef g"), (Pieces{"ab'c d'ef", "g"}));
  EXPECT_EQ(Tokens("''"), (Pieces{"''"}));
  EXPECT_EQ(Tokens("a '' b"), (Pieces{"a", "''", "b"}));
  // The first quote opens, the second closes after a, the third opens again and the fourth closes,
  // so "b c" never leaves a stretch and one piece results.
  EXPECT_EQ(Tokens("'a''b c'"), (Pieces{"'a''b c'"}));
}

TEST(ExtractStrings, UnclosedQuoteRunsToTheEnd) {
  EXPECT_EQ(Tokens("V 1 '2 3 4 5 clRed 3"), (Pieces{"V", "1", "'2 3 4 5 clRed 3"}));
  EXPECT_EQ(Tokens("'"), (Pieces{"'"}));
  EXPECT_EQ(Tokens("\""), (Pieces{"\""}));
  // Inside a stretch even CR and LF do not cut.
  EXPECT_EQ(Tokens("a 'b\r\nc"), (Pieces{"a", "'b\r\nc"}));
  EXPECT_EQ(Tokens("a 'b\nc' d"), (Pieces{"a", "'b\nc'", "d"}));
}

// Empty pieces are dropped, so a run of separators cuts only once and a blank-only text gives
// nothing.
TEST(ExtractStrings, RunsOfBlanksSeparateOnce) {
  EXPECT_EQ(Tokens("K  300   200 57 clRed 5"),
            Tokens("K 300 200 57 clRed 5"));
  EXPECT_EQ(Tokens("   a    b   "), (Pieces{"a", "b"}));
  EXPECT_EQ(Tokens("     "), Pieces{});
  EXPECT_EQ(Tokens(""), Pieces{});
}

// Only characters in the separator set cut; tab and control bytes belong to the token.
TEST(ExtractStrings, TabIsNoSeparatorWhenOnlyTheBlankIsGiven) {
  EXPECT_EQ(Tokens("V\t1\t2"), (Pieces{"V\t1\t2"}));
  EXPECT_EQ(Tokens("V 1\t2 3"), (Pieces{"V", "1\t2", "3"}));
  EXPECT_EQ(Tokens("\x01 \x7F"), (Pieces{"\x01", "\x7F"}));
}

// CR and LF cut even when the separator set is empty.
TEST(ExtractStrings, CrAndLfAlwaysCut) {
  EXPECT_EQ(Tokens("a\rb\nc\r\nd"), (Pieces{"a", "b", "c", "d"}));
  EXPECT_EQ(Split(".", "", "x\r\ny.z"), (Pieces{"x", "y", "z"}));
  EXPECT_EQ(Split("", "", "x\ny"), (Pieces{"x", "y"}));
}

TEST(ExtractStrings, CrAndLfAtTheStartOfAPieceAreSkipped) {
  EXPECT_EQ(Tokens("\r\n\r\nabc"), (Pieces{"abc"}));
  EXPECT_EQ(Tokens("\r\n"), Pieces{});
  EXPECT_EQ(Tokens("a \r\nb"), (Pieces{"a", "b"}));
  EXPECT_EQ(Split(".", "", "\n\r.\nx"), (Pieces{"x"}));
}

// White space is skipped only before a piece starts; once it has started, blanks are kept,
// including the trailing one in "a b ".
TEST(ExtractStrings, WhiteSpaceIsSkippedOnlyAtThePieceStart) {
  EXPECT_EQ(Split(",", " ", "  a b ,  c"), (Pieces{"a b ", "c"}));
  // The piece between the two commas holds only a tab, which is skipped, leaving it empty, so it
  // is dropped.
  EXPECT_EQ(Split(",", " \t", "\t a,\t,b"), (Pieces{"a", "b"}));
}

// Pieces already in the vector stay in front; the return value counts only the new ones.
TEST(ExtractStrings, AppendsAndCountsOnlyTheAddedPieces) {
  Pieces pieces{"old"};
  EXPECT_EQ(ExtractStrings(" ", "", "a b", pieces), 2);
  EXPECT_EQ(pieces, (Pieces{"old", "a", "b"}));
  EXPECT_EQ(ExtractStrings(" ", "", "   ", pieces), 0);
  EXPECT_EQ(pieces.size(), 3u);
}

// The s suffix keeps the embedded NUL in a std::string; a plain literal would end at it.
TEST(ExtractStrings, NulIsAnOrdinaryCharacter) {
  using namespace std::string_literals;
  EXPECT_EQ(Tokens("a b\0c d"s), (Pieces{"a", "b\0c"s, "d"}));
  EXPECT_EQ(Tokens("\0a"s), (Pieces{"\0a"s}));
  EXPECT_EQ(Tokens("R\0 1 2"s), (Pieces{"R\0"s, "1", "2"}));
  EXPECT_EQ(Tokens("\0"s), (Pieces{"\0"s}));
  EXPECT_EQ(Tokens("'a\0 b' c"s), (Pieces{"'a\0 b'"s, "c"}));
  // As a member of a set it separates or is skipped like any other.
  EXPECT_EQ(Split("\0"s, "", "a\0b"s), (Pieces{"a", "b"}));
  EXPECT_EQ(Split(" ", "\0"s, "\0\0a \0b"s), (Pieces{"a", "b"}));
  EXPECT_EQ(Split(".", "", "rajz\0.txt"s), (Pieces{"rajz\0"s, "txt"}));
}

// The optional last argument bounds the number of pieces added; 0 adds none, and an unclosed
// stretch still counts as a single piece.
TEST(ExtractStrings, StopsAfterTheMostPiecesAsked) {
  struct Case {
    const char* content;
    std::size_t most;
    Pieces pieces;
  };
  const Case cases[] = {
      {"V 1 2 3 4 clRed 3 extra more", 7, {"V", "1", "2", "3", "4", "clRed", "3"}},
      {"V 1 2 3", 7, {"V", "1", "2", "3"}},
      {"  a   b  ", 2, {"a", "b"}},
      {"a 'b c' d", 2, {"a", "'b c'"}},
      {"a 'b c", 2, {"a", "'b c"}},
      {"a b", 1, {"a"}},
      {"a b", 0, {}},
      {"", 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    Pieces pieces{"old"};
    const int added = ExtractStrings(" ", "", c.content, pieces, c.most);
    EXPECT_EQ(added, static_cast<int>(c.pieces.size()));
    Pieces expected{"old"};
    expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
    EXPECT_EQ(pieces, expected);
  }
}

// The content after the last piece asked for is not looked at: the first
// seven pieces of a text of twenty thousand tokens cost no more than a text
// of seven tokens. Looking through the rest would take tens of times as
// long.
TEST(ExtractStrings, AFewPiecesOfAHugeTextCostNoMoreThanAShortText) {
  // 20,000 tokens of " 1"; the first 14 characters hold exactly seven of them.
  std::string huge;
  for (int i = 0; i < 20'000; ++i) huge += " 1";
  const std::string_view seven = std::string_view(huge).substr(0, 14);
  Pieces ofSeven, ofHuge;
  const BestTimes best = BestOf(
      5,
      [&] {
        ofSeven.clear();
        ExtractStrings(" ", "", seven, ofSeven, 7);
      },
      [&] {
        ofHuge.clear();
        ExtractStrings(" ", "", huge, ofHuge, 7);
      });
  EXPECT_EQ(ofSeven, Pieces(7, "1"));
  EXPECT_EQ(ofHuge, Pieces(7, "1"));
  // The factor of 10 leaves room for timing noise, while scanning the remaining 40,000 characters
  // would exceed it.
  EXPECT_LT(best.second, 10 * best.first)
      << "seven tokens " << best.first << " s, twenty thousand " << best.second << " s";
}

TEST(ExtractStrings, Utf8StaysWhole) {
  EXPECT_EQ(Tokens("Kör Téglalap"), (Pieces{"Kör", "Téglalap"}));
  // Non-ASCII bytes in the separator set take no part.
  EXPECT_EQ(Split("\xC3\xB6", "", "Kör"), (Pieces{"Kör"}));
}

// A quote in a file name opens a stretch too: in a'b.txt the dot lies inside an unclosed stretch
// and does not cut, while a'b'.txt closes the stretch before the dot.
TEST(NameSplitRule, Pieces) {
  EXPECT_EQ(Split(".", "", "rajz."), (Pieces{"rajz"}));
  EXPECT_EQ(Split(".", "", "txt"), (Pieces{"txt"}));
  EXPECT_EQ(Split(".", "", ".txt"), (Pieces{"txt"}));
  EXPECT_EQ(Split(".", "", "..."), Pieces{});
  EXPECT_EQ(Split(".", "", "."), Pieces{});
  EXPECT_EQ(Split(".", "", ""), Pieces{});
  EXPECT_EQ(Split(".", "", "rajz..txt"), (Pieces{"rajz", "txt"}));
  EXPECT_EQ(Split(".", "", "mappa.x\\rajz"), (Pieces{"mappa", "x\\rajz"}));
  EXPECT_EQ(Split(".", "", "a'b.txt"), (Pieces{"a'b.txt"}));
  EXPECT_EQ(Split(".", "", "a'b'.txt"), (Pieces{"a'b'", "txt"}));
  EXPECT_EQ(Split("\\", "", "C:\\temp\\rajz"), (Pieces{"C:", "temp", "rajz"}));
  EXPECT_EQ(Split("\\", "", "C:\\rajzok\\haz.txt").back(), "haz.txt");
  EXPECT_EQ(Split("\\", "", "C:\\x'y\\haz.txt").back(), "x'y\\haz.txt");
  EXPECT_EQ(Split("\\", "", "\\\\"), Pieces{});
  EXPECT_EQ(Split("\\", "", ""), Pieces{});
}

// A character-by-character reading of the documented rule.
Pieces Reference(std::string_view separators, std::string_view whiteSpace,
                 std::string_view content) {
  Pieces pieces;
  std::string current;
  bool atStart = true;
  char quote = 0;
  for (char c : content) {
    if (atStart && (c == '\r' || c == '\n' ||
                    whiteSpace.find(c) != std::string_view::npos)) {
      continue;
    }
    atStart = false;
    // Inside a stretch everything is kept, separators and line ends included, until the same quote
    // character appears again.
    if (quote != 0) {
      current += c;
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      current += c;
      quote = c;
    } else if (c == '\r' || c == '\n' ||
               separators.find(c) != std::string_view::npos) {
      if (!current.empty()) pieces.push_back(current);
      current.clear();
      atStart = true;
    } else {
      current += c;
    }
  }
  // Whatever is left at the end, an unclosed stretch included, becomes the last piece.
  if (!current.empty()) pieces.push_back(current);
  return pieces;
}

// Random texts of up to 16 characters that matter to the rule (quotes,
// separators, white space, line ends, NUL), and the sets they are cut with.
const std::string kSeparatorChoices[] = {" ", ".", "\\", " ,", ""};
// A letter among the white-space choices checks that white space is whatever the set holds, not
// only blank-like characters.
const std::string kWhiteChoices[] = {"", " ", "\t", "a"};
std::string RandomText(std::mt19937& random) {
  // The explicit length of 12 takes the final NUL into the alphabet; without it the string would
  // end before the NUL.
  static const std::string alphabet("ab .\\'\"\r\n\t,\0", 12);
  std::uniform_int_distribution<std::size_t> length(0, 16);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string text;
  const std::size_t n = length(random);
  for (std::size_t k = 0; k < n; ++k) text += alphabet[pick(random)];
  return text;
}

// round % 5 picks the separators and (round / 5) % 4 the white space, so all 20 pairs recur in
// turn; the fixed seed makes a failing text reproducible.
TEST(ExtractStrings, RandomTextsAgreeWithTheRule) {
  std::mt19937 random(7u);
  for (int round = 0; round < 100000; ++round) {
    const std::string text = RandomText(random);
    const std::string& seps = kSeparatorChoices[static_cast<std::size_t>(round) % 5];
    const std::string& white =
        kWhiteChoices[static_cast<std::size_t>(round / 5) % 4];
    ASSERT_EQ(Split(seps, white, text), Reference(seps, white, text))
        << "separators \"" << seps << "\" white \"" << white << "\" text \""
        << text << '"';
  }
}

// One cutter, made once, cuts text after text as ExtractStrings does, each
// piece a view into the text it came from; a bound gives the first pieces.
TEST(StringCutter, CutsManyTextsAsTheRuleWithViews) {
  std::mt19937 random(11u);
  for (const std::string& seps : kSeparatorChoices) {
    for (const std::string& white : kWhiteChoices) {
      // One cutter is made for each pair and reused across 5000 texts, so it must carry no state
      // from one cut to the next.
      const StringCutter cutter(seps, white);
      for (int round = 0; round < 5000; ++round) {
        const std::string text = RandomText(random);
        const std::size_t most = static_cast<std::size_t>(round) % 5;
        const Pieces all = Reference(seps, white, text);
        // The expected pieces are the reference pieces, cut short at most; most runs from 0 to 4.
        const Pieces expected(all.begin(),
                              all.begin() + static_cast<std::ptrdiff_t>(
                                                std::min(most, all.size())));
        Pieces pieces;
        bool inText = true;
        const std::size_t cut = cutter.Cut(text, most, [&](std::string_view piece) {
          // Each piece must point into text itself, not into a copy.
          inText = inText && piece.data() >= text.data() &&
                   piece.data() + piece.size() <= text.data() + text.size();
          pieces.emplace_back(piece);
        });
        ASSERT_EQ(pieces, expected)
            << "separators \"" << seps << "\" white \"" << white << "\" text \""
            << text << "\" most " << most;
        ASSERT_EQ(cut, expected.size());
        ASSERT_TRUE(inText) << text;
      }
    }
  }
}

// Cutting takes time in proportion to the text: a text of 10,000 lines takes
// about as long as a hundred texts of 100 lines, where work that grew with
// the square of the text (copying what is left after each piece, say) would
// take a hundred times as long.
TEST(ExtractStrings, ALongTextTakesAsLongAsShortTextsOfTheSameLines) {
  // Seven tokens and a CR LF per line, so 100 lines give 700 pieces and 10,000 give 70,000.
  auto lines = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "V 10 20 110 220 clBlack 3\r\n";
    return text;
  };
  const std::string shortText = lines(100);
  const std::string longText = lines(10'000);
  int ofShort = 0;
  int ofLong = 0;
  // Both sides cut 10,000 lines in all, so only cost that grows faster than the text can push the
  // long side past ten times the short one.
  const BestTimes best = BestOf(
      5,
      [&] {
        for (int i = 0; i < 100; ++i) {
          Pieces pieces;
          ofShort = ExtractStrings(" ", "", shortText, pieces);
        }
      },
      [&] {
        Pieces pieces;
        ofLong = ExtractStrings(" ", "", longText, pieces);
      });
  EXPECT_EQ(ofShort, 700);
  EXPECT_EQ(ofLong, 70'000);
  EXPECT_LT(best.second, 10 * best.first)
      << "100 texts of 100 lines " << best.first << " s, one of 10,000 lines " << best.second
      << " s";
}

// Matches are replaced left to right without overlap, and inserted text is not searched again: aaa
// becomes six a's, and aaaa with aa becomes bb. An empty pattern changes nothing.
TEST(StringReplace, ReplacesEveryOccurrence) {
  EXPECT_EQ(StringReplace("2000.01.02", ".", "/"), "2000/01/02");
  EXPECT_EQ(StringReplace("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(StringReplace("aaaa", "aa", "b"), "bb");
  EXPECT_EQ(StringReplace("abc", "x", "y"), "abc");
  EXPECT_EQ(StringReplace("abc", "", "y"), "abc");
  EXPECT_EQ(StringReplace("", "a", "b"), "");
  EXPECT_EQ(StringReplace("a.b.", ".", ""), "ab");
  EXPECT_EQ(StringReplace("Kör.Kör", "ö", "o"), "Kor.Kor");
  EXPECT_EQ(StringReplace("ABab", "a", "x"), "ABxb");  // case-sensitive
}

// An empty needle is never found, even in an empty text, unlike std::string::find, which finds an
// empty string at position 0.
TEST(AnsiContainsStr, CaseSensitiveSubstringTest) {
  EXPECT_TRUE(AnsiContainsStr("Kiss Anna", " "));
  EXPECT_TRUE(AnsiContainsStr("a@b.hu", "@"));
  EXPECT_TRUE(AnsiContainsStr("abc", "abc"));
  EXPECT_TRUE(AnsiContainsStr("Fő utca 1", "1"));
  EXPECT_FALSE(AnsiContainsStr("abc", "B"));
  EXPECT_FALSE(AnsiContainsStr("", "a"));
  EXPECT_FALSE(AnsiContainsStr("abc", "abcd"));
  EXPECT_FALSE(AnsiContainsStr("abc", ""));
  EXPECT_FALSE(AnsiContainsStr("", ""));
}

}  // namespace
