// A hostile user data file at start-up: NUL bytes and invalid UTF-8 are
// announced as text, a postal code beyond the 32-bit range or a file that
// cannot be read gives its error box, and the start goes on to its end in
// every case (state files, tool, context menu). A name line of megabytes
// starts as fast as a short one.
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <functional>
#include <string>
#include <vector>

#include "editor/Skicco.h"
#include "platform/core/FileSystem.h"
#include "platform/qt/Application.h"
#include "platform/qt/Dialogs.h"
#include "support/ShapeKindPrint.h"
#include "support/MessageBoxWatch.h"
#include "support/Timing.h"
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
    EXPECT_EQ(Form1->aktiv_button, ShapeKind::Vonal);
    EXPECT_NE(Form1->DeleteItem, nullptr);

    Application->DestroyForms();
    dialogs.ClearMessages();
    for (const char* name : {"FelhAdatok.txt", "utolso_allapot.txt", "torolt_kepernyo.txt"}) {
      ::unlink(PathOf(name).c_str());
      ::rmdir(PathOf(name).c_str());
    }
  }
}

// A name line of 10 MB: the start-up box records the whole text, the real
// box shows what fits of it and stays on the screen, and the start takes
// about as long as with a name of 100 kB. Laying out the whole name would
// take tens of times as long.
TEST_F(UserDataStartTest, ANameLineOfTenMegabytesStartsAsFastAsAShortOne) {
  auto nameOf = [](std::size_t size) {
    std::string name;
    while (name.size() < size) name += "Kovács Árpád ";
    return name;
  };
  const std::string name = nameOf(10'000'000);
  const std::string rest = "\r\nx@y.hu\r\n1999/06/01\r\nFő utca 1\r\n1234\r\n";
  // Two start folders: one with the long name, one with the short one.
  for (const auto& [folder, folderName] :
       {std::pair{"nagy", name}, std::pair{"kicsi", nameOf(100'000)}}) {
    ASSERT_EQ(::mkdir(PathOf(folder).c_str(), 0755), 0);
    WriteFile(std::string(folder) + "/FelhAdatok.txt", folderName + rest + "\r\n");
  }
  // Ends the program started last, if any, and starts it in the folder.
  auto start = [this](const char* folder) {
    Application->DestroyForms();
    SetCurrentDir(PathOf(folder));
    CreateWindows();
    SetCurrentDir(Dir());
  };

  start("nagy");
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  // Compared without printing megabytes on a failure.
  EXPECT_TRUE(dialogs.Messages()[0].text ==
              "Aktuális Felhasználó:\r\n\r\n" + name + rest.substr(0, rest.size() - 2))
      << "the recorded text is not the whole text";

  SetDialogs(nullptr);
  OpenBox seen;
  auto startAnswering = [&](const char* folder) {
    WhenBoxOpens([&seen](QMessageBox* b) {
      seen = Observe(b);
      b->buttons().front()->click();
    });
    start(folder);
  };
  const BestTimes best = BestOf(
      3, [&] { startAnswering("kicsi"); }, [&] { startAnswering("nagy"); });
  SetDialogs(&dialogs);
  EXPECT_LT(best.second, 10 * best.first)
      << "a name of 100 kB " << best.first << " s, 10 MB " << best.second << " s";
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.contains(seen.frame));
  EXPECT_TRUE(screen.contains(seen.button));
  EXPECT_TRUE(seen.text.startsWith(QStringLiteral("Aktuális Felhasználó:\n\nKovács Árpád")));
  EXPECT_TRUE(seen.text.endsWith(QChar(0x2026)));
  // The last start, with the long name, went on to its end.
  EXPECT_TRUE(Form1->customer.nev == name);
  EXPECT_EQ(Form1->ButtonFelhAdatok->Caption(), "Felhasználói Adatok Módosítása");
}

}  // namespace
