/*
 * A single worker thread does all the network and disk work, while the frame thread's calls change
 * a few fields under `_mutex` and wake it. Each pass of `Loop` takes what was handed over, writes
 * the replays to the outbox, makes sure a player exists, sends the outbox and the pending name,
 * fetches the boards if asked, and publishes the result in `_view`. `_player` belongs to the
 * worker alone and needs no lock. `_mutex` is held only to copy state in or out, not during a
 * request or a file write, so callers are not held up by either.
 */
#include "board/board_client.hpp"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "stage/run_seed.hpp"

namespace gelmo {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

struct Answer {
  long status = 0;  // 0: no answer
  std::string body;
};

// libcurl may deliver a body in several pieces, so each is appended. Returning any other count
// than the one received would make libcurl abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// Called by libcurl while a request waits: a client being stopped cuts it short.
int KeepGoing(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A non-zero return makes libcurl abort the transfer; `Request` then leaves the status at 0, the
  // same as no answer.
  return static_cast<const std::atomic<bool>*>(stop)->load(std::memory_order_relaxed) ? 1 : 0;
}

// One request; never throws. body: nullptr for a GET.
Answer Request(const std::atomic<bool>& stop, const std::string& method, const std::string& url,
               const std::string& token, const std::string* body, const char* contentType) {
  Answer a;
  if (stop.load(std::memory_order_relaxed)) return a;
  CURL* c = curl_easy_init();
  if (!c) return a;
  curl_slist* headers = nullptr;
  // `curl_slist_append` copies the text, so the temporary string may die here. The list itself
  // must live until the transfer is over.
  if (!token.empty()) headers = curl_slist_append(headers, ("Authorization: Bearer " + token).c_str());
  if (contentType)
    headers = curl_slist_append(headers, (std::string("Content-Type: ") + contentType).c_str());
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &a.body);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, 3000L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 10000L);
  // Keeps libcurl from using signals for its timeouts, which is unsuitable in a program with
  // several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // Progress reporting is off by default, and without this line `KeepGoing` would not be called.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, KeepGoing);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&stop));
  static const std::string kEmpty;
  if (method != "GET") {
    // A body always, if only an empty one: a request without a length would leave the server
    // waiting for the end of one.
    if (!body) body = &kEmpty;
    // libcurl keeps this pointer without copying the data, so the body must outlive the transfer;
    // that is why the empty one is static. The option also selects POST, but the custom method set
    // above still decides the word sent, such as PUT.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body->data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
  }
  // The status is filled in only after a complete transfer. A timeout, a refused connection or a
  // stop leaves it at 0, so callers must check it before trusting the body, which may hold a part
  // of an answer.
  if (curl_easy_perform(c) == CURLE_OK) curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &a.status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(c);
  return a;
}

json Parse(const Answer& a) {
  // With exceptions off, malformed text gives a discarded value, for which `is_object()` is false;
  // callers test for that.
  return json::parse(a.body, nullptr, false);
}

std::vector<BoardRow> Rows(const json& entries, int64_t me) {
  std::vector<BoardRow> rows;
  if (!entries.is_array()) return rows;
  for (const json& e : entries) {
    if (!e.is_object()) continue;
    rows.push_back(BoardRow{e.value("rank", int64_t{0}), e.value("name", std::string()),
                            e.value("score", int64_t{0}), e.value("player", int64_t{0}) == me});
  }
  return rows;
}

// Written whole or not at all: a temporary file, flushed to disk, then renamed into place.
bool WriteFileAtomically(const fs::path& path, const std::string& data, mode_t mode) {
  const fs::path tmp = path.string() + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
  if (fd < 0) return false;
  // A short write counts as a failure, so a truncated temporary file is not renamed over a good
  // one.
  bool ok = ::write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
  ok = ::fsync(fd) == 0 && ok;
  ::close(fd);
  if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

// The file name of a board address: its letters and digits, so each board has its own player.
std::string Slug(const std::string& url) {
  std::string s;
  for (char c : url) s += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return s.substr(0, 80);
}

}  // namespace

BoardClient::BoardClient(std::string url, fs::path folder)
    : _url(std::move(url)), _folder(std::move(folder)) {
  while (!_url.empty() && _url.back() == '/') _url.pop_back();
  // A function-local static runs once however many clients are made, and before this client's
  // thread can send its first request.
  static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)curlReady;
  // Started last, in the body: by now every member the loop uses has been constructed, including
  // those declared after `_thread`.
  _thread = std::thread([this] { Loop(); });
}

// The join keeps the members alive until the loop has returned. Stopping first cuts a request
// short, so the wait need not last its full timeout.
BoardClient::~BoardClient() {
  Stop();
  _thread.join();
}

// Two flags are needed: `_stop` is read under the lock by the waiting loop, and `_stopping` is
// read without it by a request under way. Calling this more than once does no harm.
void BoardClient::Stop() {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _stop = true;
  }
  _stopping = true;
  _wake.notify_all();
}

void BoardClient::Submit(std::vector<uint8_t> replay) {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _toWrite.push_back(std::move(replay));
    // A provisional count, so the view shows the replay at once; the end of a pass replaces it
    // with a recount.
    ++_view.waiting;
    ++_revision;
  }
  _wake.notify_all();
}

void BoardClient::SetName(std::string name) {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _nameToSet = std::move(name);
    _nameNew = true;
    _view.name = *_nameToSet;
    _view.hasName = true;
    ++_revision;
  }
  _wake.notify_all();
}

void BoardClient::Refresh(std::string mode) {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _mode = std::move(mode);
    _refresh = true;
    _view.loading = true;
    ++_revision;
  }
  _wake.notify_all();
}

BoardView BoardClient::View() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _view;
}

void BoardClient::WaitIdle() {
  std::unique_lock<std::mutex> lock(_mutex);
  // Waiting for a later pass than this one matters: before the worker has woken, `_busy` is still
  // false and the client would look idle already.
  const uint64_t after = _passes;
  _poke = true;
  _wake.notify_all();
  _idle.wait(lock, [&] { return _passes > after && !_busy && _toWrite.empty() && !_refresh; });
}

void BoardClient::LoadPlayer() {
  std::ifstream in(_folder / ("player_" + Slug(_url) + ".json"));
  const json j = json::parse(in, nullptr, false);
  // A missing or unreadable file leaves the id at 0, which makes `EnsurePlayer` register a new
  // player.
  if (!j.is_object()) return;
  _player.id = j.value("id", int64_t{0});
  _player.token = j.value("token", std::string());
  _player.name = j.value("name", std::string());
  const std::string wanted = j.value("wanted_name", std::string());
  std::lock_guard<std::mutex> lock(_mutex);
  // The thread loads this file after the constructor may have returned, so a name set in the
  // meantime wins over the stored one.
  if (!wanted.empty() && !_nameToSet) _nameToSet = wanted;
  _view.name = wanted.empty() ? _player.name : wanted;
  _view.hasName = !_view.name.empty();
  ++_revision;
}

void BoardClient::SavePlayer() {
  std::string wanted;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    wanted = _nameToSet.value_or("");
  }
  const json j{{"url", _url},
               {"id", _player.id},
               {"token", _player.token},
               {"name", _player.name},
               {"wanted_name", wanted}};
  // The token is this player's password on the board: its file is its owner's alone.
  WriteFileAtomically(_folder / ("player_" + Slug(_url) + ".json"), j.dump(), 0600);
}

// Registers once and saves the id and token straight away, so that later starts reuse the same
// player. An id of 0 means there is none yet.
bool BoardClient::EnsurePlayer() {
  if (_player.id != 0) return true;
  const Answer a = Request(_stopping, "POST", _url + "/v1/players", "", nullptr, nullptr);
  const json j = Parse(a);
  if (a.status != 201 || !j.is_object() || !j.contains("token")) return false;
  _player.id = j.value("id", int64_t{0});
  _player.token = j.value("token", std::string());
  SavePlayer();
  return _player.id != 0;
}

void BoardClient::SendOutbox() {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(_folder / "outbox", ec)) {
    if (e.path().extension() == ".replay") files.push_back(e.path());
  }
  // The names begin with a zero-padded time stamp, so sorting them as text sends the oldest replay
  // first.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Answer a =
        Request(_stopping, "POST", _url + "/v1/runs", _player.token, &body, "application/octet-stream");
    // Sent, or refused for good (a replay the server will never take): out of the outbox.
    // No answer, a busy server (429, 5xx) or a token it lost (401): kept for the next try.
    if (a.status == 202 || a.status == 400 || a.status == 413) {
      fs::remove(f, ec);
    } else {
      if (a.status == 401) {
        _player = Player{};  // a board that forgot us: a new player next time
        SavePlayer();
      }
      // The first replay that must be kept ends the round: the later ones would probably meet the
      // same trouble and wait with it.
      break;
    }
  }
}

void BoardClient::PushName() {
  std::optional<std::string> name;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    name = _nameToSet;
  }
  if (!name) return;
  if (*name == _player.name) {  // the board has it already
    std::lock_guard<std::mutex> lock(_mutex);
    // The name may have changed since it was copied. If "Ann" was being sent and "Bob" was set
    // meanwhile, "Bob" stays pending.
    if (_nameToSet == name) _nameToSet.reset();
    return;
  }
  const std::string body = json{{"name", *name}}.dump();
  const Answer a = Request(_stopping, "PUT", _url + "/v1/players/" + std::to_string(_player.id) + "/name",
                           _player.token, &body, "application/json");
  // A refusal (400) also clears the pending name, otherwise it would be sent again on each try.
  // `_player.name` keeps its old value, which the view then shows again.
  if (a.status == 200 || a.status == 400) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_nameToSet == name) _nameToSet.reset();
  }
  if (a.status == 200) _player.name = *name;
  if (a.status == 200 || a.status == 400) SavePlayer();
}

void BoardClient::FetchBoards() {
  std::string mode;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    mode = _mode;
    // Cleared before the requests start, so a `Refresh` made while they run sets it again and can
    // be noticed at the end.
    _refresh = false;
  }
  // Taken once, so the daily list and the daily rank concern the same day even if midnight passes
  // between the requests.
  const std::string today = RunSeed::TodayUtc();
  const Answer daily =
      Request(_stopping, "GET", _url + "/v1/boards/daily?date=" + today + "&limit=10", "", nullptr, nullptr);
  const Answer top =
      Request(_stopping, "GET", _url + "/v1/boards/" + mode + "?limit=10", "", nullptr, nullptr);
  std::optional<BoardRow> dailyRank, modeRank;
  // Step 0 asks for the player's place on the daily board, step 1 for the one on the chosen mode's
  // board; without a player neither is asked.
  for (int i = 0; i < 2 && _player.id != 0; ++i) {
    const std::string board = i == 0 ? "daily?date=" + today : mode;
    const std::string path = i == 0
                                 ? "/v1/boards/daily/players/" + std::to_string(_player.id) + "?date=" + today
                                 : "/v1/boards/" + mode + "/players/" + std::to_string(_player.id);
    const Answer a = Request(_stopping, "GET", _url + path, "", nullptr, nullptr);
    const json j = Parse(a);
    if (a.status == 200 && j.is_object() && j.contains("you")) {
      auto rows = Rows(json::array({j["you"]}), _player.id);
      if (!rows.empty()) (i == 0 ? dailyRank : modeRank) = rows[0];
    }
  }
  std::lock_guard<std::mutex> lock(_mutex);
  _view.reachable = daily.status == 200 || top.status == 200;
  // A failed request leaves the last rows in place, while the two ranks below are replaced each
  // time and become empty on failure.
  if (daily.status == 200) _view.daily = Rows(Parse(daily).value("entries", json::array()), _player.id);
  if (top.status == 200) _view.mode = Rows(Parse(top).value("entries", json::array()), _player.id);
  _view.dailyRank = dailyRank;
  _view.modeRank = modeRank;
  _view.modeName = mode;
  _view.answered = true;
  _view.loading = _refresh;  // asked again meanwhile: still loading
  ++_revision;
}

void BoardClient::Loop() {
  std::error_code ec;
  fs::create_directories(_folder / "outbox", ec);
  LoadPlayer();
  uint64_t sequence = 0;
  // Already due, so the first pass runs at once and sends replays left from an earlier start.
  auto nextTry = std::chrono::steady_clock::now();
  while (true) {
    std::deque<std::vector<uint8_t>> toWrite;
    bool stopping = false;
    {
      std::unique_lock<std::mutex> lock(_mutex);
      _busy = false;
      _idle.notify_all();
      _wake.wait_until(lock, nextTry,
                       [&] { return _stop || _poke || !_toWrite.empty() || _nameNew || _refresh; });
      _busy = true;
      _poke = false;
      _nameNew = false;  // a name that cannot go out now waits for the next try
      // Swapping empties the shared queue in a moment, so the slow file writes can happen without
      // the lock.
      toWrite.swap(_toWrite);
      stopping = _stop;
    }
    // Each replay on disk first: whatever happens to the network or the game, it is kept.
    for (const auto& r : toWrite) {
      const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
      char name[64];
      // The stamp is padded to 20 digits to keep text order equal to time order. The sequence
      // number separates replays with equal stamps and wraps at 10000 to stay within four digits.
      std::snprintf(name, sizeof name, "%020lld_%04llu.replay", static_cast<long long>(stamp),
                    static_cast<unsigned long long>(sequence++ % 10000));
      WriteFileAtomically(_folder / "outbox" / name, std::string(r.begin(), r.end()), 0644);
    }
    if (stopping) return;  // what was handed over is on disk; it goes out on the next start
    bool nameWaiting;
    {
      std::lock_guard<std::mutex> lock(_mutex);
      nameWaiting = _nameToSet.has_value();
    }
    if (nameWaiting) SavePlayer();  // the name asked for survives a quit before the board answers
    const bool online = EnsurePlayer();
    if (online) {
      SendOutbox();
      PushName();
    }
    bool refresh;
    {
      std::lock_guard<std::mutex> lock(_mutex);
      refresh = _refresh;
    }
    if (refresh || !online) FetchBoards();
    int waiting = 0;
    for (const auto& e : fs::directory_iterator(_folder / "outbox", ec))
      waiting += e.path().extension() == ".replay";
    {
      std::lock_guard<std::mutex> lock(_mutex);
      if (!online) _refresh = false;  // the name waits (and is kept in the player file)
      _view.hasPlayer = _player.id != 0;
      _view.name = _nameToSet.value_or(_player.name);
      _view.hasName = !_view.name.empty();
      // Files still on disk plus replays handed over during this pass, which are not written yet.
      _view.waiting = waiting + static_cast<int>(_toWrite.size());
      _view.loading = _refresh;
      ++_revision;
      ++_passes;
    }
    // Offline, or replays still waiting: try again in a while.
    nextTry = std::chrono::steady_clock::now() + std::chrono::seconds(waiting > 0 || !online ? 30 : 3600);
  }
}

}  // namespace gelmo
