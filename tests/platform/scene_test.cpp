#include <gtest/gtest.h>

#include "engine_fixture.hpp"
#include "platform/render.hpp"

namespace gelmo::testing {
namespace {

class Health : public Component {
 public:
  GELMO_COMPONENT(Health)
  int hp = 3;
  int awakeCount = 0;
  bool destroyedHeard = false;
  void Awake() override { ++awakeCount; }
  void OnDestroy() override {
    destroyedHeard = true;
    ++destroyCount;
  }
  static inline int destroyCount = 0;
  static inline int classWide = 0;  // class-wide state outlives scene loads
};

TEST_F(EngineTest, TemplateCopiesCarryChildrenComponentsAndValues) {
  SceneObject* tpl = CreateTemplate("Spike");
  tpl->SetTag("Enemy");
  tpl->transform().localScale = {-1, 1, 1};
  tpl->AddComponent<Health>()->hp = 7;
  SceneObject* tip = CreateObject("placeholder");  // live objects are never children of templates
  Destroy(tip);
  SceneObject* childTpl = CreateTemplate("Tip");
  childTpl->AddComponent<SpriteRenderer>()->sortingOrder = 4;
  childTpl->transform().SetParent(&tpl->transform());
  EXPECT_EQ(tpl->GetComponent<Health>()->awakeCount, 0) << "templates are never woken";

  SceneObject* world = CreateObject("World");
  SceneObject* copy = Instantiate(tpl, &world->transform());
  EXPECT_EQ(copy->name(), "Spike(Clone)");
  EXPECT_EQ(copy->tag(), "Enemy");
  EXPECT_EQ(copy->parent(), world);
  EXPECT_EQ(copy->transform().localScale.x, -1);
  ASSERT_NE(copy->GetComponent<Health>(), nullptr);
  EXPECT_EQ(copy->GetComponent<Health>()->hp, 7);
  EXPECT_EQ(copy->GetComponent<Health>()->awakeCount, 1);
  SceneObject* child = copy->FindChild("Tip");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetComponent<SpriteRenderer>()->sortingOrder, 4);
  EXPECT_FALSE(child->isTemplate());

  EXPECT_EQ(FindWithTag("Enemy"), copy) << "templates are not found";
  EXPECT_EQ(FindNameContaining("Spik"), copy);
  EXPECT_EQ(Find("Spike"), nullptr);
  EXPECT_EQ(Find("Spike(Clone)"), copy);
}

TEST_F(EngineTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  SceneObject* o = CreateObject("doomed");
  Health* h = o->AddComponent<Health>();
  SceneObject* kid = CreateObject("kid", &o->transform());
  Ref<SceneObject> ref(o), kidRef(kid);
  Ref<Health> healthRef(h);
  Destroy(o);
  EXPECT_TRUE(ref.alive()) << "still there until the frame ends";
  EXPECT_EQ(FindWithTag("Untagged"), nullptr) << "but no longer found";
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
  Health::destroyCount = 0;
  int builds1 = 0;
  Ref<Health> survivor;
  build0 = nullptr;
  build1 = [&] {
    ++builds1;
    CreateObject("scene1")->AddComponent<Health>();
  };
  SceneObject* keeper = CreateObject("keeper");
  survivor = keeper->AddComponent<Health>();
  DontDestroyOnLoad(keeper);
  Ref<Health> local = CreateObject("local")->AddComponent<Health>();
  Health::classWide = 42;

  // Requested mid-frame: takes effect after the frame.
  struct Loader : Component {
    GELMO_COMPONENT(Loader)
    void Update() override {
      if (!done) SceneManager::LoadScene(1);
      done = true;
      ranAfterRequest = true;
    }
    bool done = false, ranAfterRequest = false;
  };
  Ref<Loader> loader = CreateObject("loader")->AddComponent<Loader>();
  Frames(1);
  EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
  EXPECT_EQ(builds1, 1);
  EXPECT_FALSE(local.alive());
  EXPECT_FALSE(loader.alive());
  EXPECT_TRUE(survivor.alive());
  EXPECT_NE(Find("scene1"), nullptr);
  EXPECT_EQ(Health::classWide, 42);
  EXPECT_EQ(Health::destroyCount, 1) << "the local Health heard OnDestroy";

  SceneManager::LoadScene(1);  // outside a frame: at once, and built afresh
  EXPECT_EQ(builds1, 2);
  EXPECT_EQ(World::Current().CountWithTag("Untagged"), 2u);  // keeper + the new scene1
}

TEST_F(EngineTest, HidingAParentHidesItsChildrenFromUpdatesAndLookups) {
  SceneObject* parent = CreateObject("parent");
  SceneObject* child = CreateObject("child", &parent->transform());
  child->SetTag("Boss");
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(FindWithTag("Boss"), nullptr);
  parent->SetActive(true);
  EXPECT_EQ(FindWithTag("Boss"), child);
}

TEST(Transform, WorldPositionRotationMirrorAndUpAxis) {
  Debug::SetEcho(false);
  HeadlessPlatform platform;
  App app(platform.services());
  SceneObject* node = CreateObject("node");
  node->transform().localPosition = {1, 10, 0};
  SceneObject* o = CreateObject("o", &node->transform());
  o->transform().localPosition = {2, 3, 2};
  EXPECT_EQ(o->transform().position(), (Vector3{3, 13, 2}));
  o->transform().SetPosition({0, 0, 0});
  EXPECT_NEAR(o->transform().localPosition.x, -1, 1e-5);
  EXPECT_NEAR(o->transform().localPosition.y, -10, 1e-5);

  // (180, 0, 0) turns the up axis down; a mirrored x scale does not turn it.
  o->transform().localEulerAngles = {180, 0, 0};
  EXPECT_NEAR(o->transform().up().y, -1, 1e-5);
  o->transform().localEulerAngles = {0, 0, 0};
  o->transform().localScale = {-1, 1, 1};
  EXPECT_NEAR(o->transform().up().y, 1, 1e-5);
  o->transform().SetUp({1, 1, 0});
  Vector3 u = o->transform().up();
  EXPECT_NEAR(u.x, 0.7071f, 1e-4);
  EXPECT_NEAR(u.y, 0.7071f, 1e-4);
}

}  // namespace
}  // namespace gelmo::testing
