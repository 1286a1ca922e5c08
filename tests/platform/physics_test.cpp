#include "platform/physics.hpp"

#include <gtest/gtest.h>

#include "engine_fixture.hpp"

namespace gelmo::testing {
namespace {

class ContactLog : public Component {
 public:
  GELMO_COMPONENT(ContactLog)
  void OnContactBegin(TriggerBox& other) override {
    ++enters;
    lastTag = other.owner().tag();
    if (destroyOnEnter) Destroy(&owner());
  }
  void OnContactEnd(TriggerBox& other) override {
    ++exits;
    lastTag = other.owner().tag();
  }
  int enters = 0, exits = 0;
  std::string lastTag;
  bool destroyOnEnter = false;
};

class Triggers : public EngineTest {
 protected:
  SceneObject* Box(const char* tag, Vector3 pos, BoxSettings s = {}) {
    SceneObject* o = CreateObject(tag);
    o->SetTag(tag);
    o->transform().position = pos;
    o->Add<TriggerBox>(s);
    return o;
  }
  void Step() { Frames(1, 0.02); }
};

TEST_F(Triggers, EnterAndLeaveAreReportedOncePerPairWithTheOtherTag) {
  SceneObject* player = Box("Player", {0, 0, 0});
  auto* log = player->Add<ContactLog>();
  SceneObject* spike = Box("Enemy", {5, 0, 0});
  auto* spikeLog = spike->Add<ContactLog>();
  Step();
  EXPECT_EQ(log->enters, 0);
  spike->transform().position = {0.9f, 0, 0};
  Step();
  Step();
  Step();
  EXPECT_EQ(log->enters, 1);
  EXPECT_EQ(spikeLog->enters, 1);
  EXPECT_EQ(log->lastTag, "Enemy");
  EXPECT_EQ(spikeLog->lastTag, "Player");
  spike->transform().position = {1.1f, 0, 0};
  Step();
  Step();
  EXPECT_EQ(log->exits, 1);
  EXPECT_EQ(spikeLog->exits, 1);
}

struct ShapeCase {
  const char* name;
  Vector3 position, euler, scale;
  Vector2 offset;
  bool touches;  // against a unit box at the origin
};

class Shapes : public Triggers, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(Shapes, WorldBoxesFollowTheTransform) {
  const ShapeCase& c = GetParam();
  SceneObject* a = Box("A", {0, 0, 0});
  auto* log = a->Add<ContactLog>();
  BoxSettings s;
  s.size = {2.0f, 0.2f};
  s.offset = c.offset;
  SceneObject* b = Box("B", c.position, s);
  b->transform().angles = c.euler;
  b->transform().scale = c.scale;
  Step();
  EXPECT_EQ(log->enters, c.touches ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, Shapes,
    ::testing::Values(
        // A 2 x 0.2 bar whose centre is 1.4 to the right: its left end reaches x = 0.4.
        ShapeCase{"plain", {1.4f, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0}, true},
        // Turned upright it is only 0.2 wide and misses.
        ShapeCase{"rotated", {1.4f, 0, 0}, {0, 0, 90}, {1, 1, 1}, {0, 0}, false},
        // Turned 45 degrees its corner still reaches in.
        ShapeCase{"diagonal", {1.0f, 0.5f, 0}, {0, 0, 45}, {1, 1, 1}, {0, 0}, true},
        // Offset 1 to the right in local units: mirrored, the offset points left, into the box.
        ShapeCase{"offset", {2.3f, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 0}, false},
        ShapeCase{"offset_mirrored", {1.2f, 0, 0}, {0, 0, 0}, {-1, 1, 1}, {1, 0}, true},
        ShapeCase{"scaled", {2.2f, 0, 0}, {0, 0, 0}, {2, 1, 1}, {0, 0}, true},
        ShapeCase{"flipped_x180", {0, 0.5f, 0}, {180, 0, 0}, {1, 1, 1}, {0, 0.5f}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Triggers, DestroyingABodyEndsItsContactsAndCallbacksMayDestroy) {
  SceneObject* player = Box("Player", {0, 0, 0});
  auto* log = player->Add<ContactLog>();
  SceneObject* power = Box("Power", {0.5f, 0, 0});
  power->Add<ContactLog>()->destroyOnEnter = true;
  Step();
  EXPECT_EQ(log->enters, 1);
  Step();
  EXPECT_EQ(log->exits, 1) << "the partner hears a leave when the body goes";
  EXPECT_EQ(World::Current().physics().ContactCount(), 0u);
}

TEST_F(Triggers, HidingABodyEndsItsContacts) {
  SceneObject* player = Box("Player", {0, 0, 0});
  auto* log = player->Add<ContactLog>();
  SceneObject* circle = Box("Circle", {0, 0, 0});
  Step();
  ASSERT_EQ(log->enters, 1);
  circle->SetShown(false);
  EXPECT_EQ(log->exits, 1);
  Step();
  EXPECT_EQ(log->enters, 1);
  circle->SetShown(true);
  Step();
  EXPECT_EQ(log->enters, 2);
}

// Corners are reused while nothing they come from has changed: a move of any ancestor, a new
// parent, a new size or offset must each be seen at the next step.
TEST_F(Triggers, AnyChangeUpTheChainMovesTheBox) {
  SceneObject* player = Box("Player", {0, 0, 0});
  auto* log = player->Add<ContactLog>();
  SceneObject* far = CreateObject("Far");
  SceneObject* holder = CreateObject("Holder");
  holder->transform().SetParent(&far->transform());
  far->transform().position = {10, 0, 0};
  SceneObject* spike = Box("Enemy", {0, 0, 0});
  spike->transform().SetParent(&holder->transform());
  auto* box = spike->Find<TriggerBox>();
  auto step = [&](int enters, int exits, const char* what) {
    Step();
    EXPECT_EQ(log->enters, enters) << what;
    EXPECT_EQ(log->exits, exits) << what;
  };
  step(0, 0, "far away");
  far->transform().position = {0, 0, 0};
  step(1, 0, "the grandparent moved onto the player");
  holder->transform().position = {0, 5, 0};
  step(1, 1, "the parent moved away");
  far->transform().position = {5, 0, 0};
  holder->transform().position = {0, 0, 0};
  spike->transform().position = {0, 5, 0};
  step(1, 1, "at (5, 5)");
  far->transform().angles = {0, 0, 90};
  step(2, 1, "the grandparent turned a quarter: (0, 5) under it lands on the origin");
  SceneObject* near = CreateObject("Near");
  spike->transform().SetParent(&near->transform());
  step(2, 2, "the same local place under another parent, at (0, 5)");
  spike->transform().position = {3, 0, 0};
  step(2, 2, "at (3, 0)");
  box->size = {5, 1};
  step(3, 2, "grown back over the origin");
  box->offset = {3, 0};
  step(3, 3, "its offset carries it off");
  near->transform().position = {2, 0, 0};
  spike->transform().position = {2, 0, 0};
  box->offset = {0, 0};
  box->size = {1, 1};
  step(3, 3, "at (4, 0)");
  near->transform().scale = {-1, 1, 1};
  step(4, 3, "mirrored by its parent: at (0, 0)");
}

// Each step's sweep starts from the order the last one left; whatever happens in between (boxes
// drifting past each other, a shuffle, boxes hidden, shown, destroyed and made), every pair that
// overlaps touches and no other.
struct SweepCase {
  const char* name;
  float drift;     // greatest move a step, up or down (0: a new place anywhere each step)
  bool comeAndGo;  // boxes hidden and shown, destroyed and made between the steps
  int lateEvery;   // every so many boxes are judged after the frame (0: none)
};

class Sweep : public Triggers, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(Sweep, EveryOverlapTouchesWhateverOrderTheBoxesComeIn) {
  const SweepCase& c = GetParam();
  uint32_t seed = 2024;
  auto unit = [&] {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1u << 24);
  };
  int made = 0;
  auto make = [&] {
    BoxSettings s;
    s.afterFrame = c.lateEvery > 0 && made % c.lateEvery == 0;
    ++made;
    return Box("B", {unit() * 8, unit() * 30, 0}, s);
  };
  std::vector<SceneObject*> boxes;
  for (int i = 0; i < 40; ++i) boxes.push_back(make());
  const Physics& physics = World::Current().physics();
  for (int step = 0; step < 60; ++step) {
    for (SceneObject* o : boxes) {
      Vector3& p = o->transform().position;
      p.y = c.drift > 0 ? p.y + (unit() - 0.5f) * 2 * c.drift : unit() * 30;
      p.x += (unit() - 0.5f) * 0.2f;
    }
    if (c.comeAndGo) {
      SceneObject* o = boxes[size_t(unit() * float(boxes.size()))];
      o->SetShown(!o->shownSelf());
      if (step % 4 == 0) {
        size_t i = size_t(unit() * float(boxes.size()));
        Destroy(boxes[i]);
        boxes.erase(boxes.begin() + long(i));
        boxes.push_back(make());
      }
    }
    Step();
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const TriggerBox& a = *boxes[i]->Find<TriggerBox>();
        const TriggerBox& b = *boxes[j]->Find<TriggerBox>();
        bool overlap = a.IsActive() && b.IsActive() && a.Overlaps(b);
        ASSERT_EQ(physics.Touching(a, b), overlap) << "step " << step << ", boxes " << i << " and " << j;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, Sweep,
                         ::testing::Values(SweepCase{"drifting_past_each_other", 0.3f, false, 0},
                                           SweepCase{"shuffled_every_step", 0, false, 0},
                                           SweepCase{"coming_and_going", 0.3f, true, 0},
                                           SweepCase{"some_judged_after_the_frame", 0.3f, true, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Triggers, ContactsAreEvaluatedAfterEveryStepNotEveryFrame) {
  SceneObject* player = Box("Player", {0, 0, 0});
  auto* log = player->Add<ContactLog>();
  Box("Enemy", {0, 0, 0});
  Time::SetScale(0);
  Frames(10);
  EXPECT_EQ(log->enters, 0) << "no steps while time stands still";
  Time::SetScale(1);
  Frames(1, 0.02);
  EXPECT_EQ(log->enters, 1);
}

// A box that its own frame update places, as the gelmo follows the camera.
class FrameMover : public Component {
 public:
  GELMO_COMPONENT(FrameMover)
  void OnFrame() override { transform().position = to; }
  Vector3 to;
};

struct PassCase {
  const char* name;
  bool afterFrame;
  int touches;  // enters (and leaves) heard for one frame of overlap in a frame without a step
};

class FramePass : public Triggers, public ::testing::WithParamInterface<PassCase> {};

TEST_P(FramePass, AOneFrameOverlapIsSeenOnlyByABoxJudgedAfterTheFrame) {
  BoxSettings s;
  s.afterFrame = GetParam().afterFrame;
  SceneObject* player = Box("Player", {5, 0, 0}, s);
  auto* log = player->Add<ContactLog>();
  auto* mover = player->Add<FrameMover>();
  mover->to = {5, 0, 0};
  Box("Enemy", {0, 0, 0});
  Step();
  Time::SetScale(0);  // frames without a physics step
  mover->to = {0.5f, 0, 0};
  Frames(1);
  mover->to = {5, 0, 0};
  Frames(1);
  Time::SetScale(1);
  Step();
  EXPECT_EQ(log->enters, GetParam().touches);
  EXPECT_EQ(log->exits, GetParam().touches);
}

INSTANTIATE_TEST_SUITE_P(Passes, FramePass,
                         ::testing::Values(PassCase{"judged_after_the_frame", true, 1},
                                           PassCase{"judged_after_the_steps", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Triggers, APairJudgedAfterTheFrameStandsThroughTheStepsInBetween) {
  BoxSettings s;
  s.afterFrame = true;
  SceneObject* player = Box("Player", {0, 0, 0}, s);
  auto* log = player->Add<ContactLog>();
  SceneObject* spike = Box("Enemy", {0.5f, 0, 0});
  auto* spikeLog = spike->Add<ContactLog>();
  Frames(10, 1.0 / 30.0);  // one or two steps a frame
  EXPECT_EQ(log->enters, 1);
  EXPECT_EQ(log->exits, 0);
  EXPECT_EQ(spikeLog->enters, 1) << "both sides hear of it";
  Box("Enemy", {-0.5f, 0, 0});
  Frames(3, 1.0 / 30.0);
  EXPECT_EQ(log->enters, 2) << "a box created later is judged after the frame too";
  EXPECT_EQ(log->exits, 0);
}

}  // namespace
}  // namespace gelmo::testing
