// The menu's way to the leaderboard: which board the game uses (a setting kept beside the save,
// or --board URL for one session), the player's name there, and the client that talks to it.
//
// The client itself (src/board/, libcurl on a thread of its own) is only in builds that have
// libcurl; a build without it installs no factory and the BOARD panel says the board is not
// available. Everything here runs on the main thread and never waits for the network: the client
// takes work and hands back its last answers (View), counting each change (Revision) so a panel
// copies the answers only when they are new.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gelmo {

struct BoardRow {
  int64_t rank = 0;
  std::string name;
  int64_t score = 0;
  bool you = false;
};

struct BoardView {
  bool reachable = false;  // the last request got an answer
  bool answered = false;   // the boards were fetched, or tried, since the client started
  bool loading = false;    // a fetch was asked for and has not ended yet
  bool hasPlayer = false;  // the server gave this game a player
  bool hasName = false;    // the player has a name (the game asks for one once)
  std::string name;
  std::vector<BoardRow> daily;                  // today's daily shaft, top 10
  std::vector<BoardRow> mode;                   // the board of the mode asked for, top 10
  std::optional<BoardRow> dailyRank, modeRank;  // your place on each
  int waiting = 0;                              // replays in the outbox
  std::string modeName;
};

// What the game asks of a board client; none of it waits for the network or the disk.
class IBoardClient {
 public:
  virtual ~IBoardClient() = default;
  virtual void Submit(std::vector<uint8_t> replay) = 0;
  virtual void SetName(std::string name) = 0;
  virtual void Refresh(std::string mode) = 0;  // default | random
  virtual BoardView View() const = 0;
  // Counts the changes of View: equal revisions, equal views.
  virtual uint64_t Revision() const = 0;
  // Asks the client's thread to end (a request under way is cut short; what was handed over is
  // on disk first) without waiting for it: the destructor then waits.
  virtual void Stop() = 0;
};

// The board setting, in board/settings.json beside the save.
struct BoardSettings {
  bool on = false;
  std::string url;   // http://host:port or https://...
  std::string name;  // the name asked once, sent to every board used
};

// The board's rule for a name: 1 to 16 of A-Z a-z 0-9 space - _ . and no space first or last.
bool IsBoardName(std::string_view name);
inline constexpr size_t kBoardNameMax = 16;
// An address the client can use: http:// or https:// and a host, no spaces or controls.
bool IsBoardAddress(std::string_view url);
inline constexpr size_t kBoardAddressMax = 120;

// Reads the settings (a missing or unreadable file, or bad values in it: the defaults for those
// values) and writes them whole (a temporary file renamed over the old one).
BoardSettings LoadBoardSettings(const std::string& path);
bool SaveBoardSettings(const std::string& path, const BoardSettings& s);

class BoardLink {
 public:
  using Factory =
      std::function<std::unique_ptr<IBoardClient>(const std::string& url, const std::string& folder)>;

  // At start: the board folder beside the save (the clients' outbox and players, and the
  // setting when `keepSettings`: not for a save in memory), the session's --board URL ("" for
  // none) and how clients are made (none: no board in this build). Starts the client when a
  // board is on.
  static void Install(const std::string& folder, bool keepSettings, const std::string& sessionUrl,
                      Factory factory);
  // Stops every client (the game is ending; waits for their threads, which stop their requests).
  static void Shutdown();

  static bool Available();  // this build can talk to a board
  static IBoardClient* Client();
  static const BoardSettings& Settings();
  // The address in use ("" when the board is off).
  static std::string Url();
  static bool FromCommandLine();  // the address came from --board and no setting changed since

  // Each kept on disk at once; the first two start, stop or move the client.
  static void SetOn(bool on);
  static void SetAddress(std::string url);
  static void SetName(std::string name);

 private:
  static void Restart();
};

}  // namespace gelmo
