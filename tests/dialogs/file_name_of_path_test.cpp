// The file name both file dialogs take from a picked file's path: its last
// "/"-separated piece, empty pieces dropped; no piece at all gives nothing
// (the dialog then leaves its field or label as it was).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dialogs/FileBrowser.h"

namespace {

TEST(FileNameOfPath, TheLastNonEmptyPieceOrNothing) {
  struct Case {
    const char* path;
    std::optional<std::string> name;
  };
  const Case cases[] = {
      {"/home/user/rajz.txt", "rajz.txt"},
      {"rajz.txt", "rajz.txt"},
      {"/home/user/", "user"},
      {"/a//b", "b"},
      {"/mappa/a b.txt", "a b.txt"},
      // A quoted stretch is not cut at "/".
      {"/x/'a/b'", "'a/b'"},
      {"", std::nullopt},
      {"/", std::nullopt},
      {"///", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileNameOfPath(c.path), c.name) << "path \"" << c.path << "\"";
  }
}

}  // namespace
