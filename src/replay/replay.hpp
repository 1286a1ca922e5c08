// Replays: a run kept as what it started from and the input it was given frame by frame, so
// that it can be played again alone, watched, or checked by anyone who holds the scene data.
//
// The file (docs/replay.md has every byte): a magic and a format number, the game's version,
// a hash of the scene data, the run's mode, daily date and seed, the start state (screen size,
// clocks, the saved values the run reads, fingers down, the ad network's state), then the input
// as records by frame (touches, keys and pad buttons, app events, ad events, frame times), and
// last the frame count, the score and coins the run ended with and a digest of how it went,
// under a checksum.
//
// Reading never trusts the file: every length is bounded, every record checked, and whatever
// is wrong comes back as one line.
//
// Verification re-simulates the run headless in this process. The game keeps class-wide state
// (the app, the installed store, input and ad network, the time and the random numbers), so:
// VERIFICATION MUST NOT RUN ON TWO THREADS OF ONE PROCESS AT ONCE, nor while a game App is
// alive in the process. One call after another is fine: each call sets up and tears down
// everything it touches, and it puts back the ad network that was installed before.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.hpp"

namespace gelmo {

struct SceneData;

// The current layout of the file; a file of another layout is refused.
inline constexpr uint32_t kReplayFormat = 2;
// Frame times are kept as whole numbers of this many seconds (960 per second: 16 at 60 Hz).
inline constexpr double kReplayDeltaQuantum = 1.0 / 960.0;
// Bounds a reader holds a file to (a file beyond them is refused, never read on).
inline constexpr size_t kMaxReplayBytes = 16u << 20;
inline constexpr uint32_t kMaxReplayFrames = 60u * 60u * 60u * 4u;  // four hours at 60 Hz

enum class ReplayMode : uint8_t { Default = 0, Random = 1, Daily = 2 };
// "default", "random", "daily".
const char* ReplayModeName(ReplayMode mode);

// One saved value as the run found it.
struct ReplaySavedValue {
  std::string key;
  bool isFloat = false;
  int32_t intValue = 0;
  float floatValue = 0;
  bool operator==(const ReplaySavedValue&) const = default;
};

// A finger the input tracker carried into the run (held down across the scene load).
struct ReplayFinger {
  int64_t id = 0;
  Vector2 pos, lastFramePos;
  bool down = false, reportedBegan = false, ended = false, canceled = false;
  bool operator==(const ReplayFinger&) const = default;
};

// What a run starts from, besides the scene data and its seed.
struct ReplayStart {
  int screenWidth = 540, screenHeight = 960;
  double realTime = 0, gameTime = 0;  // the clocks as the run scene was built
  float timeScale = 1;
  uint64_t frameNumber = 0;
  double stepAccumulator = 0;
  bool noDeath = false;       // the developer's no-death switch
  bool inputCovered = false;  // an ad's card covered the game
  bool adLoaded = false;      // a rewarded video was ready
  std::vector<ReplaySavedValue> save;
  std::vector<ReplayFinger> fingers;
  bool operator==(const ReplayStart&) const = default;
};

// How the run's last frame ended.
enum class ReplayEnding : uint8_t {
  LeftRun = 0,  // the run scene was left (to the menu, or into the next run)
  Stopped = 1,  // the program stopped while the run was still on
};

struct Replay {
  std::string gameVersion;
  uint64_t sceneDataHash = 0;
  ReplayMode mode = ReplayMode::Default;
  std::string dailyDate;  // YYYY-MM-DD for a daily run, else empty
  uint64_t seed = 0;
  ReplayStart start;
  std::vector<uint8_t> input;  // the records, as encoded (ReplayRecords reads them)
  uint32_t frames = 0;
  int32_t score = 0;  // the run's score when it ended
  int32_t coins = 0;  // what the run added to the coin balance
  ReplayEnding ending = ReplayEnding::LeftRun;
  // A hash of the gelmo's place and the score after every frame: a run played again that
  // went any other way, however it ended, tells by it.
  uint64_t digest = 0;
  bool operator==(const Replay&) const = default;
};

// The whole file. Never fails.
std::vector<uint8_t> WriteReplay(const Replay& replay);

// The file read back, or the one line saying why it is not a replay.
struct ReplayRead {
  std::optional<Replay> replay;
  std::string error;
  explicit operator bool() const { return replay.has_value(); }
  const Replay* operator->() const { return &*replay; }
};
ReplayRead ReadReplay(std::span<const uint8_t> bytes);

// 64-bit FNV-1a of the scene data file's bytes: the hash a replay names its data by.
uint64_t SceneDataHash(std::span<const uint8_t> bytes);
uint64_t SceneDataHash(std::string_view bytes);

// --- the input records ---------------------------------------------------------------------

enum class ReplayRecordKind : uint8_t {
  Down = 0,
  Move = 1,
  Up = 2,
  Cancel = 3,  // finger events fed to the input tracker
  Key = 4,
  Either = 5,
  ResetInput = 6,   // a key, a press of two meanings, a tracker reset
  AppEvent = 7,     // background, focus, back (platform/app.hpp)
  AdState = 8,      // at the frame's start: video ready, card covering
  AdShow = 9,       // the game asked for the video: the state after it
  AdEvent = 10,     // a rewarded-video listener event
  FrameTime = 11,   // the real delta of this frame and the ones after
  ScreenSize = 12,  // the screen from this frame on (a window resized)
  // 13 is kept on disk only: a move of the finger of the previous finger record (read back as Move).
  KeyRelease = 14,  // a key let go (its UI meaning): ends a popup's hold on it
};

inline constexpr int kReplayAdEventCount =
    8;  // loaded, failed, show failed, shown, finished, closed, expired, clicked

struct ReplayRecord {
  uint32_t frame = 0;  // run frame it belongs to: fed before that frame runs
  ReplayRecordKind kind = ReplayRecordKind::Down;
  int64_t finger = 0;
  Vector2 pos;
  uint8_t a = 0, b = 0;       // key / ui key, game key / app event / ad event kind; flags
  double value = 0;           // FrameTime: seconds; AdEvent finished: the amount
  std::string_view name;      // AdEvent finished: the reward's name (points into the stream)
  int width = 0, height = 0;  // ScreenSize
};

// Appends records to an encoded stream (what the recorder keeps).
class ReplayRecordWriter {
 public:
  explicit ReplayRecordWriter(std::vector<uint8_t>* out) : _out(out) {}
  // Frames must not go back. The writer appends without allocating while `out` has room.
  void Append(const ReplayRecord& record);
  uint32_t lastFrame() const { return _frame; }
  void Restart() {
    _frame = 0;
    _pos = {};
    _finger = 0;
    _hasFinger = false;
  }
  // Where the stream ends now; Rewind drops every record appended since (the recorder keeps only
  // a finger's last move of a frame, which is all the input tracker keeps of it).
  struct Position {
    size_t bytes = 0;
    uint32_t frame = 0;
    Vector2 pos;
    int64_t finger = 0;
    bool hasFinger = false;
  };
  Position position() const { return {_out->size(), _frame, _pos, _finger, _hasFinger}; }
  void Rewind(const Position& p) {
    _out->resize(p.bytes);
    _frame = p.frame;
    _pos = p.pos;
    _finger = p.finger;
    _hasFinger = p.hasFinger;
  }

 private:
  std::vector<uint8_t>* _out;
  uint32_t _frame = 0;
  Vector2 _pos;         // of the last finger record: the next one is kept as its move from there
  int64_t _finger = 0;  // of the last finger record: a move of the same one names it no more
  bool _hasFinger = false;
};

// Walks an encoded stream; Next is false at the end or at a damaged record (error() says).
class ReplayRecords {
 public:
  explicit ReplayRecords(std::span<const uint8_t> bytes) : _bytes(bytes) {}
  bool Next(ReplayRecord& out);
  // The frame of the next record without reading it (UINT32_MAX at the end).
  uint32_t PeekFrame() const;
  const std::string& error() const { return _error; }

 private:
  std::span<const uint8_t> _bytes;
  size_t _at = 0;
  uint32_t _frame = 0;
  Vector2 _pos;
  int64_t _finger = 0;
  bool _hasFinger = false;
  std::string _error;
};

// --- verification ---------------------------------------------------------------------------

struct VerifyResult {
  bool ok = false;               // read, of this version and data, and it ended as the file says
  bool readable = false;         // a replay of this version and scene data (else reason says why)
  std::string reason;            // one line when !ok
  int32_t score = 0, coins = 0;  // as the re-simulation ended
  uint32_t frames = 0;           // frames re-simulated
  int32_t claimedScore = 0, claimedCoins = 0;
  ReplayMode mode = ReplayMode::Default;
  std::string dailyDate;
  uint64_t seed = 0;
  uint32_t frameCount = 0;  // frames the file claims
  // The exit code of `gelmo --replay FILE --headless`: 0 ok, 3 ended otherwise, 2 not a replay
  // of this version and data.
  int ExitCode() const { return ok ? 0 : readable ? 3 : 2; }
};

// Re-simulates the replay in `bytes` against the scene data (already loaded, and the hash of
// the bytes it was loaded from).
VerifyResult VerifyReplay(std::span<const uint8_t> bytes, const SceneData& data, uint64_t dataHash);
// The same with the scene data read from its file (a server's way in).
VerifyResult VerifyReplay(std::span<const uint8_t> bytes, const std::string& sceneDataPath);

// The game's version as replays name it.
const char* ReplayGameVersion();

}  // namespace gelmo
