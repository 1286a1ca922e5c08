// The warning arrows on the headless app: a real controller with four arrow objects, shown and
// hidden frame by frame on game time.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "bosses/ui_arrow_controller.hpp"
#include "platform/log.hpp"
#include "platform/time.hpp"
#include "run/run_fixture.hpp"

namespace gelmo::testing {
namespace {

constexpr double kDt = 1.0 / 64.0;  // exact in binary: game time adds up without drift

// A controller with its four arrows, hidden as the run screen builds them.
struct ArrowSet {
  UiArrowController* controller = nullptr;
  std::array<SceneObject*, 4> arrows{};  // by UiArrowType

  static ArrowSet Build(const std::string& prefix = "") {
    ArrowSet s;
    SceneObject* root = CreateObject(prefix + "Arrows");
    s.controller = root->Add<UiArrowController>();
    const char* names[4] = {"RightUp", "RightDown", "LeftUp", "LeftDown"};
    for (int i = 0; i < 4; ++i) {
      s.arrows[size_t(i)] = CreateObject(prefix + names[i], &root->transform());
      s.arrows[size_t(i)]->SetShown(false);
    }
    s.controller->rightUpArrow = s.arrows[0];
    s.controller->rightDownArrow = s.arrows[1];
    s.controller->leftUpArrow = s.arrows[2];
    s.controller->leftDownArrow = s.arrows[3];
    return s;
  }
  // Which arrows are up, as a string like "0100" in UiArrowType order.
  std::string Shown() const {
    std::string s;
    for (SceneObject* a : arrows) s += a->shownSelf() ? '1' : '0';
    return s;
  }
};

class ArrowTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    build1 = [this] { set = ArrowSet::Build(); };
    app->LoadNow(1);
    Tick();  // the controller registers before its first frame
  }
  void Tick() { app->Frame(kDt); }
  void TickFor(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kDt) Tick();
  }
  ArrowSet set;
};

// A boss may name the place or pass its number: either way the arrow of that place comes up,
// 0 the right upper, 1 the right lower, 2 the left upper and 3 the left lower.
TEST_F(ArrowTest, EachArrowTypeByNameOrByNumberShowsTheArrowOfItsPlace) {
  using Field = Ref<SceneObject> UiArrowController::*;
  const Field fields[] = {&UiArrowController::rightUpArrow, &UiArrowController::rightDownArrow,
                          &UiArrowController::leftUpArrow, &UiArrowController::leftDownArrow};
  struct Case {
    int number;
    UiArrowType named;
    Field arrow;
  };
  for (Case c : {Case{0, UiArrowType::RightUp, &UiArrowController::rightUpArrow},
                 Case{1, UiArrowType::RightDown, &UiArrowController::rightDownArrow},
                 Case{2, UiArrowType::LeftUp, &UiArrowController::leftUpArrow},
                 Case{3, UiArrowType::LeftDown, &UiArrowController::leftDownArrow}}) {
    for (UiArrowType type : {c.named, UiArrowType(c.number)}) {
      UiArrowController::ShowRightUp(type, 1);
      for (Field f : fields)
        EXPECT_EQ((set.controller->*f)->shownSelf(), f == c.arrow) << "type " << c.number;
      TickFor(1);
      EXPECT_EQ(set.Shown(), "0000");
    }
  }
  static_assert(sizeof(UiArrowType) == 4);
}

class ArrowShow : public ArrowTest, public ::testing::WithParamInterface<int> {};

// Each type shows its own arrow only, for exactly its time of game time.
TEST_P(ArrowShow, ShowsOnlyItsArrowAndHidesEveryArrowWhenItsTimeIsUp) {
  const int type = GetParam();
  ASSERT_EQ(UiArrowController::instance.get(), set.controller);
  std::string expected = "0000";
  expected[size_t(type)] = '1';
  UiArrowController::ShowRightUp(UiArrowType(type), 1);
  EXPECT_EQ(set.Shown(), expected) << "shown at once";
  TickFor(1 - kDt);
  EXPECT_EQ(set.Shown(), expected) << "still up just before the second is over";
  Tick();
  EXPECT_EQ(set.Shown(), "0000");
  EXPECT_FALSE(set.controller->IsCallPending("DisableAll"));
}

std::string TypeName(const ::testing::TestParamInfo<int>& info) {
  static const char* const kNames[4] = {"RightUp", "RightDown", "LeftUp", "LeftDown"};
  return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Types, ArrowShow, ::testing::Range(0, 4), TypeName);

// The scheduled hides are never cancelled: the first one takes the later arrow down with it,
// half a second early, and the second one finds nothing left to hide.
TEST_F(ArrowTest, TheFirstScheduledHideTakesDownAnArrowShownAfterIt) {
  UiArrowController::ShowRightUp(UiArrowType::RightUp, 1);
  TickFor(0.5);
  UiArrowController::ShowRightUp(UiArrowType::LeftUp, 1);
  EXPECT_EQ(set.Shown(), "1010");
  TickFor(0.5 - kDt);
  EXPECT_EQ(set.Shown(), "1010");
  Tick();
  EXPECT_EQ(set.Shown(), "0000") << "both hidden by the first call";
  EXPECT_TRUE(set.controller->IsCallPending("DisableAll")) << "the second is still pending";
  // An arrow shown now goes down with the second call, 0.5 s later.
  UiArrowController::ShowRightUp(UiArrowType::LeftDown, 1);
  TickFor(0.5);
  EXPECT_EQ(set.Shown(), "0000");
  TickFor(0.5);
  EXPECT_FALSE(set.controller->IsCallPending("DisableAll"));
}

// The delay counts game time: on the pause screen (time scale 0) the arrow stays up, and it
// goes once the rest of its time has run after the game resumes.
TEST_F(ArrowTest, AShownArrowStaysUpWhileTheTimeScaleIsZero) {
  UiArrowController::ShowRightUp(UiArrowType::RightDown, 1);
  TickFor(0.25);
  Time::SetScale(0);
  TickFor(5);
  EXPECT_EQ(set.Shown(), "0100");
  Time::SetScale(1);
  TickFor(0.75 - kDt);
  EXPECT_EQ(set.Shown(), "0100");
  Tick();
  EXPECT_EQ(set.Shown(), "0000");
}

// Values outside the four are refused: nothing is shown, no hide is scheduled, and the log
// names the argument and its value. The game goes on.
TEST_F(ArrowTest, AnArrowTypeOutsideTheFourIsRefusedWithALogLine) {
  for (int bad : {4, -1, 1000}) {
    SCOPED_TRACE(bad);
    Log::Clear();
    set.controller->ShowRightUpArrow(UiArrowType(bad), 1);
    UiArrowController::ShowRightUp(UiArrowType(bad), 1);
    EXPECT_EQ(set.Shown(), "0000");
    EXPECT_FALSE(set.controller->IsCallPending("DisableAll"));
    ASSERT_EQ(Log::Lines().size(), 2u);
    EXPECT_EQ(Log::Lines()[0],
              "ShowRightUpArrow: argument out of range: uiArrowType = " + std::to_string(bad));
  }
  // A good call afterwards works as ever.
  UiArrowController::ShowRightUp(UiArrowType::LeftUp, 1);
  EXPECT_EQ(set.Shown(), "0010");
}

// A second controller in the same scene stands aside; arrows show only through the first,
// and the second's arrows stay hidden.
TEST_F(ArrowTest, ASecondControllerInTheSameSceneStandsAside) {
  ArrowSet second = ArrowSet::Build("Second");
  Tick();
  EXPECT_EQ(UiArrowController::instance.get(), set.controller);
  EXPECT_FALSE(second.controller->enabled());
  EXPECT_TRUE(second.controller->owner().shownSelf()) << "its object stays";
  UiArrowController::ShowRightUp(UiArrowType::LeftDown, 1);
  EXPECT_EQ(set.Shown(), "0001");
  EXPECT_EQ(second.Shown(), "0000");
}

// A controller that went with its scene counts as absent: until the next one registers the
// call does nothing, and the new scene's controller takes over even though the handle still
// names the old one. Pending hides go with the old controller.
TEST_F(ArrowTest, TheControllerOfANewlyLoadedSceneRegistersItselfAndTheOldOneIsAbsent) {
  UiArrowController::ShowRightUp(UiArrowType::RightUp, 1);
  build1 = [this] { set = ArrowSet::Build(); };
  app->LoadNow(1);
  EXPECT_FALSE(UiArrowController::instance.alive());
  UiArrowController::ShowRightUp(UiArrowType::RightUp, 1);  // nobody to show it: no effect
  EXPECT_EQ(set.Shown(), "0000");
  Tick();
  ASSERT_EQ(UiArrowController::instance.get(), set.controller);
  UiArrowController::ShowRightUp(UiArrowType::RightDown, 1);
  EXPECT_EQ(set.Shown(), "0100");
  TickFor(1);
  EXPECT_EQ(set.Shown(), "0000");
}

}  // namespace
}  // namespace gelmo::testing
