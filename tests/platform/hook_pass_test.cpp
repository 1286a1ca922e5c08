// The hook passes visit only components whose class has the hook, in creation order, and
// still skip the ones that are disabled, hidden, not started or being destroyed.
#include <gtest/gtest.h>

#include "engine_fixture.hpp"

namespace gelmo::testing {
namespace {

Journal* g_journal = nullptr;

struct NoHooks : Component {
  GELMO_COMPONENT(NoHooks)
};
struct FrameOnly : Component {
  GELMO_COMPONENT(FrameOnly)
  std::string line;  // what the pass writes, "frame <name>"
  void OnFrame() override { g_journal->Add(line); }
};
struct StepBase : Component {
  void OnStep() override { g_journal->Add("step"); }
};
struct StepAndAfter : StepBase {
  GELMO_COMPONENT(StepAndAfter)
  void OnAfterFrame() override { g_journal->Add("after"); }
};

static_assert(HooksOf<NoHooks>() == 0);
static_assert(HooksOf<FrameOnly>() == kHasOnFrame);
// A hook overridden by a base class counts for the class that inherits it.
static_assert(HooksOf<StepAndAfter>() == (kHasOnStep | kHasOnAfterFrame));

class HookPassTest : public EngineTest {};

TEST_F(HookPassTest, VisitsTheComponentsWithTheHookInOrderSkippingInactiveOnes) {
  Journal journal;
  g_journal = &journal;
  SceneObject* o = CreateObject("o");
  o->Add<NoHooks>();
  FrameOnly* a = o->Add<FrameOnly>();
  a->line = "frame a";
  SceneObject* hidden = CreateObject("hidden");
  FrameOnly* b = hidden->Add<FrameOnly>();
  b->line = "frame b";
  FrameOnly* c = o->Add<FrameOnly>();
  c->line = "frame c";
  o->Add<StepAndAfter>();
  Frames(2);  // the second frame runs the first physics step
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"frame a", "frame b", "frame c", "after", "step", "frame a",
                                                     "frame b", "frame c", "after"}));

  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> frameLines;
  };
  const Case cases[] = {
      {"b's object hidden", [&] { hidden->SetShown(false); }, {"frame a", "frame c"}},
      {"a disabled", [&] { a->enabled = false; }, {"frame c"}},
      {"a enabled again, b's object shown", [&] { a->enabled = true, hidden->SetShown(true); },
       {"frame a", "frame b", "frame c"}},
      {"b's object destroyed", [&] { Destroy(hidden); }, {"frame a", "frame c"}},
  };
  for (const Case& k : cases) {
    k.change();
    Frames(1);  // the frame in which a destroy is asked still runs the object
    journal.lines.clear();
    Frames(1);
    std::vector<std::string> frames;
    for (const std::string& l : journal.lines)
      if (l.rfind("frame", 0) == 0) frames.push_back(l);
    EXPECT_EQ(frames, k.frameLines) << k.what;
  }
  g_journal = nullptr;
}

}  // namespace
}  // namespace gelmo::testing
