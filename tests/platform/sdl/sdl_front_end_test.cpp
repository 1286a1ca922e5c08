// The front end end to end, offscreen: lifecycle events reach the app through the event
// filter (the store committed before the push returns), Escape pauses, and a screenshot run
// of the preview scene writes a real PNG, in-process and through the built executable.
#include "platform/sdl/sdl_front_end.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "art/art.hpp"
#include "data/scene_data.hpp"
#include "platform/log.hpp"
#include "platform/store/memory_store.hpp"
#include "scenes/content.hpp"
#include "scenes/scenes.hpp"
#include "tools/child_launcher.hpp"

namespace gelmo {
namespace {

// Drives a real 270x480 offscreen SdlFrontEnd with pushed SDL events and reads the outcome from
// two counters, commits on the store and notifications on a listener component. Commits are
// checked straight after SDL_PushEvent, notifications only after PumpEvents and an App frame. The
// picture test uses the same fixture, while the last test runs the built program as a child
// process and needs no fixture.
class CountingStore : public IStore {
 public:
  bool HasKey(std::string_view key) const override { return _mem.HasKey(key); }
  int32_t GetInt(std::string_view key, int32_t f) const override { return _mem.GetInt(key, f); }
  float GetFloat(std::string_view key, float f) const override { return _mem.GetFloat(key, f); }
  void SetInt(std::string_view key, int32_t v) override { _mem.SetInt(key, v); }
  void SetFloat(std::string_view key, float v) override { _mem.SetFloat(key, v); }
  bool Flush() override { return true; }
  // Counts the call and writes nothing, so a test can tell exactly when a commit was asked for.
  bool CommitPending() override {
    ++commits;
    return true;
  }
  int commits = 0;

 private:
  MemoryStore _mem;
};

class PauseListener : public Component {
 public:
  GELMO_COMPONENT(PauseListener)
  void OnInterrupted(bool paused) override { (paused ? pauses : resumes)++; }
  void OnFrame() override {
    if (Input::KeyPressed(Key::Escape)) ++escapes;
  }
  // Counts of notifications, not of changes of state: two pauses in a row without a resume make
  // pauses 2.
  int pauses = 0, resumes = 0, escapes = 0;
};

class SdlFrontEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    SdlFrontEndConfig config;
    config.width = 270;
    config.height = 480;
    config.offscreen = true;
    std::string error;
    ASSERT_TRUE(frontEnd.Open(config, &error)) << error;
  }
  CountingStore store;
  SdlFrontEnd frontEnd;
};

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

TEST_F(SdlFrontEndTest, LifecycleEventsCommitTheStoreAtOnceAndReachTheGameNextFrame) {
  App app(frontEnd.services(&store));
  frontEnd.Attach(&app);
  PauseListener* listener = nullptr;
  // The lambda runs when the scene is loaded, not here, so listener is null until then.
  Scenes::Register(0, [&] { listener = CreateObject("Listener")->Add<PauseListener>(); });
  app.LoadNow(0);
  app.Frame(1.0 / 60);
  // Taken after the load and a first frame, so commits made while starting up are not counted
  // below.
  int commits = store.commits;

  SDL_Event bg{};
  bg.type = SDL_APP_WILLENTERBACKGROUND;
  // SDL calls the event filter inside SDL_PushEvent, before the event is queued.
  SDL_PushEvent(&bg);
  EXPECT_EQ(store.commits, commits + 1) << "committed inside the filter, before anything else runs";
  SDL_Event lost = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  SDL_PushEvent(&lost);
  EXPECT_EQ(store.commits, commits + 2);
  EXPECT_EQ(listener->pauses, 0);
  frontEnd.PumpEvents();
  app.Frame(1.0 / 60);
  // One for the background event and one for the lost focus; they are not merged.
  EXPECT_EQ(listener->pauses, 2);

  SDL_Event gained = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_PushEvent(&gained);
  frontEnd.PumpEvents();
  app.Frame(1.0 / 60);
  EXPECT_EQ(listener->resumes, 1);

  // Escape is a key the frame reads and the same notification as Back.
  SDL_Event esc{};
  esc.type = SDL_KEYDOWN;
  esc.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  SDL_PushEvent(&esc);
  frontEnd.PumpEvents();
  app.Frame(1.0 / 60);
  EXPECT_EQ(listener->pauses, 3);
  EXPECT_EQ(listener->escapes, 1);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // The background, the lost focus and the quit make three, which leaves none for the gained focus
  // or Escape.
  EXPECT_EQ(store.commits, commits + 3);
  frontEnd.PumpEvents();
  app.Frame(1.0 / 60);
  EXPECT_TRUE(app.quitRequested());
  app.Shutdown();
  // The app is a local and goes before the fixture's front end, so it is detached while it still
  // exists.
  frontEnd.Attach(nullptr);
}

// A missing file or one shorter than eight bytes fails the read, so the stream tests false and so
// does the result.
bool IsPng(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  char sig[8] = {};
  f.read(sig, 8);
  return f && std::string(sig, 8) == std::string("\x89PNG\r\n\x1a\n", 8);
}

TEST_F(SdlFrontEndTest, AScreenshotRunOfTheMenuWritesAPictureOfTheScene) {
  BuildContent();
  std::string dataError;
  auto data = LoadSceneData(std::string(GELMO_SOURCE_DIR) + "/assets/scene_data.json", &dataError);
  ASSERT_TRUE(data) << dataError;
  std::string path = (std::filesystem::temp_directory_path() / "gelmo_sdl_shot_test.png").string();
  // A picture left by an earlier run would otherwise pass for this one's.
  std::filesystem::remove(path);
  {
    App app(frontEnd.services(&store));
    frontEnd.Attach(&app);
    RegisterGameScenes(*data);
    app.LoadNow(kMenuScene);
    frontEnd.RunOffscreen(app, 10);
    std::string error;
    ASSERT_TRUE(frontEnd.SaveScreenshot(path, &error)) << error;
    frontEnd.Attach(nullptr);
  }
  ASSERT_TRUE(IsPng(path));
  SDL_Surface* s = IMG_Load(path.c_str());
  ASSERT_NE(s, nullptr) << IMG_GetError();
  EXPECT_EQ(s->w, 270);
  EXPECT_EQ(s->h, 480);
  // Something was drawn: the picture is not one flat colour.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  const auto* px = static_cast<const uint32_t*>(rgba->pixels);
  int distinct = 0;
  // Counts pixels that differ from the one before, not separate colours: A B A B gives 3, a flat
  // picture 0. It stops at 100, all that the check needs.
  for (int i = 1; i < rgba->w * rgba->h && distinct < 100; ++i)
    if (px[i] != px[i - 1]) ++distinct;
  EXPECT_GE(distinct, 100);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(s);
  std::filesystem::remove(path);
}

// The executable is a separate target; this runs only once it has been built.
TEST(GelmoExecutable, TakesAScreenshotWithoutADisplayAndRejectsABadFlag) {
  std::string exe = std::string(GELMO_BINARY_DIR) + "/gelmo";
  if (!std::filesystem::exists(exe)) GTEST_SKIP() << "build the gelmo target first";
  const std::string run = ChildLauncherPrefix() + "'" + exe + "'";
  std::string path = (std::filesystem::temp_directory_path() / "gelmo_exe_shot_test.png").string();
  std::filesystem::remove(path);
  std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy " + run + " --screenshot '" +
                    path + "' --frames 3 --window 360x640 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_TRUE(IsPng(path));
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
  std::filesystem::remove(path);

  int rc = std::system((run + " --frames zero 2>/dev/null").c_str());
  // std::system returns a wait status here, not the exit code, and WEXITSTATUS means something
  // only after a normal exit.
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 2);
  rc = std::system((run + " --version >/dev/null").c_str());
  EXPECT_EQ(WEXITSTATUS(rc), 0);
}

}  // namespace
}  // namespace gelmo
