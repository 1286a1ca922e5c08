// The menu's screens. Each screen is a full-screen element under the canvas and is shown or
// hidden whole by the MenuAudioController. Layout is in reference pixels of the 1080 x 1920
// canvas; touch targets are at least 150 pixels (about 9 mm on a phone) on every side.
//
// The shop leaves a free place under each skin button (AddShopOffer), for the video offers of
// Bunny, Crown and Smile.
#include <algorithm>
#include <string>

#include "art/art.hpp"
#include "audio/audio_controller.hpp"
#include "menu/available_skin.hpp"
#include "menu/bonus_badge.hpp"
#include "menu/menu_audio_controller.hpp"
#include "menu/menu_gelmo_skin.hpp"
#include "menu/menu_marks.hpp"
#include "menu/mode_selector.hpp"
#include "menu/no_death_mode_button.hpp"
#include "menu/pregame.hpp"
#include "menu/select_skin.hpp"
#include "menu/skin_name_text.hpp"
#include "menu/skins_changer.hpp"
#include "menu/slidertest.hpp"
#include "menu/start_button.hpp"
#include "menu/www_open.hpp"
#include "platform/animator.hpp"
#include "platform/render.hpp"
#include "platform/world.hpp"
#include "player/animation_controller.hpp"
#include "progress/save_keys.hpp"
#include "run/replay_hooks.hpp"
#include "scenes/menu_screens.hpp"
#include "scenes/scenes_common.hpp"
#include "scenes/scenes_panel.hpp"
#include "score/coins_text.hpp"
#include "score/score_board.hpp"

namespace gelmo {

using namespace scenes;

namespace {

constexpr Color kInk{0.16f, 0.13f, 0.22f, 1};
constexpr Color kGold{0.99f, 0.84f, 0.35f, 1};
constexpr Color kWhite{1, 1, 1, 1};

// BuildMain reads this once while it builds the main screen, so a change made later shows only
// when the menu is built again.
bool g_developerControls = false;

// The side panel: its column holds one control per place, from the top.
constexpr float kPanelWidth = 300;
constexpr float kPanelTop = 660;          // below the panel's handle
constexpr float kPanelFirstPlace = -110;  // from the panel's top edge to the first centre
// With controls 150 high this leaves a gap of 15 between neighbours.
constexpr float kPanelPitch = 165;
constexpr float kControlSide = 150;
// AddSidePanelControl asserts against this count, so raise it together with a new control and
// check that the taller panel still fits: nine places reach from 660 above the canvas centre to
// 880 below it, and the canvas ends at 960.
constexpr int kPanelPlaces = 9;  // score board, three settings, tutorial reset, three comfort, board

// Only as tall as its controls need: a strip of the screen drawn every frame while it is out.
float PanelHeight(int places) {
  // The first place's margin is kept at both ends, with one pitch for each further place: 1 place
  // gives 220, 4 give 220 + 3 * 165 = 715, 9 give 1540. The max makes an empty panel as tall as
  // one with a single control instead of a pitch shorter.
  return -2 * kPanelFirstPlace + kPanelPitch * float(std::max(places, 1) - 1);
}

SceneObject* Label(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                   const std::string& text, float fontSize, Color color) {
  SceneObject* o = UiElement(name, parent, Anchored(anchor, pos, size));
  AddText(o, text, fontSize, color);
  return o;
}

SceneObject* Screen(const std::string& name, Transform* canvas) {
  return UiElement(name, canvas, Stretched());
}

// A green rounded button with a label named after it.
SceneObject* TextButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                        const std::string& text, float fontSize, std::function<void()> click) {
  SceneObject* o = UiElement(name, parent, Anchored(anchor, pos, size));
  // The one button picture has to fill rects of quite different proportions, such as 560 x 190 and
  // 150 x 150.
  AddImage(o, SpriteNamed(kUiButton))->keepAspect = false;
  AddButton(o, std::move(click));
  // The label's name is the button's name plus "Text"; BuildMain finds the no-death button's label
  // by that name, so the suffix must stay.
  Label(name + "Text", &o->transform(), {0.5f, 0.5f}, {0, 4}, {size.x - 30, size.y - 20}, text, fontSize,
        kInk);
  return o;
}

SceneObject* IconButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                        const char* sprite, std::function<void()> click) {
  SceneObject* o = UiElement(name, parent, Anchored(anchor, pos, size));
  AddImage(o, SpriteNamed(sprite));
  AddButton(o, std::move(click));
  return o;
}

// A click that plays the menu's click sound, then runs `op` on the controller.
template <class Op>
std::function<void()> MenuClick(MenuAudioController* menu, Op op) {
  // The click holds a Ref rather than a bare pointer and looks it up each time, so a click that
  // finds no controller does nothing. `op` is copied into the closure and must not capture locals
  // of the builder by reference.
  return [ctl = Ref<MenuAudioController>(menu), op] {
    if (MenuAudioController* m = ctl.get()) {
      m->ButtonClick();
      op(*m);
    }
  };
}

// A frame of four bars around a `size` rect centred in `parent`: the mark of what is described.
SceneObject* Outline(const std::string& name, Transform* parent, Vector2 size) {
  constexpr Color kOutline{0.55f, 0.95f, 1, 1};
  constexpr float kBar = 10;
  SceneObject* root = UiElement(name, parent, Anchored({0.5f, 0.5f}, {0, 0}, size));
  // Each bar's centre is moved inwards by half its thickness, so the outer edges lie flush with
  // the `size` rect: the top bar sits 5 below the top edge. The bars overlap at the corners, which
  // leaves no notch there.
  const struct {
    Vector2 anchor, pos, size;
  } bars[] = {{{0.5f, 1}, {0, -kBar / 2}, {size.x, kBar}},
              {{0.5f, 0}, {0, kBar / 2}, {size.x, kBar}},
              {{0, 0.5f}, {kBar / 2, 0}, {kBar, size.y}},
              {{1, 0.5f}, {-kBar / 2, 0}, {kBar, size.y}}};
  // The bars lie over a button, so they must let touches through to it.
  for (const auto& b : bars)
    AddImage(UiElement(name + "Bar", &root->transform(), Anchored(b.anchor, b.pos, b.size)), kNoSprite,
             kOutline)
        ->takesTouches = false;
  // Hidden until the component that gets this root as its `mark` shows it; the bars are children
  // and follow it.
  root->SetShown(false);
  return root;
}

// A small green tag with a word on it ("OWNED", "EQUIPPED").
SceneObject* Tag(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                 const std::string& word, float fontSize) {
  // Nothing here hides the tag: whether it is seen is left to the component that is handed it. It
  // takes no touches, since in the shop it overlaps the skin's button.
  SceneObject* tag = UiElement(name, parent, Anchored(anchor, pos, size));
  UiImage* back = AddImage(tag, SpriteNamed(kUiButton));
  back->keepAspect = false;
  back->takesTouches = false;
  AddText(UiElement(name + "Text", &tag->transform(), Stretched()), word, fontSize, kInk);
  return tag;
}

// Gives the centre of a skin's button from the canvas centre. Id 7 is row 1, column 2 of five, so
// {0, 190}; id 12 is row 2, column 2 of three, so {196, -140}. The rows are 330 apart and the
// buttons 180 high, which leaves 150 below each for an offer.
Vector2 ShopButtonAt(int id) {
  // Rows of five, five and three (the last row centred); each row leaves room below its
  // buttons for an offer.
  constexpr float kPitchX = 196, kTopY = 520, kPitchY = 330;
  int row = id / 5, col = id % 5;
  // The last row's length is fixed for 13 skins: a fourteenth (id 13) would land at x = 392 and
  // leave that row off centre. Change this along with the number of skins.
  int inRow = row < 2 ? 5 : 3;
  float x = (float(col) - float(inRow - 1) * 0.5f) * kPitchX;
  return {x, kTopY - kPitchY * float(row)};
}

// Fills the main screen except for the side panel and score board, which BuildMenuScreens adds
// after it. Clicks reach the controller through Refs, so `menu` must exist already, though its
// canvas fields are still unset at this point.
void BuildMain(const SceneData& data, MenuAudioController* menu, Transform* c) {
  Label("Title", c, {0.5f, 1}, {0, -330}, {900, 220}, "GELMO", 170, kGold);
  Label("Tagline", c, {0.5f, 1}, {0, -480}, {900, 80}, "cling, hop, dodge, punch", 46, {0.94f, 0.96f, 1, 1});
  Label("ScoreBoard", c, {0.5f, 0.5f}, {0, 250}, {900, 180}, "", 52, kWhite)->Add<ScoreBoard>();
  TextButton("PlayButton", c, {0.5f, 0.5f}, {0, 20}, {560, 190}, "PLAY", 84,
             MenuClick(menu, [](MenuAudioController& m) { m.PreGame(); }))
      ->Find<UiButton>()
      ->primary = true;  // Enter goes on to the pre-game screen
  // Wired by hand instead of through MenuClick because the shop has its own call, OpenShop, in the
  // place of ButtonClick.
  SceneObject* shop = TextButton("ShopButton", c, {0.5f, 0.5f}, {-150, -210}, {270, 150}, "SHOP", 60, {});
  shop->Find<UiButton>()->OnClick([ctl = Ref<MenuAudioController>(menu)] {
    if (MenuAudioController* m = ctl.get()) {
      m->OpenShop();
      m->Shop();
    }
  });
  TextButton("SkinsButton", c, {0.5f, 0.5f}, {150, -210}, {270, 150}, "SKINS", 60,
             MenuClick(menu, [](MenuAudioController& m) { m.Skin(); }));
  // Today's shaft, the same for everyone: straight into the run, no bonuses, no continue.
  SceneObject* daily = TextButton("DailyButton", c, {0.5f, 0.5f}, {0, -390}, {560, 150}, "DAILY", 64, {});
  // The button is made with no click, as the click needs a Ref to this component, and the
  // component can be added only once the button exists. The pre-game START button is built in the
  // same order.
  auto* dailyStarter = daily->Add<StartButton>();
  daily->Find<UiButton>()->OnClick([s = Ref<StartButton>(dailyStarter)] {
    AudioController::PlayButtonClick();
    if (StartButton* b = s.get()) b->StartDaily();
  });

  if (g_developerControls) {
    SceneObject* dev = UiElement("DeveloperPanel", c, Anchored({0.5f, 0}, {0, 228}, {1000, 440}));
    Transform* d = &dev->transform();
    SceneObject* noDeath = TextButton("NoDeathButton", d, {0.5f, 1}, {0, -75}, {760, 150}, "", 48, {});
    // The label is made empty and handed over as the text the component works on, so the name
    // looked up here must match the one TextButton derives.
    noDeath->Add<NoDeathModeButton>()->currentText = noDeath->FindChild("NoDeathButtonText")->Find<UiText>();
    SceneObject* slider = UiElement("SpeedSlider", d, Anchored({0.5f, 0.5f}, {-130, 0}, {600, 120}));
    auto* s = slider->Add<UiSlider>();
    s->minValue = data.developer.sliderRange.x;
    s->maxValue = data.developer.sliderRange.y;
    // The slider, the SLIDERTEST component and the label beside them all start from the same
    // configured speed, so they agree before the slider is first moved.
    s->SetValue(data.developer.speed);
    slider->Add<SLIDERTEST>()->speed = data.developer.speed;
    Label("SPEED TEST", d, {0.5f, 0.5f}, {350, 0}, {240, 110}, SLIDERTEST::Decimal(data.developer.speed), 56,
          kWhite);
    SceneObject* link = TextButton("LinkButton", d, {0.5f, 0}, {0, 75}, {520, 150}, "WEB PAGE", 52, {});
    auto* open = link->Add<WWWOpen>();
    open->url = data.developer.url;
    link->Find<UiButton>()->OnClick([w = Ref<WWWOpen>(open)] {
      if (WWWOpen* o = w.get()) o->Open();
    });
  }
}

// Makes the panel and an empty column inside it. AddSidePanelControl later finds the column by its
// name and resizes the column's parent, so the name and this nesting must stay as they are.
SceneObject* BuildSidePanel(const SceneData& data, Transform* c) {
  UiRectSettings r =
      Anchored({0.5f, 0.5f}, {data.menu.layoutPositionX, kPanelTop}, {kPanelWidth, PanelHeight(0)});
  r.pivot = {1, 1};  // x is the panel's right edge; it hangs from its top and grows with its controls
  SceneObject* panel = UiElement("SidePanel", c, r);
  AddImage(panel, SpriteNamed(kUiSidePanel))->keepAspect = false;
  // Stretched, so it follows the panel's height as that grows. Only controls may be put in it,
  // because the number of its children decides the next free place.
  UiElement("SidePanelColumn", &panel->transform(), Stretched());
  return panel;
}

// The board hangs in a layer of its own, and its WATCH BEST button is centred 100 below the card's
// bottom edge. That button is a child of the card, so it is shown and hidden with it.
void BuildScoreBoardPanel(MenuAudioController* menu, Transform* c) {
  SceneObject* board = UiElement("ScoreBoardPanel", c, Anchored({0.5f, 0.5f}, {150, 100}, {620, 560}));
  AddImage(board, SpriteNamed(kUiBoard))->keepAspect = false;
  Transform* b = &board->transform();
  Label("ScoreBoardTitle", b, {0.5f, 1}, {0, -100}, {540, 100}, "BEST SCORES", 62, kInk);
  Label("ScoreBoardText", b, {0.5f, 0.5f}, {0, 25}, {540, 150}, "", 42, kInk)->Add<ScoreBoard>();
  TextButton("CloseScoreButton", b, {0.5f, 0}, {0, 115}, {320, 150}, "CLOSE", 60,
             MenuClick(menu, [](MenuAudioController& m) { m.HideScoreBoard(); }));
  // The best run kept of the mode chosen (or of the other one, when only that one is kept).
  SceneObject* watch =
      TextButton("WatchBestButton", b, {0.5f, 0}, {0, -100}, {440, 150}, "WATCH BEST", 56, [] {
        AudioController::PlayButtonClick();
        // Anything saved other than 1 counts as mode 0, so `1 - mode` is always the other of the
        // two. With mode 1 chosen and only mode 0 kept, the click plays mode 0.
        const int mode = SaveKeys::Read(SaveKeys::KeyMode) == 1 ? 1 : 0;
        ReplayHooks::WatchBest(ReplayHooks::HasBest(mode) ? mode : 1 - mode);
      });
  // Decided once, when the menu is built: the button is shown if either mode has a best run, which
  // is what the fallback in its click relies on.
  watch->SetShown(ReplayHooks::HasBest(0) || ReplayHooks::HasBest(1));
  board->SetShown(false);
}

// Builds one button per skin id, with its marks as children. Tapping a button only describes the
// skin through ShowInfo; the purchase is a separate step on the shared BUY button. AddShopOffer
// finds the buttons by the name "SkinButton<id>", so keep that form.
void BuildShop(const SceneData& data, MenuAudioController* menu, Transform* c) {
  Label("ShopTitle", c, {0.5f, 1}, {0, -230}, {700, 150}, "SHOP", 110, kGold);
  for (int id = 0; id < kSkinCount; ++id) {
    std::string n = std::to_string(id);
    SceneObject* b = UiElement("SkinButton" + n, c, Anchored({0.5f, 0.5f}, ShopButtonAt(id), {180, 180}));
    AddImage(b, SpriteNamed(kUiTile))->keepAspect = false;
    // `id` is captured by value, so each button keeps its own number after the loop has moved on.
    AddButton(b, [ctl = Ref<MenuAudioController>(menu), id] {
      if (MenuAudioController* m = ctl.get()) {
        m->ButtonClick();
        m->ShowInfo(id);
      }
    });
    Transform* t = &b->transform();
    // Larger than the 180 button, so 9 pixels show on every side. The outline of the described
    // skin, at 214, reaches another 8 beyond it, so both marks can be told apart when they are on
    // the same button.
    SceneObject* select = UiElement("SkinSelect" + n, t, Anchored({0.5f, 0.5f}, {0, 0}, {198, 198}));
    auto* frame = AddImage(select, SpriteNamed(kUiSelect));
    frame->keepAspect = false;
    frame->takesTouches = false;
    select->Add<SelectSkin>()->skinIndex = id;
    SceneObject* picture = UiElement("SkinPicture" + n, t, Anchored({0.5f, 0.5f}, {0, 6}, {142, 142}));
    AddImage(picture, SpriteNamed(GelmoSpriteName(id, GelmoFamily::Idle, 0)))->takesTouches = false;
    SceneObject* lock = UiElement("SkinLock" + n, t, Anchored({1, 0}, {-28, 28}, {80, 80}));
    AddImage(lock, SpriteNamed(kUiLock))->takesTouches = false;
    // One component sits on the lock and also holds the OWNED badge, so both signs of ownership
    // are in the hands of the same code.
    auto* available = lock->Add<AvailableSkin>();
    available->skinIndex = id;
    available->ownedBadge = Tag("SkinOwned" + n, t, {0.5f, 1}, {0, -4}, {156, 50}, "OWNED", 30);
    // The skin being described, apart from the highlight of the one equipped.
    auto* described = b->Add<DescribedSkinMark>();
    // The component is on the button and not on the outline, because the outline starts hidden and
    // a hidden object runs nothing.
    described->menu = menu;
    described->skinIndex = id;
    described->mark = Outline("SkinDescribed" + n, t, {214, 214});
  }
  SceneObject* info = Label("SkinInfo", c, {0.5f, 0.5f}, {0, -440}, {1000, 110}, "Tap a skin", 54, kWhite);
  menu->infoObject = info;
  SceneObject* buy = TextButton("BuyButton", c, {0.5f, 0.5f}, {190, -610}, {340, 150}, "BUY", 64,
                                [ctl = Ref<MenuAudioController>(menu)] {
                                  if (MenuAudioController* m = ctl.get()) {
                                    // Buy comes first so that `refused` tells of this click; the
                                    // click sound is then played only when the purchase was not
                                    // turned down.
                                    m->Buy();
                                    if (!m->refused) m->ButtonClick();  // else the refusal sounded
                                  }
                                });
  // No skin has been tapped yet, so there is nothing to buy; the controller gets the object to
  // show it later.
  buy->SetShown(false);
  menu->buyObject = buy;
  TextButton("ShopBackButton", c, {0.5f, 0.5f}, {-190, -610}, {340, 150}, "BACK", 64,
             MenuClick(menu, [](MenuAudioController& m) { m.Menu(); }));
  (void)data;
}

// Besides labels and arrows this makes a world object, not a UI element, for the gelmo. It is
// parented to `screen` so that it goes away with the screen. The caller passes the same transform
// for `c` and `screen`.
void BuildSkins(MenuAudioController* menu, Transform* c, Transform* screen) {
  Label("SkinsTitle", c, {0.5f, 1}, {0, -230}, {700, 150}, "SKINS", 110, kGold);
  // The gelmo stands in the shaft behind the screen, in the saved skin until an arrow moves it.
  SceneObject* gelmo = CreateObject("MenuGelmo", screen);
  gelmo->transform().position = {0, 5.6f, 2};
  gelmo->transform().scale = {3.5f, 3.5f, 1};  // as large as its pictures stay sharp
  gelmo->Add<SpriteView>(SpriteNamed(GelmoSpriteName(3, GelmoFamily::Idle, 0)), kDepthPlayer);
  Animator* a = gelmo->Add<Animator>();
  std::vector<SpriteId> idle =
      Frames([](int f) { return GelmoSpriteName(3, GelmoFamily::Idle, f); }, kGelmoFrames);
  AddClipState(a, "Idle", "Idle", idle, 6, true, "Idle");
  auto* skins = gelmo->Add<AnimationController>();
  gelmo->Add<MenuGelmoSkin>();
  // One entry is pushed per skin in id order, so an index into `animations` is the skin's id. Keep
  // the order and leave no skin out.
  for (int s = 0; s < kSkinCount; ++s)
    skins->movement.animations.push_back(
        {Frames([s](int f) { return GelmoSpriteName(s, GelmoFamily::Idle, f); }, kGelmoFrames)});
  SceneObject* caption = Label("SkinName", c, {0.5f, 0.5f}, {0, -230}, {1000, 110}, "", 56, kWhite);
  auto* name = caption->Add<SkinNameText>();
  name->gelmo = skins;
  name->menu = menu;
  auto* equipped = caption->Add<EquippedSkinText>();
  equipped->gelmo = skins;
  equipped->mark = Tag("SkinEquipped", c, {0.5f, 0.5f}, {0, -330}, {300, 70}, "EQUIPPED", 40);
  // Added to the screen's own object, not to an arrow, since both arrows share it.
  auto* changer = screen->owner().Add<SkinsChanger>();
  changer->Gelmo = gelmo;
  // Makes the click for either arrow. The returned closure holds its own copies of the Ref and the
  // direction, so it does not depend on this local once the function has returned.
  auto arrow = [changer = Ref<SkinsChanger>(changer)](bool right) {
    return [changer, right] {
      AudioController::PlayButtonClick();
      if (SkinsChanger* s = changer.get()) right ? s->Right() : s->Left();
    };
  };
  IconButton("SkinLeftButton", c, {0.5f, 0.5f}, {-380, 115}, {160, 160}, kUiArrowLeft, arrow(false));
  IconButton("SkinRightButton", c, {0.5f, 0.5f}, {380, 115}, {160, 160}, kUiArrowRight, arrow(true));
  TextButton("SkinBackButton", c, {0.5f, 0}, {0, 250}, {340, 150}, "BACK", 64,
             MenuClick(menu, [](MenuAudioController& m) { m.Menu(); }));
}

// The bonus tiles, the BUY button and the info line all work through one Pregame component: a
// tile's click calls its Show method, and BUY then calls BuyBonus without saying which bonus, so
// the choice lives in that component. The mode selector and the start button below are separate
// components.
void BuildPreGame(const SceneData& data, MenuAudioController* menu, Transform* c) {
  Label("PreGameTitle", c, {0.5f, 1}, {0, -230}, {800, 150}, "NEXT RUN", 110, kGold);
  SceneObject* info = Label("BonusInfo", c, {0.5f, 0.5f}, {0, 110}, {1000, 110}, "Tap a bonus", 60, kWhite);
  auto* pregame = info->Add<Pregame>();
  pregame->InfoText = info->Find<UiText>();
  pregame->extraPrice = data.menu.extraPrice;
  pregame->powerPrice = data.menu.powerPrice;
  pregame->x2Price = data.menu.x2Price;
  // One Ref, copied into each click and each ChosenBonusMark below, so that they all reach the
  // same component.
  Ref<Pregame> p(pregame);
  // One row per tile: its names and picture, the Pregame method its tap calls, and the save key
  // and cap handed to its badge.
  struct Bonus {
    const char* name;
    const char* caption;
    const char* icon;
    void (Pregame::*show)();
    IntKey key;
    int cap;
  };
  // The order matters: row i gets x = (i - 1) * 300 and bonus number i + 1, so LIFE is number 1 at
  // x -300 and X2 COINS number 3 at x 300. Swapping rows changes the numbers that ChosenBonusMark
  // is given.
  const Bonus bonuses[] = {
      {"ExtraLifeButton", "LIFE", kUiHeart, &Pregame::ShowExtraInfo, SaveKeys::KeyBonusLives,
       Pregame::kExtraLivesCap},
      {"PowerButton", "POWER", kUiShot, &Pregame::ShowPowerInfo, SaveKeys::KeyBonusPower, 1},
      {"X2Button", "X2 COINS", kUiCoin, &Pregame::ShowX2Info, SaveKeys::KeyBonusCoins, 1}};
  for (int i = 0; i < 3; ++i) {
    const Bonus& bonus = bonuses[i];
    SceneObject* b = UiElement(bonus.name, c, Anchored({0.5f, 0.5f}, {float(i - 1) * 300, 400}, {220, 220}));
    AddImage(b, SpriteNamed(kUiTile))->keepAspect = false;
    // Copies the method pointer out of the row, because `bonus` refers to a local array that is
    // gone by the time of a click.
    AddButton(b, [p, show = bonus.show] {
      AudioController::PlayButtonClick();
      if (Pregame* g = p.get()) (g->*show)();
    });
    SceneObject* icon = UiElement(std::string(bonus.name) + "Icon", &b->transform(),
                                  Anchored({0.5f, 0.5f}, {0, 20}, {130, 130}));
    // The icon covers the middle of the tile and must let touches through to the tile's button.
    AddImage(icon, SpriteNamed(bonus.icon))->takesTouches = false;
    Label(std::string(bonus.name) + "Text", &b->transform(), {0.5f, 0}, {0, 36}, {210, 60}, bonus.caption, 34,
          kInk);  // "X2 COINS" inside the tile
    // What is held for the next run, on a tag at the button's top corner.
    SceneObject* tag =
        UiElement(std::string(bonus.name) + "Held", &b->transform(), Anchored({1, 1}, {-10, -10}, {110, 64}));
    AddImage(tag, SpriteNamed(kUiButton))->keepAspect = false;
    auto* chosen = b->Add<ChosenBonusMark>();
    chosen->pregame = p;
    chosen->bonus = i + 1;
    // At 254 against the tile's 220 the frame stands 17 outside it on every side, as far as the
    // shop's outline stands outside its buttons.
    chosen->mark = Outline(std::string(bonus.name) + "Chosen", &b->transform(), {254, 254});
    auto* held = b->Add<BonusBadge>();  // on the button: a hidden tag runs nothing
    held->key = bonus.key.key;
    held->cap = bonus.cap;
    held->badge = tag;
    held->label = AddText(UiElement(std::string(bonus.name) + "HeldText", &tag->transform(), Stretched()), "",
                          36, kInk);
  }
  TextButton("BuyBonusButton", c, {0.5f, 0.5f}, {0, -50}, {340, 150}, "BUY", 64, [p] {
    Pregame* g = p.get();
    // BuyBonus runs before `refused` is read, so the flag tells of this click. If the component is
    // gone the button still clicks, but buys nothing.
    if (g) g->BuyBonus();
    if (!g || !g->refused) AudioController::PlayButtonClick();  // else the refusal sounded
  });

  SceneObject* mode = Label("ModeText", c, {0.5f, 0.5f}, {0, -250}, {420, 130}, "Default", 72, kWhite);
  // The selector sits on the label between the two arrows, and both arrows step it through the Ref
  // below.
  auto* selector = mode->Add<ModeSelector>();
  selector->_mode = data.menu.mode;
  Ref<ModeSelector> m(selector);
  IconButton("ModeMinusButton", c, {0.5f, 0.5f}, {-330, -250}, {150, 150}, kUiArrowLeft, [m] {
    AudioController::PlayButtonClick();
    if (ModeSelector* s = m.get()) s->Minus();
  });
  IconButton("ModePlusButton", c, {0.5f, 0.5f}, {330, -250}, {150, 150}, kUiArrowRight, [m] {
    AudioController::PlayButtonClick();
    if (ModeSelector* s = m.get()) s->Plus();
  });

  SceneObject* start = TextButton("StartButton", c, {0.5f, 0.5f}, {0, -470}, {560, 190}, "START", 84, {});
  auto* starter = start->Add<StartButton>();
  start->Find<UiButton>()->primary = true;  // Enter starts the run
  start->Find<UiButton>()->OnClick([s = Ref<StartButton>(starter)] {
    AudioController::PlayButtonClick();
    if (StartButton* b = s.get()) b->StartGame();
  });
  TextButton("PreGameBackButton", c, {0.5f, 0}, {0, 170}, {340, 150}, "BACK", 64,
             MenuClick(menu, [](MenuAudioController& m) { m.Menu(); }));
}

// "Quit Gelmo?" over everything, asked by Escape (or the gamepad's B) on the main screen.
SceneObject* BuildQuitPanel(MenuAudioController* menu, Transform* canvas) {
  // AddCardPanel sets this to the card inside the panel. The contents go on the card, while the
  // panel as a whole is returned for the controller to show and hide.
  SceneObject* card = nullptr;
  SceneObject* panel = AddCardPanel("QuitPanel", canvas, 0.2f, 0.15f, {800, 560}, card);
  Transform* q = &card->transform();
  Label("QuitTitle", q, {0.5f, 1}, {0, -150}, {700, 140}, "Quit Gelmo?", 88, kInk);
  Ref<MenuAudioController> ctl(menu);
  TextButton("QuitYesButton", q, {0.5f, 0}, {-170, 150}, {300, 150}, "YES", 64,
             [ctl] {
               if (MenuAudioController* m = ctl.get()) m->QuitGame();
             })
      ->Find<UiButton>()
      ->primary = true;  // asked twice over (Escape, then Enter): quit
  TextButton("QuitNoButton", q, {0.5f, 0}, {170, 150}, {300, 150}, "NO", 64, [ctl] {
    if (MenuAudioController* m = ctl.get()) m->CancelQuit();
  });
  return panel;
}

}  // namespace

// Call before BuildMenuScreens: the developer panel is either built with the main screen or not
// made at all.
void SetMenuDeveloperControls(bool shown) {
  g_developerControls = shown;
}
bool MenuDeveloperControls() {
  return g_developerControls;
}

// Creates the controller first, because the builders wire their clicks to it, then the screens,
// and last hands it the screens to switch between. It must run before AddShopOffer and
// AddSidePanelControl, which look up objects made here.
MenuAudioController* BuildMenuScreens(const SceneData& data, Transform* canvas) {
  SceneObject* root = CreateObject("MenuController");
  auto* menu = root->Add<MenuAudioController>();
  for (int i = 0; i < kSkinCount; ++i) {
    menu->infos[size_t(i)] = data.menu.infos[size_t(i)];
    menu->prices[size_t(i)] = data.menu.prices[size_t(i)];
  }
  menu->layoutShowed = data.menu.layoutShowed;

  SceneObject* main = Screen("MainCanvas", canvas);
  BuildMain(data, menu, &main->transform());
  SceneObject* panel = BuildSidePanel(data, &main->transform());
  TextButton("LayoutButton", &main->transform(), {0, 1}, {110, -100}, {150, 150}, "", 10,
             MenuClick(menu, [](MenuAudioController& m) { m.ShowLayout(); }));
  // TextButton is used for its click and size only. Its picture is swapped for the menu icon, and
  // the aspect that TextButton gave up is turned on again so the icon is not distorted.
  SceneObject* handle = main->FindChild("LayoutButton");
  handle->Find<UiImage>()->sprite = SpriteNamed(kUiMenu);
  handle->Find<UiImage>()->keepAspect = true;
  SceneObject* board = UiElement("ScoreBoardLayer", &main->transform(), Stretched());
  BuildScoreBoardPanel(menu, &board->transform());

  SceneObject* shop = Screen("ShopCanvas", canvas);
  BuildShop(data, menu, &shop->transform());
  SceneObject* skins = Screen("SkinCanvas", canvas);
  BuildSkins(menu, &skins->transform(), &skins->transform());
  SceneObject* pre = Screen("PreGameCanvas", canvas);
  BuildPreGame(data, menu, &pre->transform());

  // The coins stay in view on every screen.
  SceneObject* coinIcon = UiElement("CoinIcon", canvas, Anchored({1, 1}, {-380, -100}, {90, 90}));
  AddImage(coinIcon, SpriteNamed(kUiCoin));
  Label("CoinsText", canvas, {1, 1}, {-205, -100}, {250, 100}, "", 64, kGold)->Add<CoinsText>();

  menu->mainCanvas = main;
  menu->shopCanvas = shop;
  menu->skinCanvas = skins;
  menu->preGameCanvas = pre;
  // BuildScoreBoardPanel returns nothing, so the card is fetched by name. The controller gets the
  // card, not the stretched layer around it.
  menu->scoreBoard = board->FindChild("ScoreBoardPanel");
  menu->layoutObject = panel;
  menu->quitPanel = BuildQuitPanel(menu, canvas);
  // The main screen is left shown, which makes it the first one seen; the other three wait for the
  // controller.
  shop->SetShown(false);
  skins->SetShown(false);
  pre->SetShown(false);

  // Added before the caller's own controls, so it takes the top place of the column.
  SceneObject* score = AddSidePanelControl("ScoreButton");
  AddImage(score, SpriteNamed(kUiTrophy));
  AddButton(score, MenuClick(menu, [](MenuAudioController& m) { m.ClickScoreButton(); }));
  return menu;
}

// Returns an empty element as a child of the skin's button, so it is shown and hidden with the
// shop; the caller fills it. It spans from 6 to 148 below the button, and the next row starts at
// 150.
SceneObject* AddShopOffer(int skinId, const std::string& name) {
  // The shop is hidden until it is opened, so the lookup takes hidden objects too.
  const std::string buttonName = "SkinButton" + std::to_string(skinId);
  SceneObject* button = nullptr;
  // Keeps the first live match and passes over destroyed objects, so a button already marked as
  // destroyed is not taken for the current one.
  World::Current().ForEachObject([&](SceneObject& o) {
    if (!button && !o.destroyed() && o.name() == buttonName) button = &o;
  });
  GELMO_ASSERT(button != nullptr, "the shop is built with the menu's screens");
  // As tall as the other targets once the button's rounded edge is drawn (its picture leaves a
  // clear border), and clear of the row below.
  return UiElement(name, &button->transform(), Anchored({0.5f, 0}, {0, -77}, {190, 142}));
}

// Returns an empty 150 x 150 element in the next free place; the caller adds its picture and
// click. The order of the calls is the order from the top: the first control is centred 110 below
// the panel's top edge, the fourth 110 + 3 * 165 = 605 below it.
SceneObject* AddSidePanelControl(const std::string& name) {
  SceneObject* column = World::Current().FindNamed("SidePanelColumn");
  GELMO_ASSERT(column != nullptr, "the side panel is built with the menu's screens");
  // Counted before the new control is added, so the first one gets place 0.
  int place = int(column->transform().children().size());
  GELMO_ASSERT(place < kPanelPlaces, "the side panel has no free place left");
  // The panel hangs from its top edge, so growing it moves only the bottom; controls already
  // placed are anchored to the top and stay where they are.
  column->parent()->Find<UiRect>()->size.y = PanelHeight(place + 1);
  return UiElement(
      name, &column->transform(),
      Anchored({0.5f, 1}, {0, kPanelFirstPlace - kPanelPitch * float(place)}, {kControlSide, kControlSide}));
}

}  // namespace gelmo
