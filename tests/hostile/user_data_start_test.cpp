// A hostile user data file at start-up: NUL bytes and invalid UTF-8 are
// announced as text, a postal code beyond the 32-bit range or a file that
// cannot be read gives its error box, and the start goes on to its end in
// every case (state files, tool, context menu).
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/Skicco.h"
#include "platform/Application.h"
#include "support/WindowFixture.h"

namespace {

using namespace std::string_literals;

class UserDataStartTest : public WindowTest {};

TEST_F(UserDataStartTest, AHostileUserDataFileNeverStopsTheStart) {
  using Message = ScriptedDialogs::Message;
  const std::string title = Application->Title();
  auto message = [&title](const std::string& text) {
    return Message{ScriptedDialogs::Kind::kMessage, title, text};
  };
  auto error = [&title](const std::string& text) {
    return Message{ScriptedDialogs::Kind::kError, title, text};
  };
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> make;
    std::vector<Message> boxes;
    std::string name;  // customer.nev afterwards
  };
  auto write = [](const std::string& bytes) {
    return [bytes](const std::string& path) {
      std::FILE* f = std::fopen(path.c_str(), "wb");
      ASSERT_NE(f, nullptr);
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    };
  };
  const std::vector<Case> cases = {
      {"NUL bytes and Windows-1250 text",
       write("Kov\xe1""cs\0 \xc1rp\xe1""d\r\nx@y.hu\r\n\0\r\n\xff\r\n 1234 x\r\n"s),
       {message("Aktuális Felhasználó:\r\n\r\nKovács\0 Árpád\r\nx@y.hu\r\n\0\r\n˙\r\n1234"s)},
       "Kovács\0 Árpád"s},
      {"the smallest postal code", write("a\r\nb\r\nc\r\nd\r\n-2147483648\r\n"),
       {message("Aktuális Felhasználó:\r\n\r\na\r\nb\r\nc\r\nd\r\n-2147483648")}, "a"},
      {"a postal code beyond the range", write("a\r\nb\r\nc\r\nd\r\n2147483648\r\n"),
       {error("Invalid numeric input.")}, "a"},
      {"a postal code of 9 hexadecimal digits", write("a\r\nb\r\nc\r\nd\r\n$100000000\r\n"),
       {error("Invalid numeric input.")}, "a"},
      {"a named pipe",
       [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
       {error("File access denied.")}, ""},
      {"a folder", [](const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0); },
       {}, ""},
      {"a symbolic link loop",
       [](const std::string& path) { ASSERT_EQ(::symlink("FelhAdatok.txt", path.c_str()), 0); },
       {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make(PathOf("FelhAdatok.txt"));
    CreateWindows();
    EXPECT_EQ(dialogs.Messages(), c.boxes);
    EXPECT_EQ(Form1->customer.nev, c.name);
    // The rest of the start ran.
    EXPECT_EQ(ReadFile("utolso_allapot.txt"), "");
    EXPECT_EQ(ReadFile("torolt_kepernyo.txt"), "");
    EXPECT_EQ(Form1->aktiv_button, "Vonal");
    EXPECT_NE(Form1->DeleteItem, nullptr);

    Application->DestroyForms();
    dialogs.ClearMessages();
    for (const char* name : {"FelhAdatok.txt", "utolso_allapot.txt", "torolt_kepernyo.txt"}) {
      ::unlink(PathOf(name).c_str());
      ::rmdir(PathOf(name).c_str());
    }
  }
}

}  // namespace
