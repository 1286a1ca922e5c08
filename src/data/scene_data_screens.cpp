// The scene data sections of the screens and services: arrows, score, pause, menu, tutorial,
// audio, developer controls and ads.
//
// The tutorial is checked hardest because its mistakes freeze the game: a step shown at time
// scale 0 with no way out never ends, the boss step must wait for a shot, and a zone that fires
// after the end zone shows a step nobody can resolve.
#include <algorithm>
#include <numeric>

#include "data/scene_data_sections.hpp"

namespace gelmo::scene_data_detail {

namespace {

constexpr double kCanvasLimit = 5000;  // canvas units: 1080 x 1920 reference pixels
constexpr double kWorldLimit = 100000;
constexpr std::size_t kMaxTextBytes = 300;
// Zones closer than one second of rise could show a step while the previous awaited move
// (at most 0.5 s) still holds the input block, and the game would stay frozen.
constexpr double kMinZoneSpacing = 5.0;

}  // namespace

void ReadArrows(const ObjectReader& root, ArrowData* out) {
  auto a = root.Object("arrows", {"time", "leftUpArrow", "rightUpArrow", "leftDownArrow", "rightDownArrow"});
  out->time = a.Float("time", 0.1, 10);
  out->leftUpArrow = a.Vec2("leftUpArrow", -kCanvasLimit, kCanvasLimit);
  out->rightUpArrow = a.Vec2("rightUpArrow", -kCanvasLimit, kCanvasLimit);
  out->leftDownArrow = a.Vec2("leftDownArrow", -kCanvasLimit, kCanvasLimit);
  out->rightDownArrow = a.Vec2("rightDownArrow", -kCanvasLimit, kCanvasLimit);
}

void ReadScore(const ObjectReader& root, ScoreData* out) {
  auto s = root.Object("score", {"score", "HPs"});
  out->score = s.Int("score", 0, 1000000);
  // The indicator shows its last object when the power level reaches the count, so it needs one.
  out->hpCount = s.Int("HPs", 1, 16);
}

void ReadPause(const ObjectReader& root, PauseData* out) {
  out->panel = ReadPanelAnimation(root.Get("pause"));
}

void ReadMenu(const ObjectReader& root, MenuData* out) {
  auto m = root.Object("menu", {"infos", "prices", "layoutShowed", "layoutPositionX", "extraPrice",
                                "powerPrice", "x2Price", "_mode"});
  ArrayReader infos = m.Array("infos", kDataSkinCount, kDataSkinCount);
  ArrayReader prices = m.Array("prices", kDataSkinCount, kDataSkinCount);
  for (std::size_t i = 0; i < kDataSkinCount; ++i) out->infos[i] = infos.At(i).String(kMaxTextBytes, false);
  for (std::size_t i = 0; i < kDataSkinCount; ++i) out->prices[i] = prices.At(i).Int(0, 1000000000);
  out->layoutShowed = m.Bool("layoutShowed");
  // The side panel rests at -725 (in) or -245 (out); its slides start from where it stands.
  out->layoutPositionX = m.Float("layoutPositionX", -725, -245);
  out->extraPrice = m.Int("extraPrice", 0, 1000000000);
  out->powerPrice = m.Int("powerPrice", 0, 1000000000);
  out->x2Price = m.Int("x2Price", 0, 1000000000);
  out->mode = m.Int("_mode", 0, 1);
}

namespace {

TutorialStepData ReadStep(const Node& node, bool isBossStep) {
  auto s = node.Object({"stepMessage", "isUseFinger", "isAwaitShot", "isAwaitUp", "isAwaitJump",
                        "isAwaitRight", "isPowerUp", "isPoints", "isTapToContinue", "timeoutSecond",
                        "startFingerPosition", "stopFingerPosition"});
  TutorialStepData step;
  step.stepMessage = s.String("stepMessage", kMaxTextBytes, true);
  step.isUseFinger = s.Bool("isUseFinger");
  step.isAwaitShot = s.Bool("isAwaitShot");
  step.isAwaitUp = s.Bool("isAwaitUp");
  step.isAwaitJump = s.Bool("isAwaitJump");
  step.isAwaitRight = s.Bool("isAwaitRight");
  step.isPowerUp = s.Bool("isPowerUp");
  step.isPoints = s.Bool("isPoints");
  step.isTapToContinue = s.Bool("isTapToContinue");
  step.timeoutSecond = s.Int("timeoutSecond", 0, 600);
  step.startFingerPosition = s.Vec2("startFingerPosition", -kCanvasLimit, kCanvasLimit);
  step.stopFingerPosition = s.Vec2("stopFingerPosition", -kCanvasLimit, kCanvasLimit);
  if (isBossStep && !step.isAwaitShot) {
    s.Get("isAwaitShot")
        .Fail(
            "expected true (the boss step ends only with a shot, which also completes the boss tutorial), "
            "got "
            "false");
  }
  bool resolvable = step.isAwaitShot || step.isAwaitUp || step.isAwaitJump || step.isAwaitRight ||
                    step.isTapToContinue || step.timeoutSecond >= 1;
  if (!resolvable) {
    node.Fail(
        "expected a way out of the step (an awaited move or shot, isTapToContinue, or a timeoutSecond of at "
        "least 1); without one it freezes the game for good");
  }
  return step;
}

}  // namespace

void ReadTutorial(const ObjectReader& root, TutorialSectionData* out) {
  auto t = root.Object("tutorial", {"tutorialSteps", "zones", "powerUps", "powerUpMarker", "pointsMarker"});
  ArrayReader steps = t.Array("tutorialSteps", kBossTutorialStep + 1, 64);
  out->tutorialSteps.clear();
  for (std::size_t i = 0; i < steps.Size(); ++i)
    out->tutorialSteps.push_back(ReadStep(steps.At(i), i == kBossTutorialStep));
  ArrayReader zones = t.Array("zones", 1, 64);
  out->zones.clear();
  for (std::size_t i = 0; i < zones.Size(); ++i) {
    auto z = zones.At(i).Object({"indexStep", "isTutorialEnd", "position", "size"});
    TutorialZoneData zone;
    zone.indexStep = z.Int("indexStep", 0, static_cast<std::int64_t>(out->tutorialSteps.size()) - 1);
    zone.isTutorialEnd = z.Bool("isTutorialEnd");
    zone.position = z.Vec2("position", -kWorldLimit, kWorldLimit);
    zone.size = z.Vec2("size", 0.01, 100);
    out->zones.push_back(zone);
  }
  auto ends =
      std::count_if(out->zones.begin(), out->zones.end(), [](const auto& z) { return z.isTutorialEnd; });
  if (ends != 1) {
    t.Get("zones").Fail("expected exactly one zone with isTutorialEnd true, got " + std::to_string(ends));
  }
  const auto& end =
      *std::find_if(out->zones.begin(), out->zones.end(), [](const auto& z) { return z.isTutorialEnd; });
  std::vector<std::size_t> order(out->zones.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return out->zones[a].position.y < out->zones[b].position.y;
  });
  for (std::size_t k = 0; k < order.size(); ++k) {
    const auto& zone = out->zones[order[k]];
    std::string where = IndexPath(IndexPath(zones.Path(), order[k]) + ".position", 1);
    if (!zone.isTutorialEnd && zone.position.y >= end.position.y) {
      Fail(where, "expected a height below the end zone's " + FormatNumber(end.position.y) +
                      " (a step shown after the end can never be resolved), got " +
                      FormatNumber(zone.position.y));
    }
    if (k > 0) {
      double below = out->zones[order[k - 1]].position.y;
      if (zone.position.y - below < kMinZoneSpacing) {
        Fail(where,
             "expected at least 5 units (one second of rise) above the zone at " + FormatNumber(below) +
                 ", so the move a step waited for has ended before the next step freezes the game; got " +
                 FormatNumber(zone.position.y));
      }
    }
  }

  ArrayReader powerUps = t.Array("powerUps", 0, 16);
  out->powerUps.clear();
  for (std::size_t i = 0; i < powerUps.Size(); ++i)
    out->powerUps.push_back(powerUps.At(i).Vec2(-kWorldLimit, kWorldLimit));
  out->powerUpMarker = t.Vec2("powerUpMarker", -kWorldLimit, kWorldLimit);
  out->pointsMarker = t.Vec2("pointsMarker", -kCanvasLimit, kCanvasLimit);
}

void ReadAudio(const ObjectReader& root, AudioData* out) {
  auto a = root.Object("audio", {"effectsPlayer", "birdVoices", "gelmoLanding", "squirrelLanding",
                                 "musicPlayer", "ambientSource", "ambientClip"});
  out->effectsPlayer = a.Int("effectsPlayer", 1, 32);
  // An empty list is allowed: its random one-shot then plays nothing. No list can hold more
  // clips than the sound has.
  out->birdVoices = a.Int("birdVoices", 0, kBirdVoiceClips);
  out->gelmoLanding = a.Int("gelmoLanding", 0, kGelmoLandingClips);
  out->squirrelLanding = a.Int("squirrelLanding", 0, kSquirrelLandingClips);
  auto m = a.Object("musicPlayer", {"clip", "loop", "playsAtStart"});
  out->musicPlayer.clip = ReadName(m.Get("clip"), {"mainMenuTheme", "gameLoop", "bossFight"});
  out->musicPlayer.loop = m.Bool("loop");
  out->musicPlayer.playsAtStart = m.Bool("playsAtStart");
  out->ambientLoop = a.Object("ambientSource", {"loop"}).Bool("loop");
  // Any single clip the audio controller holds; "forest" and "city" are played by nothing else.
  out->ambientClip = ReadName(a.Get("ambientClip"), {"city",           "forest",
                                                     "exploit",        "pigeonDeath",
                                                     "pigeonIdle",     "pigeonAttack",
                                                     "pigeonWings",    "pigeonTent",
                                                     "pigeonSinWings", "pigeonSinIdle",
                                                     "owlDeath",       "owlIdle",
                                                     "owlAttack",      "owlWings",
                                                     "owlFall",        "gelmoDeath",
                                                     "gelmoBonus",     "gelmoDamage",
                                                     "gelmoHit",       "gelmoJump",
                                                     "squirrelJump",   "squirrelBeforeJump",
                                                     "squirrelDeath",  "buttonClick",
                                                     "openShop",       "mainMenuTheme",
                                                     "bossFight",      "gameLoop"});
}

void ReadDeveloper(const ObjectReader& root, DeveloperData* out) {
  auto d = root.Object("developer", {"speed", "sliderRange", "url"});
  out->sliderRange = d.Vec2("sliderRange", -1000, 1000);
  if (!(out->sliderRange.y > out->sliderRange.x)) {
    Fail(d.Path() + ".sliderRange[1]", "expected a maximum above the minimum " +
                                           FormatNumber(out->sliderRange.x) + ", got " +
                                           FormatNumber(out->sliderRange.y));
  }
  out->speed = d.Float("speed", out->sliderRange.x, out->sliderRange.y);
  // The address goes to the device's handler for web addresses; anything but a plain
  // http(s) address (a file: or intent: link, embedded spaces) has no business there.
  Node url = d.Get("url");
  out->url = url.String(2048, false);
  const std::string& u = out->url;
  bool scheme = (u.rfind("https://", 0) == 0 && u.size() > 8) || (u.rfind("http://", 0) == 0 && u.size() > 7);
  bool clean = std::none_of(u.begin(), u.end(), [](char c) {
    auto b = static_cast<unsigned char>(c);
    return b <= 0x20 || b == 0x7F;
  });
  if (!scheme || !clean) url.Fail("expected an http:// or https:// address without spaces, got " + Quote(u));
}

void ReadAds(const ObjectReader& root, AdsData* out) {
  auto a = root.Object("ads", {"IsEnableBanner", "offers"});
  out->isEnableBanner = a.Bool("IsEnableBanner");
  ArrayReader offers = a.Array("offers", 0, 32);
  out->offers.clear();
  for (std::size_t i = 0; i < offers.Size(); ++i) {
    auto o = offers.At(i).Object({"name", "scene", "isCoin2x", "isContinue", "isGetSkin", "indexSkin"});
    RewardOfferData offer;
    offer.name = o.String("name", 64);
    offer.scene =
        ReadChoice<OfferScene>(o.Get("scene"), {{"menu", OfferScene::Menu}, {"run", OfferScene::Run}});
    offer.isCoin2x = o.Bool("isCoin2x");
    offer.isContinue = o.Bool("isContinue");
    offer.isGetSkin = o.Bool("isGetSkin");
    // The granted skin becomes the selected one, so it must be a skin that exists.
    offer.indexSkin = o.Int("indexSkin", 0, static_cast<std::int64_t>(kDataSkinCount) - 1);
    if ((offer.isCoin2x || offer.isContinue) && offer.scene != OfferScene::Run) {
      o.Get("scene").Fail(
          "expected \"run\" for a coins or continue offer (it acts on the run's player), got \"menu\"");
    }
    out->offers.push_back(std::move(offer));
  }
}

}  // namespace gelmo::scene_data_detail
