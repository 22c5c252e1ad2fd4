// The application title and the default error box text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/qt/AppText.h"

namespace {

TEST(ApplicationTitle, FileNameCutAtItsFirstDotWithTheRestInLowerCase) {
  struct Case {
    const char* path;
    const char* title;
  };
  for (const Case& c : std::vector<Case>{
           {"/usr/bin/Skicco", "Skicco"},
           {"SKICCO.EXE", "Skicco"},
           {"/opt/app/my.prog.x", "my"},     // the first character is kept
           {"/home/a.b/SkIcCo", "Skicco"},   // dots in folders do not count
           {"./build/ÁRVÍZ", "Árvíz"},
           {"/x/ŐRSÉG.bin", "Őrség"},
           {"/x/\xF0\x9D\x90\x80" "BC", "\xF0\x9D\x90\x80" "bc"},  // first char outside the BMP
           {"/x/.hidden", ""},
           {"", ""},
       }) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ApplicationTitleFromPath(c.path), c.title);
  }
}

TEST(ErrorBoxText, AddsAFullStopAfterCharactersSortingAfterIt) {
  struct Case {
    const char* message;
    const char* shown;
  };
  for (const Case& c : std::vector<Case>{
           {"Range check error", "Range check error."},
           {"'abc' is not a valid date", "'abc' is not a valid date."},
           {"I/O error 21", "I/O error 21."},
           {"path/", "path/."},                 // '/' is right after '.'
           {"abc.", "abc."},
           {"x!", "x!"},
           {"a-", "a-"},                        // '-' is right before '.'
           {"Cannot create file \"x\". Permission denied",
            "Cannot create file \"x\". Permission denied."},
           {"Hibás érték: ő", "Hibás érték: ő."},
           {"line\r\n", "line\r\n"},
           {"", ""},
       }) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(ErrorBoxText(c.message), c.shown);
  }
}

}  // namespace
