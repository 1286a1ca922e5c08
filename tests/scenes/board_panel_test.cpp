// The BOARD panel in the shipped menu, against a stand-in client whose answers the test sets:
// the name asked once (on-screen keys and typed text), each state as the panel words it, the
// lists with your own row, a late answer shown when it comes, and Back closing one level at a
// time.
#include "scenes/board_panel.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "menu/board_link.hpp"
#include "platform/input.hpp"
#include "scenes/scenes_fixture.hpp"
#include "scenes/scenes_panel.hpp"

namespace gelmo::testing {
namespace {

// Answers what the test puts in `view`; records what the panel asks of it.
struct StandInBoard : IBoardClient {
  BoardView view;
  uint64_t revision = 1;
  std::vector<std::string> names, refreshes;
  void Submit(std::vector<uint8_t>) override {}
  void SetName(std::string name) override {
    names.push_back(name);
    view.name = name;
    view.hasName = true;
    ++revision;
  }
  void Refresh(std::string mode) override {
    refreshes.push_back(mode);
    view.loading = true;
    ++revision;
  }
  BoardView View() const override { return view; }
  uint64_t Revision() const override { return revision; }
  void Stop() override {}
  void Answer(BoardView v) {
    view = std::move(v);
    ++revision;
  }
};

class BoardPanelSceneTest : public SceneTest {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("gelmo_board_panel_" + std::to_string(::getpid()));
    BoardLink::Install(folder.string(), false, "http://board.example.org",
                       [this](const std::string&, const std::string&) {
                         auto b = std::make_unique<StandInBoard>();
                         board = b.get();
                         return std::unique_ptr<IBoardClient>(std::move(b));
                       });
    BoardPanel::nameAsked = false;
    SceneTest::SetUp();
  }
  void TearDown() override {
    SceneTest::TearDown();
    BoardLink::Install("", false, "", {});
    TextEntry::SetActive(false);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  bool Up(const std::string& panel) {
    SceneObject* o = World::Current().FindNamed(panel);
    return o && o->Find<Animator>()->StateName() == "Shown";
  }
  std::string Text(const std::string& name) {
    return World::Current().FindNamed(name)->Find<UiText>()->text();
  }
  void OpenBoard() {
    Press("LayoutButton");
    Frames(30);
    Press("BoardButton");
    Frames(20);
  }
  void Escape() {
    platform->input.PressKey(Key::Escape);
    Frames(20);
  }

  std::filesystem::path folder;
  StandInBoard* board = nullptr;
};

TEST_F(BoardPanelSceneTest, TheNameIsAskedOnceThenTheBoardShowsItsStates) {
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(World::Current().FindNamed("BoardPanel"), nullptr);  // built when first opened
  OpenBoard();
  ASSERT_TRUE(Up("BoardPanel"));
  EXPECT_EQ(board->refreshes, std::vector<std::string>{"default"});
  // No name yet: the prompt comes up over the board.
  ASSERT_TRUE(Up("BoardEntryPanel"));
  EXPECT_EQ(Text("BoardEntryTitle"), "YOUR NAME");
  Press("BoardKey7");   // H
  Press("BoardKey41");  // small letters
  EXPECT_EQ(Text("BoardKey7Text"), "h");
  Press("BoardKey14");  // o
  Press("BoardKey41");  // capitals again
  EXPECT_EQ(Text("BoardKey7Text"), "H");
  TextEntry::Typed("p;per");  // typed on a keyboard; ';' is no name's
  Frames(1);
  EXPECT_EQ(Text("BoardEntryText"), "Hopper_");
  TextEntry::Typed("x");
  TextEntry::Erased();
  Frames(1);
  EXPECT_EQ(Text("BoardEntryText"), "Hopper_");
  platform->input.PressKey(Key::Enter);  // OK, the prompt's main button, past its 42 keys
  Frames(20);
  EXPECT_FALSE(Up("BoardEntryPanel"));
  EXPECT_FALSE(TextEntry::Active());
  EXPECT_EQ(board->names, std::vector<std::string>{"Hopper"});
  EXPECT_EQ(BoardLink::Settings().name, "Hopper");

  // Asked, not answered: the frames go on and the panel says it is asking.
  EXPECT_EQ(Text("BoardMessage"), "Asking the board...");
  Frames(30);
  EXPECT_EQ(Text("BoardMessage"), "Asking the board...");
  EXPECT_EQ(Text("BoardOnButtonText"), "BOARD: ON");

  BoardView offline = board->view;
  offline.answered = true;
  offline.loading = false;
  offline.reachable = false;
  board->Answer(offline);
  Frames(1);
  EXPECT_EQ(Text("BoardMessage"), "Can't reach the board.\nYour runs wait and go out later.");

  BoardView lists = offline;
  lists.reachable = true;
  lists.modeName = "default";
  lists.mode = {{1, "Nimbus", 3775, false}, {2, "Hopper", 2075, true}};
  lists.modeRank = BoardRow{2, "Hopper", 2075, true};
  board->Answer(lists);
  Frames(1);
  EXPECT_EQ(Text("BoardMessage"), "");
  EXPECT_EQ(Text("BoardModeTitle"), "DEFAULT");
  EXPECT_EQ(Text("BoardMode0Name"), "Nimbus");
  EXPECT_EQ(Text("BoardMode0Score"), "3775");
  EXPECT_EQ(Text("BoardMode1Rank"), "2.");
  EXPECT_EQ(Text("BoardMode2Name"), "");
  EXPECT_EQ(Text("BoardModeYou"), "You: 2. with 2075");
  EXPECT_EQ(Text("BoardDaily0Name"), "No daily runs yet today");
  EXPECT_NE(World::Current().FindNamed("BoardMode1Name")->Find<UiText>()->color.r,
            World::Current().FindNamed("BoardMode0Name")->Find<UiText>()->color.r);  // your row stands out

  // Back closes the panel, then the side panel; the name is not asked again.
  Escape();
  EXPECT_FALSE(Up("BoardPanel"));
  Press("BoardButton");
  Frames(20);
  EXPECT_TRUE(Up("BoardPanel"));
  EXPECT_FALSE(Up("BoardEntryPanel"));
  Press("CloseBoardButton");
  Frames(20);
  EXPECT_FALSE(Up("BoardPanel"));
}

TEST_F(BoardPanelSceneTest, TheSettingTurnsTheBoardOffAndBackOnAndTheAddressIsTyped) {
  OpenBoard();
  Escape();  // the name prompt closes first; the board stays
  EXPECT_FALSE(Up("BoardEntryPanel"));
  EXPECT_TRUE(Up("BoardPanel"));
  Press("BoardOnButton");
  EXPECT_EQ(BoardLink::Client(), nullptr);
  EXPECT_EQ(Text("BoardMessage"), "The board is off.");
  EXPECT_EQ(Text("BoardOnButtonText"), "BOARD: OFF");
  // A new address: typed, refused while it is none, then kept and the board on again.
  Press("BoardAddressButton");
  Frames(20);
  ASSERT_TRUE(Up("BoardEntryPanel"));
  EXPECT_EQ(Text("BoardEntryTitle"), "BOARD ADDRESS");
  EXPECT_EQ(Text("BoardEntryText"), "board.example.org_");
  for (int i = 0; i < 20; ++i) Press("BoardEraseButton");
  Press("BoardOkButton");
  EXPECT_TRUE(Up("BoardEntryPanel"));
  TextEntry::Typed("127.0.0.1:8130");
  Frames(1);
  Press("BoardOkButton");
  Frames(20);
  EXPECT_FALSE(Up("BoardEntryPanel"));
  EXPECT_EQ(BoardLink::Url(), "http://127.0.0.1:8130");
  ASSERT_NE(BoardLink::Client(), nullptr);
  EXPECT_EQ(Text("BoardOnButtonText"), "BOARD: ON");
  // Escape: the board panel, then the side panel, then the quit question.
  Escape();
  EXPECT_FALSE(Up("BoardPanel"));
}

// The panel and the name prompt on a small and a full-size screen and a phone's 390x844: every
// button on screen, as large as the menu's others and apart from each other, every line inside.
TEST_F(BoardPanelSceneTest, ThePanelAndThePromptFitEveryScreen) {
  for (const std::pair<int, int>& size : {std::pair{540, 960}, std::pair{1080, 1920}, std::pair{390, 844}}) {
    // Named apart: the web build's clang 14 cannot capture a structured binding in the lambda.
    const int w = size.first, h = size.second;
    app.reset();
    BoardPanel::nameAsked = false;
    platform = std::make_unique<HeadlessPlatform>();
    platform->display.SetSize(w, h);
    app = std::make_unique<App>(platform->services(store.get()));
    RegisterGameScenes(ShippedData());
    app->LoadNow(kMenuScene);
    Frames(2);
    OpenBoard();
    const float scale = UiRect::ScaleFor(w, h);
    for (const char* panel : {"BoardEntryPanel", "BoardPanel"}) {
      SCOPED_TRACE(::testing::Message() << panel << " at " << w << "x" << h);
      ASSERT_TRUE(Up(panel));
      std::vector<std::pair<std::string, ScreenRect>> buttons;
      World::Current().ForEachObject([&](SceneObject& o) {
        bool in = false;
        for (SceneObject* up = o.parent(); up && !in; up = up->parent()) in = up->name() == panel;
        if (!in || !o.shown() || !o.Find<UiRect>()) return;
        const ScreenRect r = o.Find<UiRect>()->ComputeScreenRect(w, h);
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= float(w) + 0.5f &&
                    r.y + r.h <= float(h) + 0.5f)
            << o.name() << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        if (o.Find<UiButton>()) buttons.push_back({o.name(), r});
      });
      ASSERT_GE(buttons.size(), 4u);
      for (size_t i = 0; i < buttons.size(); ++i) {
        const ScreenRect& r = buttons[i].second;
        EXPECT_GE(std::min(r.w, r.h), 120 * scale - 0.01f) << buttons[i].first;
        for (size_t j = i + 1; j < buttons.size(); ++j) {
          const ScreenRect& o = buttons[j].second;
          EXPECT_TRUE(r.x + r.w <= o.x || o.x + o.w <= r.x || r.y + r.h <= o.y || o.y + o.h <= r.y)
              << buttons[i].first << " overlaps " << buttons[j].first;
        }
      }
      if (std::string(panel) == "BoardEntryPanel") Escape();
    }
  }
}

TEST_F(BoardPanelSceneTest, WithoutAClientInTheBuildThePanelSaysSo) {
  BoardLink::Install("", false, "", {});
  OpenBoard();
  EXPECT_TRUE(Up("BoardPanel"));
  EXPECT_FALSE(Up("BoardEntryPanel"));
  EXPECT_EQ(Text("BoardMessage"), "This version of the game has no board");
  Press("BoardOnButton");
  EXPECT_EQ(BoardLink::Client(), nullptr);
}

}  // namespace
}  // namespace gelmo::testing
