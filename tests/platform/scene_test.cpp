/*
 * Checks the life of scene objects: copying from templates, delayed destruction, scene changes,
 * visibility and the transform arithmetic. Health counts the creation and destruction callbacks it
 * hears, so the tests can tell whether an object was really brought to life or torn down. Objects
 * that may die are watched through Ref, which can still be asked after its target is gone, where a
 * raw pointer would dangle. Destruction and mid-frame scene loads settle only once a frame has
 * run, so those tests call Frames before checking.
 */
#include <gtest/gtest.h>

#include "engine_fixture.hpp"
#include "platform/render.hpp"

namespace gelmo::testing {
namespace {

class Health : public Component {
 public:
  GELMO_COMPONENT(Health)
  int hp = 3;
  // Kept per object, so a template can show 0 while its copy shows 1.
  int createCount = 0;
  bool destroyedHeard = false;
  void OnCreate() override { ++createCount; }
  void OnDestroyed() override {
    destroyedHeard = true;
    ++destroyCount;
  }
  // Shared by the class because the object that heard the callback is gone by the time a test
  // looks. It carries over between tests, so a test that reads it must reset it first.
  static inline int destroyCount = 0;
  static inline int classWide = 0;  // class-wide state outlives scene loads
};

TEST_F(EngineTest, TemplateCopiesCarryChildrenComponentsAndValues) {
  SceneObject* tpl = CreateTemplate("Spike");
  tpl->SetTag("Enemy");
  tpl->transform().scale = {-1, 1, 1};
  tpl->Add<Health>()->hp = 7;
  SceneObject* tip = CreateObject("placeholder");  // live objects are never children of templates
  Destroy(tip);
  SceneObject* childTpl = CreateTemplate("Tip");
  childTpl->Add<SpriteView>()->drawOrder = 4;
  childTpl->transform().SetParent(&tpl->transform());
  EXPECT_EQ(tpl->Find<Health>()->createCount, 0) << "templates are never created";

  SceneObject* world = CreateObject("World");
  SceneObject* copy = Spawn(tpl, &world->transform());
  // A copy's name is the template's name, a # and its serial number. That is why the exact lookup
  // of "Spike" further down finds nothing, while the search for part of the name finds the copy.
  EXPECT_EQ(copy->name(), "Spike#" + std::to_string(copy->serial()));
  EXPECT_EQ(copy->tag(), "Enemy");
  EXPECT_EQ(copy->parent(), world);
  EXPECT_EQ(copy->transform().scale.x, -1);
  ASSERT_NE(copy->Find<Health>(), nullptr);
  EXPECT_EQ(copy->Find<Health>()->hp, 7);
  EXPECT_EQ(copy->Find<Health>()->createCount, 1);
  SceneObject* child = copy->FindChild("Tip");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Find<SpriteView>()->drawOrder, 4);
  EXPECT_FALSE(child->isTemplate());

  EXPECT_EQ(FindTagged("Enemy"), copy) << "templates are not found";
  EXPECT_EQ(FindNameContaining("Spik"), copy);
  EXPECT_EQ(FindNamed("Spike"), nullptr);
  EXPECT_EQ(FindNamed(copy->name()), copy);
}

TEST_F(EngineTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  SceneObject* o = CreateObject("doomed");
  Health* h = o->Add<Health>();
  SceneObject* kid = CreateObject("kid", &o->transform());
  // Taken while all three are alive. Only the parent is destroyed, so the refs to the child and
  // the component show that both go with it.
  Ref<SceneObject> ref(o), kidRef(kid);
  Ref<Health> healthRef(h);
  Destroy(o);
  EXPECT_TRUE(ref.alive()) << "still there until the frame ends";
  EXPECT_EQ(FindTagged(""), nullptr) << "but no longer found";
  Frames(1);
  EXPECT_FALSE(ref.alive());
  EXPECT_FALSE(kidRef.alive());
  EXPECT_FALSE(healthRef.alive());
  EXPECT_EQ(healthRef.get(), nullptr);
  // A new object reusing the slot is not mistaken for the old one.
  SceneObject* again = CreateObject("again");
  EXPECT_FALSE(ref.alive());
  EXPECT_TRUE(Ref<SceneObject>(again).alive());
}

TEST_F(EngineTest, SceneLoadsBuildAfreshCarrySurvivorsAndKeepStaticState) {
  // Health objects from earlier tests may already have been counted here.
  Health::destroyCount = 0;
  int builds1 = 0;
  Ref<Health> survivor;
  build0 = nullptr;
  // Runs once for each load of scene 1, so builds1 tells a fresh build from a reused scene.
  build1 = [&] {
    ++builds1;
    CreateObject("scene1")->Add<Health>();
  };
  SceneObject* keeper = CreateObject("keeper");
  survivor = keeper->Add<Health>();
  KeepAcrossScenes(keeper);
  // Not marked to be kept, unlike keeper, so the load must destroy it.
  Ref<Health> local = CreateObject("local")->Add<Health>();
  Health::classWide = 42;

  // Requested mid-frame: takes effect after the frame.
  struct Loader : Component {
    GELMO_COMPONENT(Loader)
    void OnFrame() override {
      // The load is asked for once only; the loader itself belongs to the scene being replaced and
      // dies with it.
      if (!done) Scenes::Load(1);
      done = true;
      ranAfterRequest = true;
    }
    bool done = false, ranAfterRequest = false;
  };
  Ref<Loader> loader = CreateObject("loader")->Add<Loader>();
  Frames(1);
  EXPECT_EQ(Scenes::currentIndex(), 1);
  EXPECT_EQ(builds1, 1);
  EXPECT_FALSE(local.alive());
  EXPECT_FALSE(loader.alive());
  EXPECT_TRUE(survivor.alive());
  EXPECT_NE(FindNamed("scene1"), nullptr);
  EXPECT_EQ(Health::classWide, 42);
  // Exactly one: keeper's Health survives the load, and the one built in scene1 is still alive.
  EXPECT_EQ(Health::destroyCount, 1) << "the local Health heard OnDestroy";

  Scenes::Load(1);  // outside a frame: at once, and built afresh
  EXPECT_EQ(builds1, 2);
  EXPECT_EQ(World::Current().CountTagged(""), 2u);  // keeper + the new scene1
}

TEST_F(EngineTest, HidingAParentHidesItsChildrenFromUpdatesAndLookups) {
  SceneObject* parent = CreateObject("parent");
  SceneObject* child = CreateObject("child", &parent->transform());
  child->SetTag("Boss");
  // Changes only the parent's own flag. The child's shown() also depends on its ancestors, while
  // shownSelf() keeps its own setting, so showing the parent again brings the child back without
  // touching it.
  parent->SetShown(false);
  EXPECT_FALSE(child->shown());
  EXPECT_TRUE(child->shownSelf());
  EXPECT_EQ(FindTagged("Boss"), nullptr);
  parent->SetShown(true);
  EXPECT_EQ(FindTagged("Boss"), child);
}

TEST(Transform, WorldPositionRotationMirrorAndUpAxis) {
  Log::SetEcho(false);
  // Declared before the app, which is built on its services, so that it is destroyed after it.
  HeadlessPlatform platform;
  App app(platform.services());
  SceneObject* node = CreateObject("node");
  node->transform().position = {1, 10, 0};
  SceneObject* o = CreateObject("o", &node->transform());
  o->transform().position = {2, 3, 2};
  // With an unturned, unscaled parent the positions just add: (1 + 2, 10 + 3, 0 + 2).
  EXPECT_EQ(o->transform().WorldPosition(), (Vector3{3, 13, 2}));
  // Stored as a local position, so the parent's place is taken off: 0 - 1 = -1 and 0 - 10 = -10.
  o->transform().SetWorldPosition({0, 0, 0});
  EXPECT_NEAR(o->transform().position.x, -1, 1e-5);
  EXPECT_NEAR(o->transform().position.y, -10, 1e-5);

  // (180, 0, 0) turns the up axis down; a mirrored x scale does not turn it.
  o->transform().angles = {180, 0, 0};
  EXPECT_NEAR(o->transform().up().y, -1, 1e-5);
  o->transform().angles = {0, 0, 0};
  o->transform().scale = {-1, 1, 1};
  EXPECT_NEAR(o->transform().up().y, 1, 1e-5);
  // The direction given has length √2 and the x scale is still mirrored. up() must come back with
  // length 1, so each part is 1 / √2, about 0.7071.
  o->transform().SetUp({1, 1, 0});
  Vector3 u = o->transform().up();
  EXPECT_NEAR(u.x, 0.7071f, 1e-4);
  EXPECT_NEAR(u.y, 0.7071f, 1e-4);
}

}  // namespace
}  // namespace gelmo::testing
