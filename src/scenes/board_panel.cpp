/*
 * Builds and runs the menu's board screen and its typing prompt. BoardPanel::Refresh copies the
 * client's view, DescribeBoard turns it and the settings into plain lines, and Show writes those
 * into the text elements. Opening, toggling and a changed client or revision lead back to Refresh.
 * BoardEntry puts on-screen keys and keyboard characters through one filter, and Accept hands the
 * result to BoardLink without calling the panel, which looks for a changed client or revision on
 * its own frames. The builders fill the references that these methods use, so they run before the
 * first Open.
 */
#include "scenes/board_panel.hpp"

#include <cstdio>

#include "art/art.hpp"
#include "audio/audio_controller.hpp"
#include "menu/menu_audio_controller.hpp"
#include "platform/animator.hpp"
#include "platform/input.hpp"
#include "progress/save_keys.hpp"
#include "scenes/menu_screens.hpp"
#include "scenes/scenes_common.hpp"
#include "scenes/scenes_panel.hpp"

namespace gelmo {

using namespace scenes;

namespace {

constexpr Color kInk{0.16f, 0.13f, 0.22f, 1};
constexpr Color kYou{0.78f, 0.36f, 0.05f, 1};  // your own rows, on the light card

// The prompt's keys, a row of six at a time.
constexpr const char* kNameKeys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_. ";
// These 41 characters fill keys 0 to 40. The name's string has only 40, which leaves place 40 free
// for the wide space bar and 41 for the case key. Reordering either string moves the keys, and
// kSpaceKey has to follow the name's space.
constexpr const char* kAddressKeys = "abcdefghijklmnopqrstuvwxyz0123456789.:/-_";
constexpr size_t kSpaceKey = 39;  // the space of the name's keys
constexpr int kCaseKey = 41;      // beside it: small letters or capitals
constexpr float kKeyPitch = 152, kKeySide = 146;

// Any saved value other than 1 counts as the default mode.
std::string ModeOfSave() {
  return SaveKeys::Read(SaveKeys::KeyMode) == 1 ? "random" : "default";
}

// Skips an element that is gone or already shows this text, so callers can pass every line again
// on each refresh.
void SetText(const Ref<UiText>& t, const std::string& s) {
  if (UiText* u = t.get(); u && u->text() != s) u->SetText(s);
}

// Compares red, green and blue but not alpha; both colours used here have alpha 1. Touch follows a
// direct write to the colour field.
void SetColor(const Ref<UiText>& t, Color c) {
  UiText* u = t.get();
  if (!u || (u->color.r == c.r && u->color.g == c.g && u->color.b == c.b)) return;
  u->color = c;
  u->Touch();
}

void Fire(Component* c, const char* trigger) {
  if (Animator* a = c->Find<Animator>()) a->Fire(Animator::NameId(trigger));
}

// The address as the setting's line shows it: without its scheme.
std::string ShortAddress(const std::string& url) {
  const size_t at = url.find("://");
  return at == std::string::npos ? url : url.substr(at + 3);
}

// Copies at most kBoardPanelRows rows in the order given; ranks come from the rows themselves, not
// from their position.
BoardPanelLines::Section Section(const std::string& title, const std::vector<BoardRow>& rows,
                                 const std::optional<BoardRow>& you, const char* emptyLine) {
  BoardPanelLines::Section s;
  s.title = title;
  for (const BoardRow& r : rows) {
    if (s.count == kBoardPanelRows) break;
    BoardPanelLines::Row& line = s.rows[size_t(s.count++)];
    line.rank = std::to_string(r.rank) + ".";
    // A board's names are its own rule's; one that sends longer ones is cut to fit the row.
    line.name = r.name.empty() ? "(no name)" : r.name.substr(0, kBoardNameMax);
    line.score = std::to_string(r.score);
    line.you = r.you;
  }
  // The count stays 0 although row 0 now holds a sentence. BoardPanel::Show relies on this: it
  // writes names whenever lists are shown, but ranks and scores only for rows below the count.
  if (s.count == 0) s.rows[0].name = emptyLine;  // said in the list's own place
  s.you = you ? "You: " + std::to_string(you->rank) + ". with " + std::to_string(you->score)
              : "You: no run here yet";
  return s;
}

SceneObject* Text(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                  const std::string& text, float fontSize, TextAlign align = TextAlign::Center) {
  SceneObject* o = UiElement(name, parent, Anchored(anchor, pos, size));
  AddText(o, text, fontSize, kInk)->align = align;
  return o;
}

// A green button with a label, as on the menu's screens.
SceneObject* Button(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                    const std::string& text, float fontSize, std::function<void()> click) {
  SceneObject* o = UiElement(name, parent, Anchored(anchor, pos, size));
  AddImage(o, SpriteNamed(kUiButton))->keepAspect = false;
  AddButton(o, std::move(click));
  // The label is a child named after the button plus "Text"; the builders below find it again by
  // that name.
  Text(name + "Text", &o->transform(), {0.5f, 0.5f}, {0, 4}, {size.x - 30, size.y - 20}, text, fontSize);
  return o;
}

// Wraps an action on a component as a button's click. It holds a Ref instead of the raw pointer,
// so a click after the target is gone still sounds but skips the action.
template <class T, class Op>
std::function<void()> Click(T* target, Op op) {
  return [r = Ref<T>(target), op] {
    AudioController::PlayButtonClick();
    if (T* t = r.get()) op(*t);
  };
}

}  // namespace

const char* BoardModeTitle(const std::string& mode) {
  return mode == "random" ? "RANDOM" : "DEFAULT";
}

// The checks run from the most basic obstacle to the least, and the first that applies decides the
// state: no board support, no address in use, no answer yet, unreachable, nothing to list. Only
// the last case fills the two sections.
BoardPanelLines DescribeBoard(bool available, const BoardSettings& settings, const std::string& url,
                              const BoardView* view) {
  BoardPanelLines l;
  const std::string where = url.empty() ? std::string() : " at " + ShortAddress(url);
  if (!available) {
    l.state = BoardPanelState::Unavailable;
    l.message = "This version of the game has no board";
    return l;
  }
  if (url.empty()) {
    // With no address in use, a stored one means the board was switched off; without a stored one
    // it was never set up.
    l.state = settings.url.empty() ? BoardPanelState::NotSetUp : BoardPanelState::Off;
    l.message = settings.url.empty() ? "No board set up yet.\nSet its ADDRESS below." : "The board is off.";
    l.player = settings.url.empty() ? "" : "Board at " + ShortAddress(settings.url);
    return l;
  }
  // A name reported by the client wins over the one in the settings.
  const std::string name = view && view->hasName ? view->name : settings.name;
  l.player = (name.empty() ? std::string("No name yet") : "You are " + name) + where;
  // Added before the loading and offline checks, so waiting runs are mentioned in those states
  // too.
  if (view && view->waiting > 0)
    l.player += view->waiting == 1 ? "\n1 run waits to go out"
                                   : "\n" + std::to_string(view->waiting) + " runs wait to go out";
  // A retry after a failed attempt shows as loading again, not as offline. While a reachable board
  // is being asked again, the earlier lists stay up.
  if (!view || !view->answered || (view->loading && !view->reachable)) {
    l.state = BoardPanelState::Loading;
    l.message = "Asking the board...";
    return l;
  }
  if (!view->reachable) {
    l.state = BoardPanelState::Offline;
    l.message = "Can't reach the board.\nYour runs wait and go out later.";
    return l;
  }
  // Both lists must be empty for this state. If only one is, the lists are shown and the empty one
  // carries its own sentence.
  if (view->daily.empty() && view->mode.empty()) {
    l.state = BoardPanelState::Empty;
    l.message = "No runs on the board yet.\nYours could be the first!";
    return l;
  }
  l.state = BoardPanelState::Lists;
  l.daily = Section("TODAY'S DAILY", view->daily, view->dailyRank, "No daily runs yet today");
  l.mode = Section(BoardModeTitle(view->modeName), view->mode, view->modeRank, "No runs yet");
  return l;
}

// --- the prompt ----------------------------------------------------------------------------

char BoardEntry::KeyChar(Kind kind, int i) {
  // A place outside the string gives 0, which callers take as no key; key 41 gives 0 for both
  // kinds.
  const char* keys = kind == Kind::Name ? kNameKeys : kAddressKeys;
  const std::string_view k(keys);
  return i >= 0 && size_t(i) < k.size() ? k[size_t(i)] : 0;
}

bool BoardEntry::Allowed(Kind kind, char c) {
  if (kind == Kind::Name)
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '-' || c == '_' || c == '.';
  // Printable ASCII without the space, codes 33 to 126.
  return c > ' ' && c < 127;
}

// Shifts capitals only, so with small letters on, 'Q' becomes 'q' while digits and signs stay as
// they are.
char BoardEntry::KeyOf(int i) const {
  const char c = KeyChar(_kind, i);
  return _small && c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Relabels every key for the current kind and case. The case key names the case it switches to,
// not the one in use, and stays visible although it has no character; other places without one are
// hidden.
void BoardEntry::Label() {
  for (int i = 0; i < kKeys; ++i) {
    const char c = KeyOf(i);
    const bool caseKey = _kind == Kind::Name && i == kCaseKey;
    SetText(keys[size_t(i)], caseKey    ? (_small ? "ABC" : "abc")
                             : c == ' ' ? "SPACE"
                                        : std::string(c ? 1 : 0, c));
    if (SceneObject* o = keyObjects[size_t(i)].get()) o->SetShown(c != 0 || caseKey);
  }
}

// Can be called while already open: it replaces the kind and the text. The kind and case are set
// before Label, which reads both. The start text is not filtered or cut here.
void BoardEntry::Open(Kind kind, const std::string& start) {
  _kind = kind;
  _typed = start;
  _small = false;
  Label();
  // The name's space bar is two keys wide (the place after it switches the letters' case).
  if (SceneObject* o = keyObjects[kSpaceKey].get()) {
    UiRect* r = o->Find<UiRect>();
    const bool wide = KeyChar(kind, kSpaceKey) == ' ';
    // The wide bar covers two keys and the gap between them: 2 * 152 - 6 = 298. Its centre moves
    // from 76 to 152, midway between columns 3 and 4. The address kind puts the normal size and
    // place back, since the same key object serves both.
    r->size.x = wide ? 2 * kKeyPitch - (kKeyPitch - kKeySide) : kKeySide;
    r->position.x = (wide ? 1.0f : 0.5f) * kKeyPitch;
  }
  SetText(title, kind == Kind::Name ? "YOUR NAME" : "BOARD ADDRESS");
  SetText(hint, kind == Kind::Name ? "On the board for everyone: 1 to 16 letters,\ndigits, space, - _ ."
                                   : "Where the board is, e.g. board.example.org\nor 127.0.0.1:8130");
  _open = true;
  Show();
  Fire(this, "Show");
  TextEntry::SetActive(true);  // the keyboard types here too
}

// Does nothing when already closed, so callers need not check, and Hide fires once per opening.
void BoardEntry::Close() {
  if (!_open) return;
  _open = false;
  Fire(this, "Hide");
  TextEntry::SetActive(false);
}

void BoardEntry::OnFrame() {
  if (!_open || !TextEntry::Active()) return;
  // Backspace arrives as a character in the same stream, so edits are applied in the order they
  // were typed.
  for (char c : TextEntry::Take()) c == '\b' ? Erase() : TypeChar(c);
}

// Without this, destroying an open prompt would leave text entry switched on.
void BoardEntry::OnDestroyed() {
  if (_open) TextEntry::SetActive(false);
}

// The trailing underscore marks the typing position and is not part of the typed text.
void BoardEntry::Show() {
  SetText(text, _typed + "_");
}

// The case key changes labels and types nothing. A place without a character gives 0 from KeyOf
// and is ignored.
void BoardEntry::Type(int key) {
  if (_kind == Kind::Name && key == kCaseKey) {
    _small = !_small;
    Label();
    return;
  }
  if (const char c = KeyOf(key)) TypeChar(c);
}

// Characters that are not allowed or would pass the kind's limit are dropped silently. Keyboard
// letters keep their own case, whatever the on-screen keys show.
void BoardEntry::TypeChar(char c) {
  const size_t cap = _kind == Kind::Name ? kBoardNameMax : kBoardAddressMax;
  if (!Allowed(_kind, c) || _typed.size() >= cap) return;
  _typed += c;
  Show();
}

void BoardEntry::Erase() {
  if (_typed.empty()) return;
  _typed.pop_back();
  Show();
}

// A refused entry leaves the typed text alone and puts the reason in the hint, which stays until
// the next Open resets it.
void BoardEntry::Accept() {
  if (_kind == Kind::Name) {
    if (!IsBoardName(_typed)) {
      SetText(hint, _typed.empty() ? "Type a name first"
                                   : "1 to 16 letters, digits, space, - _ .\nno space first or last");
      return;
    }
    BoardLink::SetName(_typed);
  } else {
    std::string url = _typed;
    // The scheme is added before the check, so the address is tested in the form in which it is
    // stored.
    if (url.find("://") == std::string::npos) url = "http://" + url;
    if (!IsBoardAddress(url)) {
      SetText(hint, "Not an address: http://HOST:PORT or https://HOST");
      return;
    }
    BoardLink::SetAddress(url);
  }
  Close();
}

// --- the panel -----------------------------------------------------------------------------

void BoardPanel::Open() {
  _open = true;
  _revision = 0;
  _client = nullptr;
  Fire(this, "Show");
  // The client is asked before the first drawing, so the lines shown already reflect its state
  // after the request.
  if (IBoardClient* c = BoardLink::Client()) c->Refresh(ModeOfSave());
  Refresh();
}

void BoardPanel::Close() {
  // Comes before the panel's own check, so the prompt is closed even if the panel is not open.
  if (BoardEntry* e = entry.get()) e->Close();
  if (!_open) return;
  _open = false;
  Fire(this, "Hide");
}

// Closes one layer per call. True tells the caller that the press was used up.
bool BoardPanel::Back() {
  if (BoardEntry* e = entry.get(); e && e->IsOpen()) {
    e->Close();
    return true;
  }
  if (!_open) return false;
  Close();
  return true;
}

void BoardPanel::OnFrame() {
  if (!_open) return;
  // Only a new answer (or a new client) is copied out; most frames compare two numbers.
  const IBoardClient* c = BoardLink::Client();
  if (c != _client || (c && c->Revision() != _revision)) Refresh();
}

void BoardPanel::Refresh() {
  IBoardClient* c = BoardLink::Client();
  // Kept only to be compared in OnFrame and never dereferenced; each use fetches the client from
  // BoardLink again.
  _client = c;
  std::optional<BoardView> view;
  if (c) {
    // The number is read before the view. Should an answer arrive between the two, the next frame
    // sees a newer number and copies again; in the other order that answer could be missed.
    _revision = c->Revision();
    view = c->View();
  }
  Show(DescribeBoard(BoardLink::Available(), BoardLink::Settings(), BoardLink::Url(),
                     view ? &*view : nullptr));
  ShowSetting();
  // The name is asked once, the first time a board is in use and the player has none.
  BoardEntry* e = entry.get();
  if (c && e && !e->IsOpen() && !nameAsked && BoardLink::Settings().name.empty() &&
      !(view && view->hasName)) {
    nameAsked = true;
    e->Open(BoardEntry::Kind::Name, "");
  }
}

// Writes every text in every state, so rows from an earlier list are blanked once a message takes
// their place.
void BoardPanel::Show(const BoardPanelLines& lines) {
  const bool lists = lines.state == BoardPanelState::Lists;
  SetText(message, lines.message);
  SetText(player, lines.player);
  for (auto [texts, section] : {std::pair{&daily, &lines.daily}, std::pair{&mode, &lines.mode}}) {
    SetText(texts->title, lists ? section->title : "");
    SetText(texts->you, lists ? section->you : "");
    for (int i = 0; i < kBoardPanelRows; ++i) {
      const bool on = lists && i < section->count;
      const BoardPanelLines::Row& r = section->rows[size_t(i)];
      const Color c = on && r.you ? kYou : kInk;
      SetText(texts->rank[size_t(i)], on ? r.rank : "");
      // Depends on the lists being shown, not on the row count, so an empty section's sentence in
      // row 0 appears.
      SetText(texts->name[size_t(i)], lists ? r.name : "");
      SetText(texts->score[size_t(i)], on ? r.score : "");
      SetColor(texts->rank[size_t(i)], c);
      SetColor(texts->name[size_t(i)], c);
      SetColor(texts->score[size_t(i)], c);
    }
  }
}

void BoardPanel::ShowSetting() {
  SetText(onText, BoardLink::Url().empty() ? "BOARD: OFF" : "BOARD: ON");
}

// Does nothing in a build without board support. The current state is taken from the address in
// use, not from a flag of the panel's own.
void BoardPanel::ToggleOn() {
  if (!BoardLink::Available()) return;
  const bool on = !BoardLink::Url().empty();
  if (!on && BoardLink::Settings().url.empty() && !BoardLink::FromCommandLine()) {
    EditAddress();  // nowhere to go yet: ask where
    return;
  }
  BoardLink::SetOn(!on);
  // Fetched after SetOn, since switching can change the client or leave none. Refresh then redraws
  // either way.
  if (IBoardClient* c = BoardLink::Client()) c->Refresh(ModeOfSave());
  Refresh();
}

void BoardPanel::EditAddress() {
  if (!BoardLink::Available()) return;
  if (BoardEntry* e = entry.get()) {
    // Falls back to the stored address, so it can be edited while the board is off.
    const std::string url = BoardLink::Url().empty() ? BoardLink::Settings().url : BoardLink::Url();
    e->Open(BoardEntry::Kind::Address, ShortAddress(url));
  }
}

void BoardPanel::EditName() {
  if (BoardEntry* e = entry.get()) e->Open(BoardEntry::Kind::Name, BoardLink::Settings().name);
}

// --- building ------------------------------------------------------------------------------

namespace {

// Lays a section out downwards from its title. For the daily one, top is -250: rows run from -308
// to -740 and the "You" line sits at -796, just above the second section's title at -860. A taller
// pitch or more rows would run into it.
void BuildSection(BoardPanel::SectionTexts& s, const std::string& prefix, Transform* card, float top) {
  constexpr float kRowPitch = 48;
  s.title = Text(prefix + "Title", card, {0.5f, 1}, {0, top}, {900, 60}, "", 44)->Find<UiText>();
  for (int i = 0; i < kBoardPanelRows; ++i) {
    const float y = top - 58 - kRowPitch * float(i);
    const std::string n = prefix + std::to_string(i);
    s.rank[size_t(i)] =
        Text(n + "Rank", card, {0.5f, 1}, {-390, y}, {110, 50}, "", 38, TextAlign::Right)->Find<UiText>();
    s.name[size_t(i)] =
        Text(n + "Name", card, {0.5f, 1}, {-50, y}, {540, 50}, "", 38, TextAlign::Left)->Find<UiText>();
    s.score[size_t(i)] =
        Text(n + "Score", card, {0.5f, 1}, {320, y}, {220, 50}, "", 38, TextAlign::Right)->Find<UiText>();
  }
  s.you = Text(prefix + "You", card, {0.5f, 1}, {0, top - 58 - kRowPitch * kBoardPanelRows - 8}, {900, 56},
               "", 38)
              ->Find<UiText>();
}

BoardEntry* BuildEntry(Transform* canvas) {
  SceneObject* card = nullptr;
  SceneObject* panel = AddCardPanel("BoardEntryPanel", canvas, 0.2f, 0.15f, {1000, 1640}, card);
  auto* entry = panel->Add<BoardEntry>();
  Transform* c = &card->transform();
  entry->title = Text("BoardEntryTitle", c, {0.5f, 1}, {0, -95}, {900, 100}, "YOUR NAME", 68)->Find<UiText>();
  SceneObject* field = UiElement("BoardEntryField", c, Anchored({0.5f, 1}, {0, -215}, {900, 110}));
  AddImage(field, SpriteNamed(kUiTile))->keepAspect = false;
  entry->text =
      Text("BoardEntryText", &field->transform(), {0.5f, 0.5f}, {0, 0}, {860, 90}, "_", 50)->Find<UiText>();
  entry->hint = Text("BoardEntryHint", c, {0.5f, 1}, {0, -330}, {920, 100}, "", 34)->Find<UiText>();
  // Six keys a row, each as large as the menu's other targets.
  for (int i = 0; i < BoardEntry::kKeys; ++i) {
    // Gives seven rows of six. Key 39, for example, lands in row 6, column 3, at x = 0.5 * 152 =
    // 76 and y = -460 - 912 = -1372. Open uses the same x for the narrow space key.
    const int row = i / 6, col = i % 6;
    const Vector2 at{(float(col) - 2.5f) * kKeyPitch, -460 - kKeyPitch * float(row)};
    SceneObject* key = Button("BoardKey" + std::to_string(i), c, {0.5f, 1}, at, {kKeySide, kKeySide}, "", 56,
                              Click(entry, [i](BoardEntry& e) { e.Type(i); }));
    entry->keyObjects[size_t(i)] = key;
    entry->keys[size_t(i)] = key->FindChild("BoardKey" + std::to_string(i) + "Text")->Find<UiText>();
  }
  Button("BoardEraseButton", c, {0.5f, 0}, {-310, 110}, {280, 150}, "DEL", 56,
         Click(entry, [](BoardEntry& e) { e.Erase(); }));
  Button("BoardCancelButton", c, {0.5f, 0}, {0, 110}, {280, 150}, "CANCEL", 52,
         Click(entry, [](BoardEntry& e) { e.Close(); }));
  Button("BoardOkButton", c, {0.5f, 0}, {310, 110}, {280, 150}, "OK", 60,
         Click(entry, [](BoardEntry& e) { e.Accept(); }))
      ->Find<UiButton>()
      ->primary = true;  // Enter keeps what was typed
  return entry;
}

BoardPanel* BuildPanel(Transform* canvas) {
  SceneObject* card = nullptr;
  SceneObject* root = AddCardPanel("BoardPanel", canvas, 0.2f, 0.15f, {1000, 1840}, card);
  auto* panel = root->Add<BoardPanel>();
  Transform* c = &card->transform();
  Text("BoardTitle", c, {0.5f, 1}, {0, -85}, {900, 100}, "BOARD", 76);
  panel->player = Text("BoardPlayer", c, {0.5f, 1}, {0, -175}, {920, 90}, "", 36)->Find<UiText>();
  // Shares its space with the lists; DescribeBoard leaves the message empty whenever they are
  // shown.
  panel->message = Text("BoardMessage", c, {0.5f, 1}, {0, -600}, {900, 300}, "", 50)->Find<UiText>();
  BuildSection(panel->daily, "BoardDaily", c, -250);
  BuildSection(panel->mode, "BoardMode", c, -860);
  SceneObject* on = Button("BoardOnButton", c, {0.5f, 0}, {-235, 285}, {440, 150}, "BOARD: OFF", 50,
                           Click(panel, [](BoardPanel& p) { p.ToggleOn(); }));
  panel->onText = on->FindChild("BoardOnButtonText")->Find<UiText>();
  Button("BoardAddressButton", c, {0.5f, 0}, {235, 285}, {440, 150}, "ADDRESS", 50,
         Click(panel, [](BoardPanel& p) { p.EditAddress(); }));
  Button("BoardNameButton", c, {0.5f, 0}, {-235, 115}, {440, 150}, "NAME", 56,
         Click(panel, [](BoardPanel& p) { p.EditName(); }));
  Button("CloseBoardButton", c, {0.5f, 0}, {235, 115}, {440, 150}, "CLOSE", 56,
         Click(panel, [](BoardPanel& p) { p.Close(); }))
      ->Find<UiButton>()
      ->primary = true;
  // The prompt sits on the canvas beside the panel, not inside its card, so each shows and hides
  // on its own.
  panel->entry = BuildEntry(canvas);
  return panel;
}

}  // namespace

// Builds again if the earlier panel is gone; with neither a panel nor a canvas, the press does
// nothing.
void BoardControl::Open() {
  if (!panel.get())
    if (SceneObject* c = canvas.get()) panel = BuildPanel(&c->transform());
  if (BoardPanel* p = panel.get()) p->Open();
}

// Both pointers are dereferenced at once and must not be null.
void BuildBoardPanel(MenuAudioController* menu, Transform* canvas) {
  SceneObject* button = AddSidePanelControl("BoardButton");
  AddImage(button, SpriteNamed(kUiPodium));
  auto* control = button->Add<BoardControl>();
  control->canvas = &canvas->owner();
  AddButton(button, [c = Ref<BoardControl>(control), m = Ref<MenuAudioController>(menu)] {
    if (MenuAudioController* ctl = m.get()) ctl->ButtonClick();
    if (BoardControl* b = c.get()) b->Open();
  });
  // Gives false until the panel has been built, and when nothing is open, so the caller can tell
  // that nothing was closed. Refs are captured because the callback may outlive the control.
  menu->closeOverlay = [c = Ref<BoardControl>(control)] {
    BoardControl* b = c.get();
    BoardPanel* p = b ? b->panel.get() : nullptr;
    return p && p->Back();
  };
}

}  // namespace gelmo
