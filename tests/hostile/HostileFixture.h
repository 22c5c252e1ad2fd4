// A main window that already holds a picture (loaded, drawn and autosaved)
// and a backup file, so that a hostile load can be checked against it: what
// the lists, the canvas and the two state files held before.
#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "model/DrawingFile.h"
#include "editor/Skicco.h"
#include "platform/qt/Application.h"
#include "support/WindowFixture.h"

class HostileFileTest : public WindowTest {
 protected:
  // What a hostile load must leave alone.
  struct State {
    std::string shapes;  // the lists as shape lines
    std::string autosave;
    std::string backup;
    QImage canvas;
  };

  void SetUp() override {
    WindowTest::SetUp();
    WriteFile("torolt_kepernyo.txt", kBackup);
    CreateWindows();
    // The deferred restore of the (empty) autosave runs first, as at the
    // first mouse movement after the start.
    AdvanceMs(600);
    Guarded([] { Form1->FormMouseMove(TShiftState{}, 5, 5); });
    WriteFile("elozo.txt", kEmptyPicture + kPreviousShapes);
    Guarded([this] { Form1->Rajz_Betolt(PathOf("elozo.txt")); });
    ASSERT_TRUE(dialogs.Messages().empty());
    ASSERT_EQ(ReadFile("utolso_allapot.txt"), kEmptyPicture + kPreviousShapes);
    previous_ = Current();
  }

  State Current() {
    State state;
    AppendShapeLines(Form1->shapes, state.shapes);
    state.autosave = ReadFile("utolso_allapot.txt");
    state.backup = ReadFile("torolt_kepernyo.txt");
    state.canvas = Form1->Canvas()->Image().copy();
    return state;
  }

  // The lists, the canvas and both state files are as before the load.
  void ExpectPreviousState() {
    const State state = Current();
    EXPECT_EQ(state.shapes, kPreviousShapes);
    EXPECT_EQ(state.autosave, previous_.autosave);
    EXPECT_EQ(state.backup, kBackup);
    EXPECT_TRUE(state.canvas == previous_.canvas) << "the canvas changed";
  }

  std::vector<ScriptedDialogs::Message> Boxes() const { return dialogs.Messages(); }

  static ScriptedDialogs::Message Message(const std::string& text) {
    return {ScriptedDialogs::Kind::kMessage, Application->Title(), text};
  }
  static ScriptedDialogs::Message Error(const std::string& text) {
    return {ScriptedDialogs::Kind::kError, Application->Title(), text};
  }

  // Loads as the load dialog does: the handler runs under the guard.
  void Load(const std::string& path) {
    dialogs.ClearMessages();
    Guarded([&path] { Form1->Rajz_Betolt(path); });
  }

  inline static const std::string kPreviousShapes =
      "V 10 20 110 220 clBlack 3\r\nT 300 200 100 50 clRed 2\r\n"
      "K 300 200 57 $0000A5FF 5\r\nR 400 300 100 clBlue 1\r\n";
  inline static const std::string kBackup =
      kEmptyPicture + "V 1 1 50 50 clGreen 4\r\n";

 private:
  State previous_;
};
