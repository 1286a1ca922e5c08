/*
 * Checks the on-screen notice that progress cannot be saved, using a store whose ability to save
 * can be switched. Each test builds its own app and asks for the notice at the end of every frame,
 * as a running game might. The notice remembers across apps that it was shown, so each test has to
 * reset it before its first frame.
 */
#include "menu/save_notice.hpp"

#include <gtest/gtest.h>

#include "platform/app.hpp"
#include "platform/headless/headless.hpp"
#include "platform/log.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/ui.hpp"

namespace gelmo {
namespace {

// A store that has found it cannot save, as a read-only folder or a full disk leaves it.
class UnsavableStore final : public IStore {
 public:
  // Reads and writes go to a working in-memory store, so only flushing and committing fail and
  // values can still be used during the session.
  bool HasKey(std::string_view key) const override { return _inner.HasKey(key); }
  int32_t GetInt(std::string_view key, int32_t fallback) const override {
    return _inner.GetInt(key, fallback);
  }
  float GetFloat(std::string_view key, float fallback) const override {
    return _inner.GetFloat(key, fallback);
  }
  void SetInt(std::string_view key, int32_t value) override { _inner.SetInt(key, value); }
  void SetFloat(std::string_view key, float value) override { _inner.SetFloat(key, value); }
  bool Flush() override { return false; }
  bool CommitPending() override { return false; }
  bool CanSave() const override { return canSave; }
  // Off by default for the failing case. The second test turns it on to show that a store able to
  // save brings up no notice.
  bool canSave = false;

 private:
  MemoryStore _inner;
};

TEST(SaveNoticeTest, ASaveThatCannotBeWrittenIsSaidOnceOnScreenForAFewSecondsAcrossScenes) {
  Log::SetEcho(false);
  SaveNotice::ResetForTests();
  UnsavableStore store;
  HeadlessPlatform platform;
  App app(platform.services(&store));
  app.onFrameEnd = [] { SaveNotice::ShowIfCannotSave(); };
  Scenes::Register(0, [] { CreateObject("Menu"); });
  Scenes::Register(1, [] { CreateObject("Run"); });
  app.LoadNow(0);
  auto notices = [&] {
    int n = 0;
    // Each comparison adds 0 or 1, so this counts every object with the notice's name, where a
    // lookup by name would not reveal a duplicate.
    app.world().ForEachObject([&](const SceneObject& o) { n += o.name() == SaveNotice::kObjectName; });
    return n;
  };
  app.Frame(1.0 / 60);
  // The second frame asks again while the first notice is still up, and the count must stay at
  // one.
  app.Frame(1.0 / 60);
  ASSERT_EQ(notices(), 1);
  SceneObject* notice = FindNamed(SaveNotice::kObjectName);
  ASSERT_NE(notice, nullptr);
  ASSERT_NE(notice->Find<UiText>(), nullptr);
  EXPECT_EQ(notice->Find<UiText>()->text(), "Progress can't be saved here");
  app.LoadNow(1);
  app.Frame(1.0 / 60);
  EXPECT_EQ(notices(), 1) << "it stays across a scene load";
  // The five extra frames carry the time past the limit, so rounding in the frame steps cannot
  // leave the notice up.
  for (int i = 0; i < 60 * SaveNotice::kShownSeconds + 5; ++i) app.Frame(1.0 / 60);
  EXPECT_EQ(notices(), 0) << "gone after its seconds";
  // The store still cannot save and every frame still asks, so two more seconds without a notice
  // show that it does not return.
  for (int i = 0; i < 120; ++i) app.Frame(1.0 / 60);
  EXPECT_EQ(notices(), 0) << "said once per launch";
  Log::SetEcho(true);
}

TEST(SaveNoticeTest, ASaveThatWorksShowsNothing) {
  SaveNotice::ResetForTests();
  UnsavableStore store;
  store.canSave = true;
  HeadlessPlatform platform;
  App app(platform.services(&store));
  app.onFrameEnd = [] { SaveNotice::ShowIfCannotSave(); };
  Scenes::Register(0, [] { CreateObject("Menu"); });
  app.LoadNow(0);
  for (int i = 0; i < 10; ++i) app.Frame(1.0 / 60);
  EXPECT_EQ(FindNamed(SaveNotice::kObjectName), nullptr);
  EXPECT_FALSE(SaveNotice::WasShown());
}

}  // namespace
}  // namespace gelmo
