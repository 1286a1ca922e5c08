/*
 * Writes one JSON object per frame, each on a line of its own, describing the state of the game at
 * that moment. Open prepares the output, Write formats a line and gathers it in memory, and Close
 * hands over the remainder and commits the file. Write does nothing while no file is open, so the
 * caller can call it unconditionally. Format only reads the world, but it reuses the tag slots
 * kept in the writer from one frame to the next.
 */
#include "app/trace.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "app/trace_ads.hpp"
#include "app/trace_json.hpp"
#include "app/trace_menu.hpp"
#include "app/trace_replay.hpp"
#include "app/trace_tutorial.hpp"
#include "bosses/boss.hpp"
#include "platform/files.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "platform/time.hpp"
#include "platform/world.hpp"
#include "player/player_controller.hpp"
#include "progress/save_keys.hpp"
#include "run/game_controller.hpp"
#include "score/score_ui.hpp"
#include "stage/main_controller.hpp"

namespace gelmo {

namespace {

using namespace trace_json;

}  // namespace

namespace {
// Lines gather until the buffer reaches this size: at 65,000 bytes a line of 700 makes 65,700,
// past 65,536, and the whole buffer is handed over. The extra 4096 reserved in Open leave room for
// the line that crosses the mark.
constexpr size_t kTraceBuffer = 64 * 1024;
}  // namespace

TraceWriter::TraceWriter() = default;

TraceWriter::~TraceWriter() {
  // A failure here is reported to nobody; call Close with an error string first to learn of it.
  Close();
}

bool TraceWriter::Open(const std::string& path, std::string* error) {
  // A trace still open is completed and committed before the new one starts, and its result is
  // dropped.
  Close();
  // Kept local until it has opened, so a failed Open leaves the writer without a file and later
  // writes do nothing.
  auto file = std::make_unique<Files::OutputFile>();
  std::string why;
  if (!file->Open(path, &why)) {
    if (error) *error = "cannot create the trace file: " + why;
    return false;
  }
  _file = std::move(file);
  _path = path;
  _buffer.clear();
  _buffer.reserve(kTraceBuffer + 4096);
  return true;
}

void TraceWriter::Write(World& world) {
  if (!_file) return;
  Format(world, _line);
  _line += '\n';
  _buffer += _line;
  if (_buffer.size() >= kTraceBuffer) {
    _file->Write(_buffer);
    _buffer.clear();
  }
}

bool TraceWriter::Close(std::string* error) {
  if (!_file) return true;
  _file->Write(_buffer);
  _buffer.clear();
  std::string why;
  const bool ok = _file->Commit(&why);
  // Dropped whether or not the commit worked, so a second Close returns true and says nothing of
  // an earlier failure.
  _file.reset();
  if (!ok && error) *error = "the trace could not be written completely: " + why;
  return ok;
}

void TraceWriter::Format(World& world, std::string& out) {
  // The caller passes the same string each frame; clearing it lets its storage be used again.
  out.clear();
  // Without a main controller there is neither player nor game controller. The keys written below
  // stay in place with null as their value, so a reader can rely on finding them.
  MainController* main = MainController::instance.get();
  PlayerController* p = main ? main->PlayerController() : nullptr;
  GameController* game = main ? main->GameController() : nullptr;

  out += '{';
  Key(out, "frame");
  Number(out, Time::frameNumber());
  out += ',';
  Key(out, "realtime");
  Double(out, Time::realTimeAsDouble());
  out += ',';
  Key(out, "timeScale");
  Float(out, Time::scale());
  out += ',';
  Key(out, "pause");
  if (main) Float(out, main->pause);
  else out += "null";
  out += ',';
  Key(out, "camera");
  if (SceneObject* cam = world.FindTagged("Camera")) Float(out, cam->transform().WorldPosition().y);
  else out += "null";
  out += ',';

  Key(out, "player");
  if (p) {
    const Vector3 at = p->transform().WorldPosition();
    out += '{';
    Key(out, "x");
    // x is the transform's position field while y is taken from WorldPosition(); replacing it with
    // at.x could change the traces.
    Float(out, p->transform().position.x);
    out += ',';
    Key(out, "y");
    Float(out, at.y);
    out += ',';
    Key(out, "offsetY");
    Float(out, p->offsetY());
    out += ',';
    Key(out, "_isRight");
    Bool(out, p->_isRight);
    out += ',';
    Key(out, "_isUp");
    Bool(out, p->_isUp);
    out += ',';
    Key(out, "_block");
    Bool(out, p->_block);
    out += ',';
    Key(out, "AdditionPower");
    Number(out, p->AdditionPower());
    out += ',';
    Key(out, "attackPower");
    Number(out, p->attackPower);
    out += ',';
    Key(out, "_inShoot");
    Bool(out, p->_inShoot);
    out += ',';
    Key(out, "_isGod");
    Bool(out, p->_isGod);
    out += ',';
    Key(out, "cooldown");
    Float(out, p->cooldown);
    out += '}';
  } else {
    out += "null";
  }
  out += ',';

  ScoreUI* score = ScoreUI::In(world);
  Key(out, "score");
  if (score) Number(out, score->score);
  else out += "null";
  out += ',';
  Key(out, "needScore");
  if (score) Number(out, score->needScore);
  else out += "null";
  out += ',';
  Key(out, "money");
  Number(out, SaveKeys::Read(SaveKeys::KeyMoney));
  out += ',';
  Key(out, "best");
  Number(out, SaveKeys::Read(SaveKeys::KeyBest));
  out += ',';
  Key(out, "GameState");
  if (game) Number(out, game->GameState());
  else out += "null";
  out += ',';

  Key(out, "boss");
  Boss* boss = nullptr;
  // An object tagged "Boss" that has no Boss component is traced as null too.
  if (SceneObject* o = world.FindTagged("Boss")) boss = o->Find<Boss>();
  if (boss) {
    out += '{';
    Key(out, "name");
    String(out, boss->owner().name());
    out += ',';
    Key(out, "HP");
    Number(out, boss->HP());
    out += '}';
  } else {
    out += "null";
  }
  out += ',';

  AppendTutorialTrace(out);
  out += ',';
  // No comma is added after this call, after the replay part or after the menu part below, so
  // those helpers must supply the separators themselves for the line to stay valid JSON. The same
  // goes for the events appended after the tags.
  AppendAdsTrace(out);
  AppendReplayTrace(out);

  // Counts by tag: the slots stay between frames and are reused, so this allocates only when
  // a tag is seen for the first time.
  for (auto& t : _tags) t.second = 0;
  // A tag that already has a slot is counted and the callback returns; only an unseen tag reaches
  // the insertion.
  world.ForEachObject([&](const SceneObject& o) {
    for (auto& t : _tags)
      if (t.first == o.tag()) {
        ++t.second;
        return;
      }
    // Inserting at the lower bound keeps the slots sorted by tag, so the output order does not
    // depend on the order of the objects: "Camera" goes between "Boss" and "Enemy".
    auto at = std::lower_bound(
        _tags.begin(), _tags.end(), o.tag(),
        [](const std::pair<std::string, int>& a, const std::string& b) { return a.first < b; });
    _tags.insert(at, {o.tag(), 1});
  });
  AppendMenuTrace(world, out);
  Key(out, "tags");
  out += '{';
  bool first = true;
  for (const auto& t : _tags) {
    // A tag whose objects are all gone keeps its slot but is left out of the line. Since slots can
    // be skipped, the comma depends on whether anything was written before, not on the position in
    // the list.
    if (t.second == 0) continue;
    if (!first) out += ',';
    first = false;
    String(out, t.first);
    out += ':';
    Number(out, t.second);
  }
  out += '}';
  _events.Append(world, out);
  out += '}';
}

}  // namespace gelmo
