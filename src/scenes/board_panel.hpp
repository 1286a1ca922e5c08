// The BOARD panel, opened from the side panel: today's daily shaft top 10 and the chosen mode's
// top 10 with your place on each, the board setting (on or off, its address) and your name
// there, asked the first time the board is used. What it shows comes from the board client's
// last answers (BoardLink), copied only when they changed: a frame never waits for the board.
#pragma once

#include <array>
#include <string>

#include "menu/board_link.hpp"
#include "platform/object.hpp"
#include "platform/ui.hpp"

namespace gelmo {

class MenuAudioController;

enum class BoardPanelState { Unavailable, NotSetUp, Off, Loading, Offline, Empty, Lists };

inline constexpr int kBoardPanelRows = 10;

// What the panel says, worked out from the setting and the client's answers (no UI in it).
struct BoardPanelLines {
  struct Row {
    std::string rank, name, score;
    bool you = false;
  };
  struct Section {
    std::string title;
    std::array<Row, kBoardPanelRows> rows;
    int count = 0;
    std::string you;  // "You: 3rd, 1234" or what is missing
  };
  BoardPanelState state = BoardPanelState::NotSetUp;
  std::string message;  // the state in a sentence; empty beside the lists
  std::string player;   // your name there and the runs waiting to go out
  Section daily, mode;
};

// available: this build can talk to a board; url: the address in use ("" when off);
// view: the client's last answers (null without a client).
BoardPanelLines DescribeBoard(bool available, const BoardSettings& settings, const std::string& url,
                              const BoardView* view);
const char* BoardModeTitle(const std::string& mode);

// Types a name or an address with the on-screen letters (or the keyboard's keys where the
// platform sends typed text).
class BoardEntry : public Component {
 public:
  GELMO_COMPONENT(BoardEntry)
  enum class Kind { Name, Address };
  static constexpr int kKeys = 42;

  Ref<UiText> title, text, hint;
  std::array<Ref<UiText>, kKeys> keys;
  std::array<Ref<SceneObject>, kKeys> keyObjects;

  void OnFrame() override;
  void OnDestroyed() override;

  // Opens it over the BOARD panel with `start` typed.
  void Open(Kind kind, const std::string& start);
  void Close();
  bool IsOpen() const { return _open; }
  Kind kind() const { return _kind; }
  const std::string& typed() const { return _typed; }

  void Type(int key);  // an on-screen key (for a name, the last one switches small letters on or off)
  void TypeChar(char c);
  void Erase();
  // Keeps what was typed if the rule takes it (the name or the address is then in use), and
  // closes; else says why and stays.
  void Accept();
  // The characters of key i for this kind (0: no key there).
  static char KeyChar(Kind kind, int i);
  static bool Allowed(Kind kind, char c);

 private:
  void Show();
  void Label();
  char KeyOf(int i) const;  // key i's character as labelled now
  bool _open = false;
  bool _small = false;  // the name's letters in small case
  Kind _kind = Kind::Name;
  std::string _typed;
};

class BoardPanel : public Component {
 public:
  GELMO_COMPONENT(BoardPanel)

  Ref<UiText> message, player;
  struct SectionTexts {
    Ref<UiText> title, you;
    std::array<Ref<UiText>, kBoardPanelRows> rank, name, score;
  };
  SectionTexts daily, mode;
  Ref<UiText> onText, addressText, nameText;
  Ref<BoardEntry> entry;
  // Whether the name was asked this session (once at most, and only while the player has none;
  // a prompt closed unanswered leaves the NAME button).
  static inline bool nameAsked = false;

  void OnFrame() override;

  void Open();
  void Close();
  bool IsOpen() const { return _open; }
  // Back and Escape: the prompt closes first, then the panel; false when neither was open.
  bool Back();

  void ToggleOn();
  void EditAddress();
  void EditName();

 private:
  void Refresh();
  void Show(const BoardPanelLines& lines);
  void ShowSetting();
  bool _open = false;
  bool _askedName = false;
  uint64_t _revision = 0;
  const IBoardClient* _client = nullptr;
};

// The side panel's BOARD control: builds the panel and its prompt over the menu the first time
// it is pressed (a menu that never shows them carries none of their objects), then opens it.
class BoardControl : public Component {
 public:
  GELMO_COMPONENT(BoardControl)
  Ref<SceneObject> canvas;
  Ref<BoardPanel> panel;
  void Open();
};

// The BOARD control in the side panel's next place; Back closes the panel (and its prompt)
// before anything else.
void BuildBoardPanel(MenuAudioController* menu, Transform* canvas);

}  // namespace gelmo
