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
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"frame a", "frame b", "frame c", "after", "step",
                                                     "frame a", "frame b", "frame c", "after"}));

  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> frameLines;
  };
  // clang-format off
  const Case cases[] = {
      {"b's object hidden", [&] { hidden->SetShown(false); }, {"frame a", "frame c"}},
      {"a disabled", [&] { a->SetEnabled(false); }, {"frame c"}},
      {"a enabled again, b's object shown", [&] { a->SetEnabled(true), hidden->SetShown(true); },
       {"frame a", "frame b", "frame c"}},
      {"b's object destroyed", [&] { Destroy(hidden); }, {"frame a", "frame c"}},
  };
  // clang-format on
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

namespace gelmo::testing {
namespace {

// A component that writes its name each frame and, once, does what a case asks of it.
struct Actor : Component {
  GELMO_COMPONENT(Actor)
  std::string name;
  std::function<void()> act;
  void OnFrame() override {
    g_journal->Add(name);
    if (act) {
      auto a = std::move(act);
      act = nullptr;
      a();
    }
  }
};

class HookPassChangesTest : public EngineTest {
 protected:
  // Four objects in creation order, one actor each.
  void Build() {
    for (const char* n : {"a", "b", "c", "d"}) {
      SceneObject* o = CreateObject(n);
      Actor* actor = o->Add<Actor>();
      actor->name = n;
      made.push_back(o);
      actors.push_back(actor);
    }
  }
  Actor& A(int i) { return *actors[i]; }
  SceneObject& O(int i) { return *made[i]; }  // alive while a case uses it
  std::vector<std::string> Frame() {
    journal.lines.clear();
    Frames(1);
    return journal.lines;
  }
  void TearDownCase() {
    // Some cases destroyed their objects already.
    for (const Ref<SceneObject>& o : made) Destroy(o.get());
    for (const Ref<SceneObject>& o : extra) Destroy(o.get());
    Frames(1);
    made.clear();
    actors.clear();
    extra.clear();
  }

  Journal journal;
  std::vector<Ref<SceneObject>> made, extra;
  std::vector<Actor*> actors;
};

// What a pass sees of changes made during it: a component enabled, shown or re-listed later
// in the order than the one running is visited in the same pass, one earlier is not; one
// disabled, hidden or destroyed later in the order is skipped; whatever the running component
// does to itself or to those before it, each of the others is visited exactly once; and a
// component added during the pass waits for its OnStart, in the next frame.
TEST_F(HookPassChangesTest, ChangesDuringAPassKeepTheOrderAndVisitEachOnce) {
  g_journal = &journal;
  using Lines = std::vector<std::string>;
  struct Case {
    const char* what;
    std::function<void()> before;  // the state the pass starts from
    int actor;                     // who acts during the pass
    std::function<void()> act;
    Lines during, after;
  };
  // clang-format off
  const Case cases[] = {
      {"b disables c", nullptr, 1, [&] { A(2).SetEnabled(false); }, {"a", "b", "d"}, {"a", "b", "d"}},
      {"b disables itself", nullptr, 1, [&] { A(1).SetEnabled(false); }, {"a", "b", "c", "d"}, {"a", "c", "d"}},
      {"c disables a", nullptr, 2, [&] { A(0).SetEnabled(false); }, {"a", "b", "c", "d"}, {"b", "c", "d"}},
      {"b disables a and c", nullptr, 1, [&] { A(0).SetEnabled(false), A(2).SetEnabled(false); },
       {"a", "b", "d"}, {"b", "d"}},
      {"a enables c", [&] { A(2).SetEnabled(false); }, 0, [&] { A(2).SetEnabled(true); }, {"a", "b", "c", "d"},
       {"a", "b", "c", "d"}},
      {"c enables a", [&] { A(0).SetEnabled(false); }, 2, [&] { A(0).SetEnabled(true); }, {"b", "c", "d"},
       {"a", "b", "c", "d"}},
      {"c enables a and b", [&] { A(0).SetEnabled(false), A(1).SetEnabled(false); }, 2,
       [&] { A(1).SetEnabled(true), A(0).SetEnabled(true); }, {"c", "d"}, {"a", "b", "c", "d"}},
      {"b disables and enables itself", nullptr, 1, [&] { A(1).SetEnabled(false), A(1).SetEnabled(true); },
       {"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
      {"b shows c's object", [&] { O(2).SetShown(false); }, 1, [&] { O(2).SetShown(true); }, {"a", "b", "c", "d"},
       {"a", "b", "c", "d"}},
      {"c shows a's object", [&] { O(0).SetShown(false); }, 2, [&] { O(0).SetShown(true); }, {"b", "c", "d"},
       {"a", "b", "c", "d"}},
      {"b hides its own object", nullptr, 1, [&] { O(1).SetShown(false); }, {"a", "b", "c", "d"}, {"a", "c", "d"}},
      {"c hides and shows a's object", nullptr, 2, [&] { O(0).SetShown(false), O(0).SetShown(true); },
       {"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
      {"b destroys c", nullptr, 1, [&] { Destroy(&O(2)); }, {"a", "b", "d"}, {"a", "b", "d"}},
      {"b destroys itself", nullptr, 1, [&] { Destroy(&O(1)); }, {"a", "b", "c", "d"}, {"a", "c", "d"}},
      {"c destroys a and b", nullptr, 2, [&] { Destroy(&O(0)), Destroy(&O(1)); }, {"a", "b", "c", "d"},
       {"c", "d"}},
      {"b adds an actor to a's object", nullptr, 1,
       [&] {
         Actor* n = O(0).Add<Actor>();
         n->name = "new";
       },
       {"a", "b", "c", "d"}, {"a", "b", "c", "d", "new"}},
      {"b spawns a copy of c", nullptr, 1, [&] { extra.push_back(Spawn(&O(2))); }, {"a", "b", "c", "d"},
       {"a", "b", "c", "d", "c"}},
      {"b enables c, which was never started", [&] { A(2).SetEnabled(false); }, -1, nullptr, {}, {}},
  };
  // clang-format on
  for (const Case& k : cases) {
    Build();
    if (k.actor < 0) {
      // Disabled before its first frame: it starts once enabled and runs from then on.
      A(2).SetEnabled(false);
      EXPECT_EQ(Frame(), (Lines{"a", "b", "d"})) << k.what;
      A(1).act = [&] { A(2).SetEnabled(true); };
      EXPECT_EQ(Frame(), (Lines{"a", "b", "d"})) << k.what << " (not started in the pass that enables it)";
      EXPECT_EQ(Frame(), (Lines{"a", "b", "c", "d"})) << k.what;
      TearDownCase();
      continue;
    }
    Frames(1);  // everyone has started
    if (k.before) k.before();
    A(k.actor).act = k.act;
    EXPECT_EQ(Frame(), k.during) << k.what;
    EXPECT_EQ(Frame(), k.after) << k.what << " (the next frame)";
    TearDownCase();
  }
  g_journal = nullptr;
}

// Hiding an object takes its children's components out of the passes with it; showing it again
// puts every one back where it was created, not at the end.
TEST_F(HookPassChangesTest, ShowingAParentAgainRestoresItsChildrenInCreationOrder) {
  g_journal = &journal;
  SceneObject* parent = CreateObject("parent");
  parent->Add<Actor>()->name = "p";
  SceneObject* child = CreateObject("child", &parent->transform());
  child->Add<Actor>()->name = "child";
  SceneObject* later = CreateObject("later");
  later->Add<Actor>()->name = "later";
  SceneObject* grandchild = CreateObject("grandchild", &child->transform());
  Actor* g = grandchild->Add<Actor>();
  g->name = "grandchild";
  Frames(1);
  using Lines = std::vector<std::string>;
  EXPECT_EQ(Frame(), (Lines{"p", "child", "later", "grandchild"}));
  parent->SetShown(false);
  EXPECT_EQ(Frame(), (Lines{"later"}));
  g->SetEnabled(false);  // disabled while hidden: stays out when the parent comes back
  parent->SetShown(true);
  EXPECT_EQ(Frame(), (Lines{"p", "child", "later"}));
  g->SetEnabled(true);
  child->SetShown(false);
  EXPECT_EQ(Frame(), (Lines{"p", "later"}));
  child->SetShown(true);
  EXPECT_EQ(Frame(), (Lines{"p", "child", "later", "grandchild"}));
  // Moved under a hidden parent, an object leaves the passes; moved out, it comes back.
  parent->SetShown(false);
  later->transform().SetParent(&parent->transform());
  EXPECT_EQ(Frame(), Lines{});
  later->transform().SetParent(nullptr);
  EXPECT_EQ(Frame(), (Lines{"later"}));
  g_journal = nullptr;
}

}  // namespace
}  // namespace gelmo::testing

namespace gelmo::testing {
namespace {

struct Starter : Component {
  GELMO_COMPONENT(Starter)
  std::string name;
  std::function<void()> act;  // done once, in OnStart
  void OnStart() override {
    g_journal->Add("start " + name);
    if (act) {
      auto a = std::move(act);
      act = nullptr;
      a();
    }
  }
};

// The start pass works like the others: in creation order, a component made able to start
// later in the order starts in the same pass, one earlier in the next (the frame runs two),
// and one created during the pass waits for the next pass.
TEST_F(EngineTest, ComponentsStartInCreationOrderWhenTheyFirstBecomeActive) {
  Journal journal;
  g_journal = &journal;
  using Lines = std::vector<std::string>;
  using Starters = std::vector<Starter*>;
  using Objects = std::vector<SceneObject*>;
  struct Case {
    const char* what;
    int disabled, hidden;  // before the first frame (-1: none)
    int actor;
    std::function<void(Starters&, Objects&)> act;
    Lines firstFrame, secondFrame;
  };
  // clang-format off
  const Case cases[] = {
      {"a enables c", 2, -1, 0, [](Starters& s, Objects&) { s[2]->SetEnabled(true); },
       {"start a", "start b", "start c", "start d"}, {}},
      {"c enables a", 0, -1, 2, [](Starters& s, Objects&) { s[0]->SetEnabled(true); },
       {"start b", "start c", "start d", "start a"}, {}},
      {"b shows c's object", -1, 2, 1, [](Starters&, Objects& o) { o[2]->SetShown(true); },
       {"start a", "start b", "start c", "start d"}, {}},
      {"b hides c's object", -1, -1, 1, [](Starters&, Objects& o) { o[2]->SetShown(false); },
       {"start a", "start b", "start d"}, {}},
      {"b disables itself and c", -1, -1, 1, [](Starters& s, Objects&) { s[1]->SetEnabled(false), s[2]->SetEnabled(false); },
       {"start a", "start b", "start d"}, {}},
      {"b destroys c", -1, -1, 1, [](Starters&, Objects& o) { Destroy(o[2]); }, {"start a", "start b", "start d"}, {}},
      {"b adds a starter to a's object", -1, -1, 1, [](Starters&, Objects& o) { o[0]->Add<Starter>()->name = "new"; },
       {"start a", "start b", "start c", "start d", "start new"}, {}},
  };
  // clang-format on
  for (const Case& k : cases) {
    Starters starters;
    Objects objects;
    for (const char* n : {"a", "b", "c", "d"}) {
      objects.push_back(CreateObject(n));
      starters.push_back(objects.back()->Add<Starter>());
      starters.back()->name = n;
    }
    const std::vector<Ref<SceneObject>> alive(objects.begin(), objects.end());  // some get destroyed
    if (k.disabled >= 0) starters[size_t(k.disabled)]->SetEnabled(false);
    if (k.hidden >= 0) objects[size_t(k.hidden)]->SetShown(false);
    starters[size_t(k.actor)]->act = [&] { k.act(starters, objects); };
    journal.lines.clear();
    Frames(1);
    EXPECT_EQ(journal.lines, k.firstFrame) << k.what;
    journal.lines.clear();
    Frames(1);
    EXPECT_EQ(journal.lines, k.secondFrame) << k.what << " (the next frame)";
    // What did not start, starts once it can.
    for (size_t i = 0; i < alive.size(); ++i)
      if (alive[i]) alive[i]->SetShown(true), starters[i]->SetEnabled(true);
    journal.lines.clear();
    Frames(1);
    for (const std::string& l : journal.lines)
      EXPECT_TRUE(l == "start c" || l == "start b") << k.what << ": " << l;
    for (const Ref<SceneObject>& o : alive) Destroy(o.get());
    Frames(1);
  }
  g_journal = nullptr;
}

}  // namespace
}  // namespace gelmo::testing
