/*
 * Puts a recorded run back on its feet: it saves and restores the values the run starts from,
 * stands in for the ad network, and feeds the records to an app frame by frame. A ReplaySandbox
 * comes first, filling its store and installing its network; the app is built on the services from
 * Apply, and ReplayPlayback then sets the shared state and loads the run scene. Each Step feeds
 * one frame's records, runs that frame and moves the digest on. The recorder uses the same
 * DigestFrame, so equal runs end with equal digests.
 */
#include "replay/replay_run.hpp"

#include <bit>
#include <string>

#include "ads/show_reward_video.hpp"
#include "platform/time.hpp"
#include "player/player_controller.hpp"
#include "progress/save_keys.hpp"
#include "scenes/scenes.hpp"
#include "scenes/scenes_ads.hpp"
#include "stage/main_controller.hpp"
#include "stage/no_death_mode.hpp"
#include "stage/run_seed.hpp"
#include "tutorial/tutorial_controller.hpp"

namespace gelmo {
namespace {

// Every key of the saved data. A key added to the game and not here is not carried into a
// replay: a run that reads it then fails its check instead of passing wrongly.
const std::vector<std::string>& SavedKeys() {
  // Built on first use and kept, so each snapshot lists its keys in the same order: the named
  // ones, then the skins from 0 up.
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (std::string_view key :
         {SaveKeys::KeyMoney.key, SaveKeys::KeyBest.key, SaveKeys::KeySkin.key, SaveKeys::KeyBonusLives.key,
          SaveKeys::KeyBonusPower.key, SaveKeys::KeyBonusCoins.key, SaveKeys::KeyMode.key,
          SaveKeys::KeyMusicVolume.key, SaveKeys::KeySoundVolume.key, SaveKeys::KeyVibrate.key,
          SaveKeys::KeyCompleteTutorial.key, SaveKeys::KeyCompleteBossTutorial.key,
          SaveKeys::KeyCountGames.key, SaveKeys::KeyReducedShake.key, SaveKeys::KeyNoBlinking.key,
          SaveKeys::KeyVibrationStrength.key})
      k.emplace_back(key);
    for (int id = 0; id < kSkinCount; ++id) k.push_back(SaveKeys::SkinKey(id));
    return k;
  }();
  return keys;
}

}  // namespace

std::vector<ReplaySavedValue> SnapshotSave(const IStore& store) {
  std::vector<ReplaySavedValue> out;
  for (const std::string& key : SavedKeys()) {
    // Has to come before the type test: a missing key would answer both fallbacks, 0 and 1, and be
    // taken for a float.
    if (!store.HasKey(key)) continue;
    ReplaySavedValue v;
    v.key = key;
    // A key holds one type: read as an integer with two different fallbacks, a float key
    // answers the fallback both times.
    const int32_t a = store.GetInt(key, 0), b = store.GetInt(key, 1);
    // A stored integer 7 answers 7 twice. A float key answers 0 and then 1, so it is read again as
    // a float.
    if (a == b) {
      v.intValue = a;
    } else {
      v.isFloat = true;
      v.floatValue = store.GetFloat(key, 0.0f);
    }
    out.push_back(std::move(v));
  }
  return out;
}

// Writes the listed keys and removes none, so the store should start empty, as the sandbox's does;
// otherwise older values would show through.
void RestoreSave(IStore& store, const std::vector<ReplaySavedValue>& values) {
  for (const ReplaySavedValue& v : values) {
    if (v.isFloat) store.SetFloat(v.key, v.floatValue);
    else store.SetInt(v.key, v.intValue);
  }
}

// An entry stored as a float counts as not found and gives the fallback.
int32_t SavedInt(const std::vector<ReplaySavedValue>& values, std::string_view key, int32_t fallback) {
  for (const ReplaySavedValue& v : values)
    if (v.key == key && !v.isFloat) return v.intValue;
  return fallback;
}

std::vector<ReplayFinger> SnapshotFingers(const TouchTracker& tracker) {
  std::vector<ReplayFinger> out;
  for (const TouchTracker::Finger& f : tracker.fingers()) {
    if (!f.used) continue;
    out.push_back({f.id, f.pos, f.lastFramePos, f.down, f.reportedBegan, f.ended, f.canceled});
  }
  return out;
}

// Free slots were skipped in the snapshot, so the fingers close up: slots 0 and 2 come back as 0
// and 1. Fingers beyond kMaxTouches are dropped, and the slots left over keep their default state.
void RestoreFingers(TouchTracker& tracker, const std::vector<ReplayFinger>& fingers) {
  std::array<TouchTracker::Finger, TouchTracker::kMaxTouches> all{};
  for (size_t i = 0; i < fingers.size() && i < all.size(); ++i) {
    const ReplayFinger& f = fingers[i];
    all[i] = {f.id, f.pos, f.lastFramePos, f.down, f.reportedBegan, f.ended, f.canceled, true};
  }
  tracker.RestoreFingers(all);
}

// --- the ad network -------------------------------------------------------------------------

void ReplayAdNetwork::SetState(uint8_t flags) {
  _loaded = flags & 1;
  Input::SetCovered(flags & 2);
}

// Holds eight requests in a frame; further ones are ignored.
void ReplayAdNetwork::QueueShow(uint8_t flags) {
  if (_showCount < int(_shows.size())) _shows[size_t(_showCount++)] = flags;
}

void ReplayAdNetwork::Show(int adTypes) {
  if (!(adTypes & AdType::kRewardedVideo)) return;
  // Each request by the game takes the next recorded state in turn. One that the recorded run did
  // not make changes nothing.
  if (_showTaken < _showCount) SetState(_shows[size_t(_showTaken++)]);
}

void ReplayAdNetwork::StartFrame() {
  while (_showTaken < _showCount) SetState(_shows[size_t(_showTaken++)]);
  // Both counts go back to zero, so the new frame fills the list from its first slot. This has to
  // happen before the frame's own AdShow records are read.
  _showCount = _showTaken = 0;
}

// The case numbers are those the recorder's callbacks pass to QueueAdEvent. An unknown number is
// ignored, as is any event while no listener is set.
void ReplayAdNetwork::Deliver(const ReplayRecord& e) {
  IRewardedVideoListener* l = _listener;
  if (!l) return;
  switch (e.a) {
    case 0: l->onRewardedVideoLoaded(e.b != 0); break;
    case 1: l->onRewardedVideoFailedToLoad(); break;
    case 2: l->onRewardedVideoShowFailed(); break;
    case 3: l->onRewardedVideoShown(); break;
    case 4: l->onRewardedVideoFinished(e.value, std::string(e.name)); break;
    case 5: l->onRewardedVideoClosed(e.b != 0); break;
    case 6: l->onRewardedVideoExpired(); break;
    case 7: l->onRewardedVideoClicked(); break;
    default: break;
  }
}

uint64_t DigestFrame(uint64_t h, int32_t score) {
  // Mixes a value byte by byte, lowest first, as FNV-1a does: xor, then multiply. A score of 258
  // goes in as 2, 1, 0, 0, whatever the machine's own byte order. The order of the mix calls is
  // part of the result, so changing it breaks the match with replays already recorded.
  auto mix = [&h](uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      h ^= (v >> (8 * i)) & 0xff;
      h *= 1099511628211ull;
    }
  };
  if (MainController* main = MainController::instance.get()) {
    if (PlayerController* player = main->PlayerController()) {
      const Vector3 p = player->owner().transform().position;
      // The exact bits of the position count, so the smallest drift between recording and playback
      // shows in the digest.
      mix(std::bit_cast<uint32_t>(p.x));
      mix(std::bit_cast<uint32_t>(p.y));
      mix(uint32_t(player->AdditionPower()));
    }
  }
  // Without a player the score alone is mixed in, on both sides alike.
  mix(uint32_t(score));
  return h;
}

// The network in place is remembered before the replay's own is installed. The store is filled
// here because the app built on it afterwards reads its saved values from it.
ReplaySandbox::ReplaySandbox(const Replay& replay) : _previous(AdNetwork::Installed()) {
  RestoreSave(store, replay.start.save);
  AdNetwork::Install(&ads);
}

ReplaySandbox::~ReplaySandbox() {
  // Done while ads still exists, so the installed network does not point at a destroyed object.
  AdNetwork::Install(_previous);
  ResetRunStatics();
}

// The services point into the sandbox, which therefore has to outlive the app built on them.
Services ReplaySandbox::Apply(Services services) {
  services.store = &store;
  services.input = &input;
  return services;
}

// --- playing a run ----------------------------------------------------------------------------

void ResetRunStatics() {
  TutorialController::isActive = false;
  TutorialController::currentTimeScale = 0;
  Input::SetCovered(false);
  RunSeed::Reset();
  ShowRewardVideo::ClearGrantedRewards();
}

// The order matters. The reset clears the covered flag and the seed, so both are set after it, and
// the seed before LoadNow builds the scene of the run. The replay is held by reference and must
// outlive the playback.
ReplayPlayback::ReplayPlayback(const Replay& replay, const SceneData& data, App& app, ReplayInput& input,
                               ReplayAdNetwork& ads)
    : _replay(replay), _app(app), _input(input), _ads(ads), _records(replay.input) {
  const ReplayStart& s = replay.start;
  ResetRunStatics();
  // Read before it is changed, so that the destructor can put the player's own setting back.
  _noDeathBefore = NoDeathMode::IsEnabled();
  NoDeathMode::SetEnabled(s.noDeath);
  _ads.SetState(uint8_t((s.adLoaded ? 1 : 0) | (s.inputCovered ? 2 : 0)));
  RestoreFingers(input.raw(), s.fingers);
  _startMoney = SavedInt(s.save, SaveKeys::KeyMoney.key, SaveKeys::KeyMoney.fallback);
  Time::State& t = Time::Mutable();
  t.realTime = s.realTime;
  t.gameTime = s.gameTime;
  t.timeScale = s.timeScale;
  t.frame = s.frameNumber;
  t.realDelta = t.gameDelta = 0;
  t.inFixed = false;
  app.SetStepAccumulator(s.stepAccumulator);
  // What a played game brings from its menu and keeps across scenes: the audio controller and
  // the ad network's gateway, made first as they were.
  app.world().ClearScene();
  BuildAudio(data);
  BuildAdsManager();
  // Marked to be kept before LoadNow, which would otherwise clear it away with the old scene.
  if (SceneObject* gateway = app.world().FindNamed("AdsManager")) KeepAcrossScenes(gateway);
  if (replay.mode == ReplayMode::Daily) RunSeed::SetNextDaily(replay.dailyDate);
  else RunSeed::SetNext(replay.seed);
  app.LoadNow(kRunScene);
  // Taken after the load above, so only a later one counts as leaving the run.
  _loads = Scenes::loadCount();
}

ReplayPlayback::~ReplayPlayback() {
  NoDeathMode::SetEnabled(_noDeathBefore);
}

// The same sum as the recorder's EndRun, so the result can be held against the replay's coins.
int32_t ReplayPlayback::coins() const {
  return Store::GetInt(SaveKeys::KeyMoney.key, SaveKeys::KeyMoney.fallback) - _startMoney;
}

bool ReplayPlayback::Step() {
  if (done()) return false;
  _ads.StartFrame();
  TouchTracker& tracker = _input.raw();
  ReplayRecord r;
  // The frame number is looked at before the record is taken, so records of later frames stay for
  // later steps. The whole frame's input is fed before the frame runs.
  while (_records.PeekFrame() == _frame && _records.Next(r)) {
    switch (r.kind) {
      case ReplayRecordKind::Down: tracker.Down(r.finger, r.pos); break;
      case ReplayRecordKind::Move: tracker.Move(r.finger, r.pos); break;
      case ReplayRecordKind::Up: tracker.Up(r.finger, r.pos); break;
      case ReplayRecordKind::Cancel: tracker.Cancel(r.finger); break;
      case ReplayRecordKind::Key: tracker.PressKey(Key(r.a)); break;
      case ReplayRecordKind::Either: tracker.PressEither(Key(r.a), Key(r.b)); break;
      case ReplayRecordKind::KeyRelease: tracker.Release(PressMeaning{Key(r.a)}); break;
      case ReplayRecordKind::ResetInput: tracker.Reset(); break;
      case ReplayRecordKind::AppEvent: _app.PostEvent(AppEvent(r.a)); break;
      case ReplayRecordKind::AdState: _ads.SetState(r.a); break;
      // Not applied yet: the state waits until the game asks for the video during this frame, or
      // until the next StartFrame.
      case ReplayRecordKind::AdShow: _ads.QueueShow(r.a); break;
      case ReplayRecordKind::AdEvent: _ads.Deliver(r); break;
      // Holds until the next such record. With 0.016 at frame 0 and the next record at frame 90,
      // frames 0 to 89 all run with 0.016.
      case ReplayRecordKind::FrameTime: _delta = r.value; break;
      case ReplayRecordKind::ScreenSize:
        if (onScreenSize) onScreenSize(r.width, r.height);
        break;
    }
  }
  _app.Frame(_delta);
  ++_frame;
  // A frame that loaded a scene is left out of score and digest, as in the recorder's FrameEnd.
  if (Scenes::loadCount() != _loads) {
    _left = true;
  } else {
    if (ScoreUI* ui = _scoreUi.Get(_app.world())) _score = ui->score;
    _digest = DigestFrame(_digest, _score);
  }
  return !done();
}

}  // namespace gelmo
