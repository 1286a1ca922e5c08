/*
 * Drives the AudioController through a running app on headless audio, which records what each
 * channel was asked to play. A test loads scene 0, whose build hook creates the controller, then
 * calls the controller's static or instance methods and reads the channel records, the player
 * volumes and the settings store. Hooks and stored settings must be in place before the load,
 * because the controller is built and reads its volumes at that point. Busy and idle players
 * depend on simulated time, which moves on only when a test runs frames.
 */
#include "audio/audio_controller.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "audio/ambient_controller.hpp"
#include "run/run_fixture.hpp"
#include "sound/sound.hpp"

namespace gelmo::testing {
namespace {

// Clips of a known length (the headless audio counts a channel as playing for that long).
ClipId Clip(const char* name, float seconds) {
  // Only the length matters, so the samples are silence: seconds times the sample rate, with the
  // fraction cut off.
  ClipData d;
  d.name = name;
  d.samples.assign(size_t(seconds * float(d.sampleRate)), 0);
  return ClipBank::Add(std::move(d));
}

class AudioTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    menuTheme = Clip("menu", 30);
    effect = Clip("effect", 0.5f);
    ambientLoop = Clip("ambient", 30);
    // Runs each time scene 0 is built, so after a reload built points to the newer copy. Tests
    // that reload must hold on to Instance() instead.
    build0 = [this] { built = BuildAudio(); };
  }
  // The controller as the menu scene holds it: three effect players.
  AudioController* BuildAudio() {
    SceneObject* o = CreateObject("Audio");
    // The object stays hidden until all its players and clips are set and is shown as the last
    // step, so nothing that runs on showing meets a half-filled controller.
    o->SetShown(false);
    auto* a = o->Add<AudioController>();
    a->musicPlayer = o->Add<SoundPlayer>();
    a->ambientSource = o->Add<SoundPlayer>();
    for (int i = 0; i < 3; ++i) a->effectsPlayer.push_back(o->Add<SoundPlayer>());
    a->mainMenuTheme = menuTheme;
    a->gameLoop = Clip("game", 30);
    a->bossFight = Clip("boss", 30);
    o->SetShown(true);
    return a;
  }
  // Reads the headless record behind a player: how often it was started, its one-shots, and the
  // last clip and volume.
  const HeadlessAudio::Channel& Channel(const SoundPlayer* s) const {
    return platform.audio.channel(s->channel());
  }

  ClipId menuTheme = 0, effect = 0, ambientLoop = 0;
  AudioController* built = nullptr;
};

TEST_F(AudioTest, StoredVolumesAreAppliedAndWrittenBackAtCreation) {
  struct Case {
    bool stored;
    float music, sound;
  } cases[] = {{false, 0.5f, 0.5f}, {true, 0.3f, 0.0f}, {true, 0.0f, 1.0f}};
  for (const Case& c : cases) {
    // The app was given a pointer to the store, so it is destroyed before the store is replaced,
    // and a new app is made on the fresh one.
    app.reset();
    store = CountingStore();
    app = std::make_unique<App>(platform.services(&store));
    if (c.stored) {
      // Stored before the load, since creation is when the controller reads them. The first case
      // stores nothing and must end up with the default of 0.5.
      store.SetFloat("MusicVolume", c.music);
      store.SetFloat("SoundVolume", c.sound);
    }
    app->LoadNow(0);
    AudioController* a = AudioController::Instance();
    ASSERT_EQ(a, built);
    EXPECT_FLOAT_EQ(a->musicPlayer->volume(), c.music);
    // The ambient loop follows the music setting at half strength: 0.3 stored gives 0.15.
    EXPECT_FLOAT_EQ(a->ambientSource->volume(), c.music / 2);
    for (SoundPlayer* p : a->effectsPlayer) EXPECT_FLOAT_EQ(p->volume(), c.sound);
    EXPECT_TRUE(store.HasKey("MusicVolume"));
    // The fallback of -1 is no valid volume, so a key that was never written cannot pass for a
    // stored one.
    EXPECT_FLOAT_EQ(store.GetFloat("MusicVolume", -1), c.music);
    EXPECT_FLOAT_EQ(store.GetFloat("SoundVolume", -1), c.sound);
    // Creation sets the values in the store but doesn't ask for them to be flushed.
    EXPECT_EQ(store.flushes, 0);
    EXPECT_EQ(Channel(a->musicPlayer).plays, 0) << "creation starts no music";
  }
}

TEST_F(AudioTest, EffectsTakeTheFirstIdlePlayerAndABusyPoolDropsThem) {
  app->LoadNow(0);
  AudioController* a = AudioController::Instance();
  // No time passes between the calls, so each half-second effect is still playing when the next
  // one looks for a player.
  for (int i = 0; i < 3; ++i) AudioController::PlayOnce(effect);
  for (SoundPlayer* p : a->effectsPlayer) {
    EXPECT_EQ(Channel(p).oneShots, 1);
    EXPECT_TRUE(p->isPlaying());
    // The player's own volume times the stored setting: 0.25 at the default 0.5.
    EXPECT_FLOAT_EQ(Channel(p).lastOneShotVolume, 0.25f);
  }
  AudioController::PlayOnce(effect);
  for (SoundPlayer* p : a->effectsPlayer) EXPECT_EQ(Channel(p).oneShots, 1) << "the fourth effect is dropped";
  // Once the first player is free again it takes the next effect.
  RunFor(0.6);
  // After 0.6 seconds all three players are idle. Making the middle one busy by hand shows that
  // the search starts at the front: player 0 goes to 2 one-shots while player 2 stays at 1.
  a->effectsPlayer[1]->PlayOnce(effect, 1);
  AudioController::PlayOnce(effect);
  EXPECT_EQ(Channel(a->effectsPlayer[0]).oneShots, 2);
  EXPECT_EQ(Channel(a->effectsPlayer[2]).oneShots, 1);
}

TEST_F(AudioTest, SilentSettingsSilenceEffectsMusicAndAmbient) {
  app->LoadNow(0);
  AudioController* a = AudioController::Instance();
  a->SetSoundVolume(0);
  a->SetMusicVolume(0);
  AudioController::PlayOnce(effect);
  EXPECT_EQ(Channel(a->effectsPlayer[0]).lastOneShotVolume, 0);
  EXPECT_EQ(a->musicPlayer->volume(), 0);
  EXPECT_EQ(a->ambientSource->volume(), 0);
  // The setting is read from the store on every effect, not from a player.
  store.SetFloat("SoundVolume", 1);
  // Lets the half-second effect end, so that player 0 is the first idle one again and its record
  // shows the next effect.
  RunFor(0.6);
  AudioController::PlayOnce(effect);
  EXPECT_EQ(Channel(a->effectsPlayer[0]).lastOneShotVolume, 0) << "player volume 0 x setting 1";
  // The getter reports the store's value, although the players still have the 0 set earlier:
  // writing to the store directly doesn't reach them.
  EXPECT_FLOAT_EQ(a->SoundVolume(), 1);
}

TEST_F(AudioTest, AReloadedMenuHandsBackToTheLiveControllerAndTheCopyGoes) {
  app->LoadNow(0);
  AudioController* live = AudioController::Instance();
  // Moves the controller away from its starting state (volume, ambient loop, game theme), so each
  // thing the reload resets or keeps can be told apart below.
  live->SetMusicVolume(0.3f);
  live->PlayAmbient(ambientLoop);
  live->GameTheme();
  ASSERT_TRUE(live->ambientSource->isPlaying());
  const int plays = Channel(live->musicPlayer).plays;

  // Load takes effect during a later frame, unlike LoadNow. The first frame brings in the new
  // scene with its second controller, and one more frame lets that copy disappear before the
  // count.
  Scenes::Load(0);
  Frames(1);
  EXPECT_EQ(AudioController::Instance(), live) << "the first controller survives the load";
  Frames(1);
  int controllers = 0;
  World::Current().ForEachObject(
      [&](SceneObject& o) { controllers += o.Find<AudioController>() != nullptr; });
  EXPECT_EQ(controllers, 1);
  EXPECT_EQ(live->musicPlayer->clip, menuTheme);
  // Compared with the count taken before the load, so exactly one new start is allowed, however
  // many came earlier.
  EXPECT_EQ(Channel(live->musicPlayer).plays, plays + 1) << "restarted from its start";
  EXPECT_FALSE(live->ambientSource->isPlaying());
  EXPECT_FLOAT_EQ(live->musicPlayer->volume(), 0.3f);
  EXPECT_FLOAT_EQ(store.GetFloat("MusicVolume", -1), 0.3f);
}

TEST_F(AudioTest, TheAmbientStarterPlaysItsLoopUnmuted) {
  // Scene 1 gets only the starter. The controller it talks to comes from scene 0 and survives the
  // change of scene.
  build1 = [this] { CreateObject("Ambient")->Add<AmbientController>()->ambientClip = ambientLoop; };
  app->LoadNow(0);
  AudioController* a = AudioController::Instance();
  // Muted beforehand, so the check below proves that the starter lifts the mute.
  a->ambientSource->SetMute(true);
  a->ambientSource->loop = true;
  Scenes::Load(1);
  Frames(2);
  EXPECT_EQ(a->ambientSource->clip, ambientLoop);
  EXPECT_FALSE(a->ambientSource->mute());
  EXPECT_TRUE(a->ambientSource->isPlaying());
  a->StopAmbient();
  EXPECT_FALSE(a->ambientSource->isPlaying());
}

TEST_F(AudioTest, EveryOneShotPlaysItsOwnClip) {
  app->LoadNow(0);
  AudioController* a = AudioController::Instance();
  struct Case {
    // The play methods are static, so a plain function pointer holds them, while the clip is a
    // pointer to member applied to the live controller.
    void (*play)();
    ClipId AudioController::*clip;
  } cases[] = {
      {&AudioController::PlayOwlAttack, &AudioController::owlAttack},
      {&AudioController::PlaySquirrelJump, &AudioController::squirrelJump},
      {&AudioController::PlaySquirrelBeforeJump, &AudioController::squirrelBeforeJump},
      {&AudioController::PlayGelmoJump, &AudioController::gelmoJump},
      {&AudioController::PlayGelmoDamage, &AudioController::gelmoDamage},
      {&AudioController::PlayGelmoDeath, &AudioController::gelmoDeath},
      {&AudioController::PlayGelmoHit, &AudioController::gelmoHit},
      {&AudioController::PlayOwlFall, &AudioController::owlFall},
      {&AudioController::PlayOwlIdle, &AudioController::owlIdle},
      {&AudioController::PlayPigeonDeath, &AudioController::pigeonDeath},
      {&AudioController::PlaySquirrelDeath, &AudioController::squirrelDeath},
      {&AudioController::PlayOwlDeath, &AudioController::owlDeath},
      {&AudioController::PlayPigeonWings, &AudioController::pigeonWings},
      {&AudioController::PlayPigeonSinIdle, &AudioController::pigeonSinIdle},
      {&AudioController::PlayExploit, &AudioController::exploit},
      {&AudioController::PlayPigeonTent, &AudioController::pigeonTent},
      {&AudioController::PlayGelmoBonus, &AudioController::gelmoBonus},
      {&AudioController::PlayButtonClick, &AudioController::buttonClick},
      {&AudioController::PlayOpenShop, &AudioController::openShop},
  };
  // Gives the 19 fields the ids 1001 to 1019 before anything plays, so a method that used
  // another's field would show the wrong id. The ids are not in the ClipBank, and reading player 0
  // each time relies on such a clip not keeping it busy.
  ClipId next = 1000;
  for (const Case& c : cases) a->*c.clip = ++next;
  for (const Case& c : cases) {
    c.play();
    EXPECT_EQ(Channel(a->effectsPlayer[0]).lastOneShot, a->*c.clip);
  }
  struct RandomCase {
    void (*play)();
    std::vector<ClipId> AudioController::*list;
  } randoms[] = {{&AudioController::PlayRandomSquirrelLanding, &AudioController::squirrelLanding},
                 {&AudioController::PlayRandomGelmoLanding, &AudioController::gelmoLanding},
                 {&AudioController::PlayRandomBirdVoices, &AudioController::birdVoices}};
  for (const RandomCase& c : randoms) {
    const int before = Channel(a->effectsPlayer[0]).oneShots;
    c.play();
    EXPECT_EQ(Channel(a->effectsPlayer[0]).oneShots, before) << "an empty list plays nothing";
    a->*c.list = {2001, 2002, 2003};
    std::set<ClipId> heard;
    // With even picks among three entries, the chance that 60 tries miss one is about 3 *
    // (2/3)^60, far below one in a billion.
    for (int i = 0; i < 60; ++i) {
      c.play();
      heard.insert(Channel(a->effectsPlayer[0]).lastOneShot);
    }
    EXPECT_EQ(heard, (std::set<ClipId>{2001, 2002, 2003})) << "every entry can be picked";
  }
}

// Tables outside the audio (the boss table's death calls) name a clip by its field.
TEST_F(AudioTest, EveryClipTheSoundMakesIsPlayedByTheFieldOfItsName) {
  app->LoadNow(0);
  AudioController* a = AudioController::Instance();
  std::vector<ClipId AudioController::*> fields;
  ClipId next = 3000;
  for (std::string_view name : kSoundClipNames) {
    ClipId AudioController::*field = AudioController::ClipField(name);
    // Has to stop the test: using a null member pointer on the controller below would be undefined
    // behaviour.
    ASSERT_NE(field, nullptr) << name;
    EXPECT_EQ(std::find(fields.begin(), fields.end(), field), fields.end()) << name << " shares its field";
    fields.push_back(field);
    // Each field gets a fresh id just before it is played, so a clip left over from the previous
    // name can't match.
    a->*field = ++next;
    AudioController::PlayNamed(name);
    EXPECT_EQ(Channel(a->effectsPlayer[0]).lastOneShot, next) << name;
  }
  const int before = Channel(a->effectsPlayer[0]).oneShots;
  EXPECT_EQ(AudioController::ClipField("owldeath"), nullptr) << "names are matched exactly";
  AudioController::PlayNamed("owldeath");
  // birdVoices is a real member, but a list of clips rather than a single one, so it can't be
  // played by name.
  AudioController::PlayNamed("birdVoices");
  EXPECT_EQ(Channel(a->effectsPlayer[0]).oneShots, before) << "a name that is no clip field plays nothing";
}

// Uses GameTest rather than AudioTest, whose SetUp would install the hook that builds a
// controller.
TEST_F(GameTest, OneShotsWithoutALiveControllerDoNothing) {
  build0 = nullptr;
  app->LoadNow(0);
  ASSERT_EQ(AudioController::Instance(), nullptr);
  AudioController::PlayOnce(5);
  AudioController::PlayGelmoJump();
  AudioController::PlayRandomBirdVoices();
  // Zero channels means the calls returned before touching the audio at all, not that they played
  // something silently.
  EXPECT_EQ(platform.audio.channelCount(), 0u);
}

}  // namespace
}  // namespace gelmo::testing
