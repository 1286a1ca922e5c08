/*
 * Holds the board's settings and the one client that serves the address in force, all in a single
 * state shared by the static methods. Install fills that state and starts the client. The setters
 * change it, save it, and call Restart when the address may differ, which swaps the client if
 * needed. Url decides the address: one from the command line wins over the saved setting until a
 * setter drops it.
 */
#include "menu/board_link.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/log.hpp"

namespace gelmo {
namespace {

namespace fs = std::filesystem;

struct LinkState {
  std::string folder;
  bool keepSettings = false;
  std::string sessionUrl;
  bool fromCommandLine = false;
  BoardLink::Factory factory;
  BoardSettings settings;
  std::unique_ptr<IBoardClient> client;
  std::string clientUrl;
  // Clients of an address no longer used: told to stop, joined when the game ends, so a
  // change of the setting never waits for a request under way.
  std::vector<std::unique_ptr<IBoardClient>> retired;
};

LinkState& State() {
  static LinkState s;
  return s;
}

std::string SettingsPath() {
  return State().keepSettings ? State().folder + "/settings.json" : std::string();
}

// Without a settings path the change lasts only for this run. A failed save is just logged, and
// the new setting still applies in memory.
void Keep() {
  const std::string path = SettingsPath();
  if (path.empty()) return;
  if (!SaveBoardSettings(path, State().settings))
    Log::Warning("board: the board setting cannot be saved here");
}

}  // namespace

bool IsBoardName(std::string_view name) {
  if (name.empty() || name.size() > kBoardNameMax) return false;
  if (name.front() == ' ' || name.back() == ' ') return false;
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
                    c == '-' || c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

bool IsBoardAddress(std::string_view url) {
  if (url.size() > kBoardAddressMax) return false;
  std::string_view rest;
  if (url.starts_with("http://")) rest = url.substr(7);
  else if (url.starts_with("https://")) rest = url.substr(8);
  else return false;
  if (rest.empty() || rest.front() == '/' || rest.front() == ':') return false;
  for (char c : rest)
    if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 127) return false;
  return true;
}

BoardSettings LoadBoardSettings(const std::string& path) {
  BoardSettings s;
  std::ifstream in(path);
  if (!in) return s;
  // With exceptions turned off, broken JSON gives a discarded value, which is not an object and so
  // ends in the warning below.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object()) {
    Log::Warning("board: " + path + " is not a board setting; the board stays off until it is set again");
    return s;
  }
  // Each field is checked by itself, so a bad one keeps its default without losing the others.
  if (auto it = j.find("on"); it != j.end() && it->is_boolean()) s.on = it->get<bool>();
  if (auto it = j.find("url"); it != j.end() && it->is_string() && IsBoardAddress(it->get<std::string>()))
    s.url = it->get<std::string>();
  if (auto it = j.find("name"); it != j.end() && it->is_string() && IsBoardName(it->get<std::string>()))
    s.name = it->get<std::string>();
  return s;
}

bool SaveBoardSettings(const std::string& path, const BoardSettings& s) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  const std::string data = nlohmann::json{{"on", s.on}, {"url", s.url}, {"name", s.name}}.dump() + "\n";
  // The old file stays whole until the rename replaces it in one step; fsync comes first so the
  // new name does not point at data not yet written out.
  const std::string tmp = path + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
  ok = ::fsync(fd) == 0 && ok;
  ::close(fd);
  if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

void BoardLink::Install(const std::string& folder, bool keepSettings, const std::string& sessionUrl,
                        Factory factory) {
  // The previous clients must end before the folder and factory they were made from are replaced.
  Shutdown();
  LinkState& s = State();
  s.folder = folder;
  s.keepSettings = keepSettings && !folder.empty();
  s.sessionUrl = sessionUrl;
  s.fromCommandLine = !sessionUrl.empty();
  s.factory = std::move(factory);
  s.settings = s.keepSettings ? LoadBoardSettings(SettingsPath()) : BoardSettings{};
  Restart();
}

void BoardLink::Shutdown() {
  LinkState& s = State();
  s.client.reset();
  s.retired.clear();
  s.clientUrl.clear();
}

bool BoardLink::Available() {
  return static_cast<bool>(State().factory);
}

// Null while the board is off. After a change of address an earlier pointer still refers to a
// live, stopped client, kept in retired until Shutdown.
IBoardClient* BoardLink::Client() {
  return State().client.get();
}

const BoardSettings& BoardLink::Settings() {
  return State().settings;
}

std::string BoardLink::Url() {
  const LinkState& s = State();
  if (s.fromCommandLine) return s.sessionUrl;
  return s.settings.on ? s.settings.url : std::string();
}

bool BoardLink::FromCommandLine() {
  return State().fromCommandLine;
}

void BoardLink::SetOn(bool on) {
  LinkState& s = State();
  // Turned on from --board's session: that address becomes the setting's.
  if (s.fromCommandLine && s.settings.url.empty()) s.settings.url = s.sessionUrl;
  // Must come before Restart, since Url would otherwise still return the session address and
  // turning off would have no effect.
  s.fromCommandLine = false;
  s.settings.on = on;
  Keep();
  Restart();
}

void BoardLink::SetAddress(std::string url) {
  if (!IsBoardAddress(url)) return;
  LinkState& s = State();
  s.fromCommandLine = false;
  s.settings.url = std::move(url);
  s.settings.on = true;
  Keep();
  Restart();
}

void BoardLink::SetName(std::string name) {
  if (!IsBoardName(name)) return;
  LinkState& s = State();
  // Copied here, because the client takes the original by move below.
  s.settings.name = name;
  Keep();
  if (s.client) s.client->SetName(std::move(name));
}

void BoardLink::Restart() {
  LinkState& s = State();
  const std::string url = Url();
  if (s.client && url == s.clientUrl) return;
  if (s.client) {
    s.client->Stop();
    s.retired.push_back(std::move(s.client));
  }
  s.clientUrl.clear();
  // Turning off ends here: the old client is already retired and none takes its place.
  if (url.empty() || !s.factory || s.folder.empty()) return;
  s.client = s.factory(url, s.folder);
  s.clientUrl = url;
  // A new client has not seen earlier SetName calls, so the saved name is passed on.
  if (s.client && !s.settings.name.empty()) s.client->SetName(s.settings.name);
}

}  // namespace gelmo
