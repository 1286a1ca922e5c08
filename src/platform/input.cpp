/*
 * Turns raw finger, key and button events into per-frame state and gives the game a gated view of
 * an input source. Events gather in pending fields until BeginFrame moves them into the this-frame
 * fields that the queries read, so an event fed in mid-frame shows only after the next latch. The
 * meaning tables translate device keys into the one or two Key values that Press and Release work
 * with. Input forwards to the installed source unless covered, and TextEntry buffers typed
 * characters apart from both.
 */
#include "platform/input.hpp"

#include <iterator>
#include <string>

namespace gelmo {

// Skips ended fingers, so an id that lands again before its lift was reported gets a slot of its
// own and the two touches stay separate.
TouchTracker::Finger* TouchTracker::FindFinger(int64_t id) {
  for (auto& f : _fingers)
    if (f.used && f.id == id && !f.ended) return &f;
  return nullptr;
}

void TouchTracker::Down(int64_t finger, Vector2 pos) {
  // The observer hears the raw call before any filtering, so calls made again from its record meet
  // the same checks here.
  if (_observer) _observer->OnDown(finger, pos);
  if (FindFinger(finger)) return;
  // With every slot in use the finger is dropped, and its later Move and Up find no slot to
  // change.
  for (auto& f : _fingers) {
    if (!f.used) {
      f = Finger{};
      f.used = true;
      f.id = finger;
      f.pos = f.lastFramePos = pos;
      f.down = true;
      return;
    }
  }
}

void TouchTracker::Move(int64_t finger, Vector2 pos) {
  if (_observer) _observer->OnMove(finger, pos);
  if (Finger* f = FindFinger(finger)) f->pos = pos;
}

void TouchTracker::Up(int64_t finger, Vector2 pos) {
  if (_observer) _observer->OnUp(finger, pos);
  if (Finger* f = FindFinger(finger)) {
    f->pos = pos;
    f->down = false;
    // The slot stays in use until BeginFrame has reported the end; freeing it here would lose a
    // tap shorter than a frame.
    f->ended = true;
  }
}

void TouchTracker::Cancel(int64_t finger) {
  if (_observer) _observer->OnCancel(finger);
  if (Finger* f = FindFinger(finger)) {
    f->down = false;
    f->ended = true;
    f->canceled = true;
  }
}

void TouchTracker::PressKey(Key key) {
  if (_observer) _observer->OnKey(key);
  size_t k = size_t(key);
  // One press the UI may take is enough for the frame; held-back presses only add to the game's.
  if (!_keysPending[k]) _heldPressPending[k] = _heldBack[k];
  else if (!_heldBack[k]) _heldPressPending[k] = false;
  _keysPending[k] = true;
}

// The hold is read at the moment of the press, so a Release later in the same frame does not free
// this press for the UI.
void TouchTracker::PressEither(Key ui, Key game) {
  if (_observer) _observer->OnEither(ui, game);
  if (_pairsPendingCount < kMaxPairs)
    _pairsPending[size_t(_pairsPendingCount++)] = {ui, game, false,
                                                   ui != Key::Count && _heldBack[size_t(ui)]};
}

// Without a UI meaning the press is dropped, which is also what happens to the empty meaning
// MeaningOf returns for an out-of-range value.
void TouchTracker::Press(const PressMeaning& m) {
  if (m.ui == Key::Count) return;
  if (m.game == Key::Count) PressKey(m.ui);
  else PressEither(m.ui, m.game);
}

void TouchTracker::Release(const PressMeaning& m) {
  if (m.ui == Key::Count) return;
  if (_observer) _observer->OnRelease(m.ui);
  _heldBack[size_t(m.ui)] = false;
}

// Presses already latched for the current frame stay open to the UI; only waiting and later ones
// are held back.
void TouchTracker::HoldKeysUntilReleased() {
  _heldBack.fill(true);
  _heldPressPending = _keysPending;
  for (int i = 0; i < _pairsPendingCount; ++i) _pairsPending[size_t(i)].heldBack = true;
}

bool TouchTracker::UiKeyPressed(Key key) const {
  size_t k = size_t(key);
  if (_keysThisFrame[k] && !_heldPressThisFrame[k]) return true;
  for (int i = 0; i < _pairsThisFrameCount; ++i) {
    const KeyPair& p = _pairsThisFrame[size_t(i)];
    // A taken pair still answers to its UI key, but no longer to its game key.
    if (!p.heldBack && (p.ui == key || (!p.taken && p.game == key))) return true;
  }
  return false;
}

// Holds are ignored here. After TakeKey(Enter) on an Enter/Q pair, Enter still reads as pressed,
// and Q does not unless another press carries it.
bool TouchTracker::KeyPressed(Key key) const {
  if (_keysThisFrame[size_t(key)]) return true;
  for (int i = 0; i < _pairsThisFrameCount; ++i) {
    const KeyPair& p = _pairsThisFrame[size_t(i)];
    if (p.ui == key || (!p.taken && p.game == key)) return true;
  }
  return false;
}

bool TouchTracker::AnyKeyPressed() const {
  for (bool pressed : _keysThisFrame)
    if (pressed) return true;
  for (int i = 0; i < _pairsThisFrameCount; ++i) {
    const KeyPair& p = _pairsThisFrame[size_t(i)];
    if (p.ui != Key::Count || (!p.taken && p.game != Key::Count)) return true;
  }
  return false;
}

bool TouchTracker::TakeKey(Key key) {
  bool pressed = _keysThisFrame[size_t(key)] && !_heldPressThisFrame[size_t(key)];
  // Goes on after the first match, so two presses of one button in the same frame both lose their
  // game meaning.
  for (int i = 0; i < _pairsThisFrameCount; ++i) {
    KeyPair& p = _pairsThisFrame[size_t(i)];
    if (p.ui == key && !p.heldBack) {
      p.taken = true;
      pressed = true;
    }
  }
  return pressed;
}

// Call it once a frame: a second call with no new events would clear the keys and move each touch
// on to its next phase.
void TouchTracker::BeginFrame() {
  if (_observer) _observer->OnLatch();
  _keysThisFrame = _keysPending;
  _keysPending = {};
  _heldPressThisFrame = _heldPressPending;
  _heldPressPending = {};
  _pairsThisFrame = _pairsPending;
  _pairsThisFrameCount = _pairsPendingCount;
  _pairsPendingCount = 0;
  _frameCount = 0;
  for (auto& f : _fingers) {
    if (!f.used) continue;
    Touch t;
    t.finger = f.id;
    t.position = f.pos;
    if (!f.reportedBegan) {
      // The first frame of a touch always reports Began, even if it already lifted; the
      // Ended follows in the next frame.
      t.phase = FingerPhase::Down;
      t.delta = {0, 0};
      f.reportedBegan = true;
      // Movement before the first report is left out: a finger that lands at x 10 and is at x 14
      // by the latch reports position 14 and delta 0, and later movement counts from 14.
      f.lastFramePos = f.pos;
    } else {
      t.delta = f.pos - f.lastFramePos;
      f.lastFramePos = f.pos;
      if (f.ended) {
        t.phase = f.canceled ? FingerPhase::Cancel : FingerPhase::Up;
        f.used = false;  // reported once, then gone
      } else {
        t.phase = (t.delta.x != 0 || t.delta.y != 0) ? FingerPhase::Move : FingerPhase::Hold;
      }
    }
    // Each finger slot yields at most one touch and both arrays hold kMaxTouches entries, so the
    // index stays in range.
    _frameTouches[size_t(_frameCount++)] = t;
  }
}

Touch TouchTracker::TouchAt(int index) const {
  // An empty Touch has phase Down, so callers must go by TouchCount and not by the phase.
  if (index < 0 || index >= _frameCount) return Touch{};
  return _frameTouches[size_t(index)];
}

void TouchTracker::Reset() {
  ITouchObserver* observer = _observer;
  // Told before the state is wiped; the assignment below clears the observer pointer too, hence
  // the saved copy.
  if (observer) observer->OnReset();
  *this = TouchTracker{};
  _observer = observer;
}

namespace {

// The keys in groups a row, as the controls table lists them.
// clang-format off
constexpr PressMeaning kBoardMeanings[] = {
    {Key::W}, {Key::A}, {Key::S}, {Key::D}, {Key::Q}, {Key::P}, {Key::K},
    // Space shoots in a run; where the screen lets it (the menu), it presses like Enter.
    {Key::Space, Key::K},
    {Key::Enter}, {Key::Escape}, {Key::Back},
    // The arrows move the focus in a menu and cross or shift in a run.
    {Key::Up, Key::W}, {Key::Down, Key::S}, {Key::Left, Key::A}, {Key::Right, Key::D},
};
constexpr std::string_view kBoardNames[] = {"W",     "A",      "S",    "D",  "Q",    "P",    "K",    "Space",
                                            "Enter", "Escape", "Back", "Up", "Down", "Left", "Right"};
// Both tables are indexed by the enum value, so their rows must keep its order. The assertion
// catches a missing row, not a swapped one.
static_assert(std::size(kBoardMeanings) == size_t(BoardKey::Count) && std::size(kBoardNames) == size_t(BoardKey::Count));

constexpr PressMeaning kPadMeanings[] = {
    {Key::Enter, Key::Q},  // A: press the focused or main button, or else hop
    {Key::Back},           // B: back (and resume a paused run)
    {Key::K},              // X: shoot
    {Key::P},              // Start: pause and resume
    {Key::Up, Key::W}, {Key::Down, Key::S}, {Key::Left, Key::A}, {Key::Right, Key::D},
};
constexpr std::string_view kPadNames[] = {"A", "B", "X", "Start", "Up", "Down", "Left", "Right"};
static_assert(std::size(kPadMeanings) == size_t(PadButton::Count) && std::size(kPadNames) == size_t(PadButton::Count));
// clang-format on

}  // namespace

PressMeaning MeaningOf(BoardKey key) {
  return key < BoardKey::Count ? kBoardMeanings[size_t(key)] : PressMeaning{};
}
PressMeaning MeaningOf(PadButton button) {
  return button < PadButton::Count ? kPadMeanings[size_t(button)] : PressMeaning{};
}
std::optional<BoardKey> BoardKeyNamed(std::string_view name) {
  for (size_t i = 0; i < std::size(kBoardNames); ++i)
    if (kBoardNames[i] == name) return BoardKey(i);
  return std::nullopt;
}
std::optional<PadButton> PadButtonNamed(std::string_view name) {
  for (size_t i = 0; i < std::size(kPadNames); ++i)
    if (kPadNames[i] == name) return PadButton(i);
  return std::nullopt;
}
std::string_view BoardKeyNames() {
  // Written out by hand: a new key has to be added here as well as to kBoardNames.
  return "W, A, S, D, Q, P, K, Space, Enter, Escape, Back, Up, Down, Left, Right";
}
std::string_view PadButtonNames() {
  return "A, B, X, Start, Up, Down, Left, Right";
}

namespace {
// Not owned: whoever installs a source must keep it alive until it is replaced.
IInput* g_input = nullptr;
bool g_covered = false;
}  // namespace

void Input::Install(IInput* input) {
  g_input = input;
}
IInput* Input::Get() {
  return g_input;
}
int Input::TouchCount() {
  return g_input && !g_covered ? g_input->TouchCount() : 0;
}
Touch Input::TouchAt(int index) {
  return g_input && !g_covered ? g_input->TouchAt(index) : Touch{};
}
bool Input::KeyPressed(Key key) {
  return g_input && !g_covered && g_input->KeyPressed(key);
}
void Input::SetCovered(bool covered) {
  g_covered = covered;
}
bool Input::covered() {
  return g_covered;
}

namespace {
bool g_textActive = false;
std::string g_typed;
constexpr size_t kTypedCap = 256;  // a frame never takes more than a field can hold
}  // namespace

void TextEntry::SetActive(bool active) {
  g_textActive = active;
  g_typed.clear();
}
bool TextEntry::Active() {
  return g_textActive;
}
void TextEntry::Typed(std::string_view text) {
  if (!g_textActive) return;
  // Works byte by byte. The bytes of a non-ASCII UTF-8 character fail the test whether char is
  // signed (below space) or unsigned (above 126).
  for (char c : text)
    if (c >= ' ' && c < 127 && g_typed.size() < kTypedCap) g_typed += c;
}
void TextEntry::Erased() {
  // An erase is queued like a character so that order survives: a, b, Backspace, c is taken as
  // "ab\bc", and the reader applies the erase itself.
  if (g_textActive && g_typed.size() < kTypedCap) g_typed += '\b';
}
std::string TextEntry::Take() {
  std::string t;
  t.swap(g_typed);
  return t;
}

}  // namespace gelmo
