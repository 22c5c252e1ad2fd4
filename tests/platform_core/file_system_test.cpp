// The file system calls: existence, creation, the current directory and the
// absolute form of a path.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/TempDirFixture.h"
#include "platform/core/Errors.h"
#include "platform/core/FileSystem.h"

namespace {

class FileSystemTest : public TempDirTest {};

// FileExists judges the target a link names: a link to a file counts, while a folder, a link to a
// folder, a dangling link, a missing name and the empty path all give false.
TEST_F(FileSystemTest, FileExistsOnlyForFiles) {
  ASSERT_EQ(::mkdir("folder", 0755), 0);
  WriteBytes("file.txt", "");
  ASSERT_EQ(::symlink("file.txt", "to-file"), 0);
  ASSERT_EQ(::symlink("folder", "to-folder"), 0);
  ASSERT_EQ(::symlink("gone.txt", "dangling"), 0);
  struct Case {
    const char* path;
    bool exists;
  };
  for (const Case& c : std::vector<Case>{{"file.txt", true},
                                         {"to-file", true},
                                         {"folder", false},
                                         {"to-folder", false},
                                         {"dangling", false},
                                         {"missing.txt", false},
                                         {"", false}}) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileExists(c.path), c.exists);
  }
}

TEST_F(FileSystemTest, CreateEmptyFileCreatesOrEmpties) {
  CreateEmptyFile("state.txt");
  EXPECT_TRUE(FileExists("state.txt"));
  EXPECT_EQ(ReadBytes("state.txt"), "");
  // Content is written first so the second call shows that CreateEmptyFile truncates an existing
  // file rather than leaving it alone.
  WriteBytes("state.txt", "content");
  CreateEmptyFile("state.txt");
  EXPECT_EQ(ReadBytes("state.txt"), "");
}

TEST_F(FileSystemTest, CreateEmptyFileNamesTheFullPathAndTheReason) {
  WriteBytes("plain.txt", "x");
  struct Case {
    std::string path;
    std::string message;
  };
  // Relative paths are expected to resolve against root_, the current directory here, and to be
  // collapsed lexically: "./sub/../nodir" reports root_/nodir although sub does not exist. The
  // empty path stays "" in the message.
  const std::vector<Case> cases = {
      {"nodir/x.txt",
       "Cannot create file \"" + root_ + "/nodir/x.txt\". No such file or directory"},
      {"./sub/../nodir/x.txt",
       "Cannot create file \"" + root_ + "/nodir/x.txt\". No such file or directory"},
      {root_ + "/plain.txt/x.txt",
       "Cannot create file \"" + root_ + "/plain.txt/x.txt\". Not a directory"},
      {"", "Cannot create file \"\". No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      CreateEmptyFile(c.path);
      ADD_FAILURE() << "no error";
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST_F(FileSystemTest, CurrentDirectory) {
  ASSERT_EQ(::mkdir("sub", 0755), 0);
  WriteBytes("plain.txt", "x");
  SetCurrentDir("sub");
  EXPECT_EQ(GetCurrentDir(), root_ + "/sub");
  SetCurrentDir(root_);
  EXPECT_EQ(GetCurrentDir(), root_);

  struct Case {
    std::string dir;
    int code;
    std::string message;
  };
  // A missing or empty directory maps to kIoFileNotFound, and a regular file to
  // kIoInvalidFilename; each must raise EInOutError with that code and text.
  for (const Case& c : std::vector<Case>{
           {"missing", kIoFileNotFound, "File not found"},
           {"", kIoFileNotFound, "File not found"},
           {"plain.txt", kIoInvalidFilename, "Invalid filename"},
       }) {
    SCOPED_TRACE(c.dir);
    try {
      SetCurrentDir(c.dir);
      ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode(), c.code);
      EXPECT_EQ(e.Message(), c.message);
    }
    // A failed SetCurrentDir must leave the current directory where it was, so each case starts
    // from root_.
    EXPECT_EQ(GetCurrentDir(), root_);
  }
}

TEST_F(FileSystemTest, ExpandFileNameIsLexical) {
  // The link points outside root_, so resolving it before ".." would give /c.txt instead of
  // root_/c.txt.
  ASSERT_EQ(::symlink("/usr", "link"), 0);
  struct Case {
    std::string path;
    std::string full;
  };
  for (const Case& c : std::vector<Case>{
           {"a.txt", root_ + "/a.txt"},
           {"./x/../b.txt", root_ + "/b.txt"},
           {"sub/", root_ + "/sub/"},
           {".", root_},
           {"link/../c.txt", root_ + "/c.txt"},  // links are not followed
           {"/x//y/./z", "/x/y/z"},
           {"/../..", "/"},
           {"/", "/"},
           {"", ""},
       }) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExpandFileName(c.path), c.full);
  }
}

// The rule ExpandFileName follows, written out component by component.
std::string ExpectedExpansion(const std::string& currentDir,
                              const std::string& path) {
  // An empty path expands to "", not to the current directory.
  if (path.empty()) return "";
  const std::string full = path.front() == '/' ? path : currentDir + "/" + path;
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The `<=` lets the text after the last slash be read as a component; for "/a/" the loop sees
  // "", "a", "" and stops once start reaches 4.
  while (start <= full.size()) {
    std::size_t slash = full.find('/', start);
    if (slash == std::string::npos) slash = full.size();
    const std::string part = full.substr(start, slash - start);
    start = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();  // never above the root
      continue;
    }
    parts.push_back(part);
  }
  std::string result;
  for (const std::string& part : parts) result += "/" + part;
  // When every component cancels out, as in "/../..", the result is the root, and no slash is
  // appended, so "/" never becomes "//".
  if (result.empty()) return "/";
  // A trailing slash survives only if the input had one: "sub/" gives root_ + "/sub/", while "."
  // gives plain root_.
  if (path.back() == '/') result += '/';
  return result;
}

// Every path of up to four components among "a", "bc", ".", ".." and the
// empty one, relative and absolute, with and without a "/" at the end,
// expanded in a folder and in the root.
TEST_F(FileSystemTest, ExpandFileNameFollowsItsRuleForEveryShortPath) {
  const std::vector<std::string> components = {"a", "bc", ".", "..", ""};
  // Starts with the empty path; after the loop it holds 1 + 5 + 25 + 125 + 625 = 781 relative
  // paths.
  std::vector<std::string> relative = {""};
  std::vector<std::string> level = {""};
  for (int depth = 1; depth <= 4; ++depth) {
    std::vector<std::string> next;
    for (const std::string& head : level) {
      for (const std::string& part : components) {
        // Depth 1 takes the bare component, so no relative path starts with a slash of its own.
        next.push_back(depth == 1 ? part : head + "/" + part);
      }
    }
    relative.insert(relative.end(), next.begin(), next.end());
    level = std::move(next);
  }
  // With "/" as the current directory, a relative path is joined as "//" + path, which the rule
  // must collapse like any doubled slash.
  for (const std::string& dir : {root_, std::string("/")}) {
    SetCurrentDir(dir);
    int failures = 0;
    for (const std::string& tail : relative) {
      for (const std::string& path :
           {tail, "/" + tail, tail + "/", "/" + tail + "/"}) {
        const std::string expected = ExpectedExpansion(dir, path);
        const std::string got = ExpandFileName(path);
        // Every mismatch is counted, but only the first ten per directory are reported, which
        // keeps the output short when the rule is broken across thousands of paths.
        if (got != expected && ++failures <= 10) {
          ADD_FAILURE() << "in \"" << dir << "\": \"" << path << "\" gives \""
                        << got << "\", not \"" << expected << "\"";
        }
      }
    }
    EXPECT_EQ(failures, 0) << "in \"" << dir << "\"";
  }
}

}  // namespace
