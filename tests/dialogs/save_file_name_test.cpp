// The save dialog's ".txt" rule, as the "Mentés" button applies it: the
// typed text, with ".txt" added unless its last dot-separated piece is
// exactly "txt"; no piece at all gives the empty name.
#include <gtest/gtest.h>

#include "dialogs/SaveFileName.h"

namespace {

TEST(SaveFileName, TxtIsAddedUnlessTheLastDotPieceIsExactlyTxt) {
  struct Case {
    const char* typed;
    const char* name;
  };
  const Case cases[] = {
      {"rajz", "rajz.txt"},
      {"rajz.txt", "rajz.txt"},
      {"rajz.TXT", "rajz.TXT.txt"},
      {"rajz.", "rajz..txt"},
      {"rajz..txt", "rajz..txt"},
      {"rajz.b", "rajz.b.txt"},
      {"txt", "txt"},
      {".txt", ".txt"},
      {"mappa.x\\rajz", "mappa.x\\rajz.txt"},
      {"C:\\temp\\rajz", "C:\\temp\\rajz.txt"},
      // A quoted piece runs on to its closing quote, dots included.
      {"a'b.txt", "a'b.txt.txt"},
      {"a'b'.txt", "a'b'.txt"},
      {"", ""},
      {".", ""},
      {"...", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaveFileNameFor(c.typed), c.name) << "typed \"" << c.typed << "\"";
  }
}

}  // namespace
