// Loads assets/scene_data.json into SceneData: reading the file, parsing, and the sections of the
// run's world (camera, gelmo, spawner, enemy templates, walls, layers, bosses). The screens and
// services are read in scene_data_screens.cpp.
//
// Besides types and ranges, a few rules are checked here because breaking them breaks the game
// in ways that are hard to trace back to the file: the bosses are found only by their tag and
// by the name fragments of their rows in data/bosses.hpp; only walls whose names contain
// "Left" extend the shaft; a boss that starts in defence can never be beaten; hazards must
// carry the tag the clean-up area removes. Geometry ranges assume the base view: 10 units high,
// 5.625 wide, the gelmo at x = +-2.06.
#include "data/scene_data.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>

#include "data/scene_data_sections.hpp"
#include "platform/files.hpp"
#include "platform/quote.hpp"

namespace gelmo {

using scene_data_detail::ArrayReader;
using scene_data_detail::DataError;
using scene_data_detail::Describe;
using scene_data_detail::FormatNumber;
using scene_data_detail::Node;
using scene_data_detail::ObjectReader;
using scene_data_detail::Quote;

namespace {

// Half the height of the base view; it bounds the clean-up area, the height at which hazards
// appear and the wall cover check.
constexpr double kViewHalfHeight = 5.0;
constexpr double kViewHalfWidth = 5.625 / 2;
// Walls are placed by slot number: slot n has its bottom edge at n * 10.24.
constexpr double kWallSlotHeight = 10.24;
// The slot of the first pair laid during the run. The file may place walls only below it, up to
// slot 2, so the two never share a slot.
constexpr int kFirstLaidSlot = 3;
constexpr std::uintmax_t kMaxFileBytes = kMaxSceneDataBytes;
constexpr std::size_t kMaxNameBytes = 64;

// The document itself has an empty path, which would leave a hole in the message.
std::string WhereText(const std::string& path) {
  return path.empty() ? "top level" : path;
}

// Negative values are allowed and mirror the picture; only values too close to zero are refused,
// as they would flatten it. So -1 passes and 0.005 fails.
Vector2 ReadScale(const Node& node) {
  Vector2 scale = node.Vec2(-10, 10);
  for (std::size_t i = 0; i < 2; ++i) {
    float c = i == 0 ? scale.x : scale.y;
    if (c > -0.01f && c < 0.01f) {
      // Names the component at fault, [0] for x or [1] for y, instead of the pair.
      scene_data_detail::Fail(scene_data_detail::IndexPath(node.Path(), i),
                              "expected a scale of at least 0.01 either way, got " + FormatNumber(c));
    }
  }
  return scale;
}

// For templates that must not be mirrored: the lower bound of 0.01 shuts out zero and negative
// values alike.
Vector2 ReadPositiveScale(const Node& node) {
  return node.Vec2(0.01, 10);
}

// Besides the ranges, checks that the clean-up area lies wholly under the view.
void ReadCamera(const ObjectReader& root, CameraData* out) {
  auto c = root.Object("camera",
                       {"_baseResolution", "startPosition", "_shakeAmount", "_decreaseFactor", "clearArea"});
  out->baseResolution = c.Vec2("_baseResolution", 1, 16384);
  out->startPosition = c.Vec3("startPosition", -1000, 1000);
  out->shakeAmount = c.Float("_shakeAmount", 0, 10);
  // At 0 a shake would never run down.
  out->decreaseFactor = c.Float("_decreaseFactor", 0.01, 100);
  // The node is kept because the check below needs its path for the message.
  Node clear = c.Get("clearArea");
  out->clearArea = scene_data_detail::ReadBox(clear);
  // An offset y of -7 with a height of 4 puts the top edge at -5, which is just accepted; -6.5
  // gives -4.5 and is refused.
  double top = out->clearArea.offset.y + out->clearArea.size.y / 2;
  if (top > -kViewHalfHeight) {
    scene_data_detail::Fail(
        clear.Path() + ".offset[1]",
        "expected the area's top edge (offset y + half its height) at or below -5, the "
        "bottom of the view, so hazards are removed only once they have passed; got a top "
        "edge at " +
            FormatNumber(top));
  }
}

void ReadPlayer(const ObjectReader& root, PlayerData* out) {
  auto p = root.Object("player",
                       {"_speed", "startPosition", "scale", "_isRight", "_isUp", "_offsetY", "box", "popup"});
  out->speed = p.Float("_speed", 0.5, 50);
  out->startPosition = p.Vec3("startPosition", -1000, 1000);
  out->scale = ReadScale(p.Get("scale"));
  out->isRight = p.Bool("_isRight");
  out->isUp = p.Bool("_isUp");
  out->offsetY = p.Float("_offsetY", 0, 2);
  out->box = scene_data_detail::ReadBox(p.Get("box"));
  out->popup = scene_data_detail::ReadPanelAnimation(p.Get("popup"));
  // Jumps and the side rule of the squirrel read _isRight, so it must name the wall the gelmo
  // is placed at.
  if (out->isRight != (out->startPosition.x > 0)) {
    // An x of exactly 0 counts as not right, so it is refused only when _isRight is true.
    scene_data_detail::Fail("player.startPosition[0]",
                            std::string("expected a ") + (out->isRight ? "positive" : "negative") +
                                " x for a gelmo with _isRight " + (out->isRight ? "true" : "false") +
                                ", got " + FormatNumber(out->startPosition.x));
  }
}

void ReadSpawner(const ObjectReader& root, SpawnerData* out) {
  auto s = root.Object("spawner", {"_objectsChances", "_objectsDelays"});
  // Equal lower and upper bounds ask for exactly one entry per spawn slot. Each chance is checked
  // alone, from 0 to 1; nothing is required of their sum.
  ArrayReader chances = s.Array("_objectsChances", kSpawnSlotCount, kSpawnSlotCount);
  ArrayReader delays = s.Array("_objectsDelays", kSpawnSlotCount, kSpawnSlotCount);
  for (std::size_t i = 0; i < kSpawnSlotCount; ++i) out->objectsChances[i] = chances.At(i).Float(0, 1);
  for (std::size_t i = 0; i < kSpawnSlotCount; ++i) out->objectsDelays[i] = delays.At(i).Int(0, 600);
}

// The hazards' and the power-up's component names.
// clang-format off
constexpr std::pair<std::string_view, EnemyComponent> kHazardComponents[] = {
    {"Power", EnemyComponent::Power},
    {"Spike", EnemyComponent::Spike},
    {"SpikeMoving", EnemyComponent::SpikeMoving},
    {"Bullet", EnemyComponent::Bullet},
    {"BulletSin", EnemyComponent::BulletSin},
    {"BulletSplit", EnemyComponent::BulletSplit},
};
// clang-format on

// The boss rows in the order of their enemy types, as the file lists the templates.
std::vector<const BossInfo*> BossesByEnemyType() {
  std::vector<const BossInfo*> rows;
  for (const BossInfo& b : kBosses) rows.push_back(&b);
  std::sort(rows.begin(), rows.end(),
            [](const BossInfo* a, const BossInfo* b) { return a->enemyType < b->enemyType; });
  return rows;
}

// A component name: a hazard's, or a boss row's (then *boss is that row).
EnemyComponent ReadComponent(const Node& node, const BossInfo** boss) {
  *boss = nullptr;
  if (node.Value().is_string()) {
    const auto& s = node.Value().get_ref<const std::string&>();
    for (const auto& [name, value] : kHazardComponents)
      if (s == name) return value;
    if ((*boss = BossOfComponent(s)) != nullptr) return EnemyComponent::Boss;
  }
  std::string list;
  for (const auto& [name, value] : kHazardComponents) list += (list.empty() ? "" : ", ") + Quote(name);
  for (const BossInfo* b : BossesByEnemyType()) list += ", " + Quote(b->component);
  node.Fail("expected one of " + list + ", got " + Describe(node.Value()));
}

// "7, 10 and 13"
std::string BossEnemyTypesText() {
  std::string text;
  const std::vector<const BossInfo*> rows = BossesByEnemyType();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) text += i + 1 == rows.size() ? " and " : ", ";
    text += std::to_string(rows[i]->enemyType);
  }
  return text;
}

// The tag the clean-up area removes: everything spawned but the bosses must carry it, or
// passed copies stay under the world node for the rest of the run.
void RequireEnemyTag(const Node& node, const std::string& tag) {
  // An exact comparison: "enemy" or "Enemy " is refused too.
  if (tag != "Enemy") {
    node.Fail("expected \"Enemy\" (the clean-up area removes only objects with that tag), got " + Quote(tag));
  }
}

// One of the two copies a BulletSplit breaks into. A copy is spawned like any hazard, so it needs
// the same tag to be cleaned up.
BulletCopyData ReadBulletCopy(const Node& node) {
  auto b = node.Object({"name", "tag", "_speed", "scale", "box"});
  BulletCopyData copy;
  copy.name = b.String("name", kMaxNameBytes);
  copy.tag = b.String("tag", kMaxNameBytes);
  RequireEnemyTag(b.Get("tag"), copy.tag);
  copy.speed = b.Float("_speed", 0, 50);
  copy.scale = ReadPositiveScale(b.Get("scale"));
  copy.box = scene_data_detail::ReadBox(b.Get("box"));
  return copy;
}

EnemyTemplateData ReadEnemy(const Node& node, int type) {
  auto e = node.Object({"name", "tag", "component", "_speed", "_offsetX", "_offsetY", "scale", "box"},
                       {"BulletTemplate", "BulletTemplateAngle"});
  EnemyTemplateData t;
  t.name = e.String("name", kMaxNameBytes);
  t.tag = e.String("tag", kMaxNameBytes);
  t.component = ReadComponent(e.Get("component"), &t.boss);
  const std::string componentName = e.Get("component").Value().get<std::string>();

  const BossInfo* boss = BossOfEnemyType(type);
  if (boss != nullptr) {
    if (t.boss != boss) {
      e.Get("component")
          .Fail("expected " + Quote(boss->component) + " (enemy type " + std::to_string(type) +
                " is created as that boss), got " + Quote(componentName));
    }
    if (t.tag != "Boss") {
      e.Get("tag").Fail("expected \"Boss\" (bosses are found by that tag), got " + Quote(t.tag));
    }
    if (!NamesBoss(t.name, boss->id)) {
      e.Get("name").Fail("expected a name containing " + Quote(boss->nameFragment) +
                         " (the boss is told apart by it), got " + Quote(t.name));
    }
    for (const BossInfo& other : kBosses) {
      if (&other != boss && NamesBoss(t.name, other.id)) {
        e.Get("name").Fail("expected a name without " + Quote(other.nameFragment) +
                           " (it would pass for the " + std::string(other.nameFragment) + " boss), got " +
                           Quote(t.name));
      }
    }
  } else {
    if (t.boss != nullptr) {
      e.Get("component")
          .Fail("expected a hazard or the power-up (only enemy types " + BossEnemyTypesText() +
                " are bosses), got " + Quote(componentName));
    }
    RequireEnemyTag(e.Get("tag"), t.tag);
  }

  t.speed = e.Float("_speed", 0, 50);
  if (boss != nullptr) {
    t.offsetX = e.Float("_offsetX", -kViewHalfWidth, kViewHalfWidth);
    t.offsetY = e.Float("_offsetY", -10, 20);
  } else {
    // A distance from the centre line inside the shaft, and at or above the top of the view,
    // so nothing appears out of nowhere next to the gelmo.
    t.offsetX = e.Float("_offsetX", 0, 2.5);
    t.offsetY = e.Float("_offsetY", kViewHalfHeight, 20);
  }
  t.scale = ReadPositiveScale(e.Get("scale"));
  t.box = scene_data_detail::ReadBox(e.Get("box"));

  const bool split = t.component == EnemyComponent::BulletSplit;
  for (const char* key : {"BulletTemplate", "BulletTemplateAngle"}) {
    if (split && !e.Has(key)) e.Fail("missing key " + Quote(key) + " (a BulletSplit spawns both copies)");
    if (!split && e.Has(key)) {
      scene_data_detail::Fail(scene_data_detail::ChildPath(e.Path(), key),
                              "unknown key; only a BulletSplit has the copies it splits into");
    }
  }
  if (split) {
    t.bulletTemplate = ReadBulletCopy(e.Get("BulletTemplate"));
    t.bulletTemplateAngle = ReadBulletCopy(e.Get("BulletTemplateAngle"));
  }
  return t;
}

// Asks for exactly one template per enemy type. The position in the list is the type number, so
// swapping two entries in the file changes which type each one describes.
void ReadEnemies(const ObjectReader& root, std::vector<EnemyTemplateData>* out) {
  ArrayReader list = root.Array("enemies", kEnemyTemplateCount, kEnemyTemplateCount);
  out->clear();
  out->reserve(kEnemyTemplateCount);
  for (std::size_t i = 0; i < kEnemyTemplateCount; ++i)
    out->push_back(ReadEnemy(list.At(i), static_cast<int>(i)));
}

// Reads one name per setting. `left` picks the rule: left walls must have "Left" in the name and
// right walls must not. The search respects case, so "left" does not count.
void ReadWallNames(const ObjectReader& w, const char* key, bool left,
                   std::array<std::string, kDataSettingCount>* out) {
  ArrayReader names = w.Array(key, kDataSettingCount, kDataSettingCount);
  for (std::size_t i = 0; i < kDataSettingCount; ++i) {
    Node n = names.At(i);
    std::string name = n.String(kMaxNameBytes, false);
    bool hasLeft = name.find("Left") != std::string::npos;
    if (left && !hasLeft)
      n.Fail("expected a name containing \"Left\" (only left walls lay the next pair), got " + Quote(name));
    if (!left && hasLeft)
      n.Fail("expected a name without \"Left\" (it would lay a second pair), got " + Quote(name));
    (*out)[i] = std::move(name);
  }
}

// `cameraY` is the camera's start height, needed for the cover check at the end; the camera
// section has to be read before this one.
void ReadWalls(const ObjectReader& root, double cameraY, WallData* out) {
  auto w = root.Object(
      "walls", {"_leftWalls", "_rightWalls", "innerFaceX", "thickness", "segmentHeight", "placedSlots"});
  ReadWallNames(w, "_leftWalls", true, &out->leftWalls);
  ReadWallNames(w, "_rightWalls", false, &out->rightWalls);
  // Outside the gelmo's wall positions and inside the view.
  out->innerFaceX = w.Float("innerFaceX", 2.1, kViewHalfWidth);
  out->thickness = w.Float("thickness", 0.05, 10);
  // A pair is laid every three slots, so a shorter template leaves gaps.
  out->segmentHeight = w.Float("segmentHeight", 3 * kWallSlotHeight, 100);
  // At least one and at most eight pairs, in any order and with repeats allowed, since the cover
  // check sorts them.
  ArrayReader slots = w.Array("placedSlots", 1, 8);
  out->placedSlots.clear();
  for (std::size_t i = 0; i < slots.Size(); ++i)
    out->placedSlots.push_back(slots.At(i).Int(-30, kFirstLaidSlot - 1));

  // The walls in the scene and the first laid pair must cover the camera's first view.
  std::vector<std::pair<double, double>> spans;
  // Each pair becomes a span from its bottom to its top. With a segment height of 30.72, slot 0
  // covers 0 to 30.72 and the first laid pair, at slot 3, starts exactly there.
  for (int slot : out->placedSlots)
    spans.emplace_back(slot * kWallSlotHeight, slot * kWallSlotHeight + out->segmentHeight);
  spans.emplace_back(kFirstLaidSlot * kWallSlotHeight, kFirstLaidSlot * kWallSlotHeight + out->segmentHeight);
  // Sorted by bottom edge, so the loop below needs only one pass: once a span starts above the
  // covered height, every later one does too.
  std::sort(spans.begin(), spans.end());
  // The height up to which the walls are known to have no gap, starting at the bottom of the first
  // view.
  double covered = cameraY - kViewHalfHeight;
  for (const auto& [bottom, top] : spans) {
    // A span counts only if it starts at or below the covered height. For a view from 0 to 10, a
    // pair from 0 to 30.72 raises it to 30.72. A pair starting at 10.24 leaves it at 0, which the
    // message then reports as the gap.
    if (bottom <= covered) covered = std::max(covered, top);
  }
  if (covered < cameraY + kViewHalfHeight) {
    w.Get("placedSlots")
        .Fail("expected wall pairs covering the camera's first view (heights " +
              FormatNumber(cameraY - kViewHalfHeight) + " to " + FormatNumber(cameraY + kViewHalfHeight) +
              "), got a gap at " + FormatNumber(covered));
  }
}

LayerStripData ReadStrip(const Node& node) {
  auto s = node.Object({"position", "size", "tileHeight"});
  return {s.Vec3("position", -1000, 1000), s.Vec2("size", 0.01, 100000), s.Float("tileHeight", 0.01, 1000)};
}

void ReadLayers(const ObjectReader& root, LayerData* out) {
  auto l = root.Object("layers", {"background", "firstLayer", "secondLayer"});
  out->background = ReadStrip(l.Get("background"));
  out->firstLayer = ReadStrip(l.Get("firstLayer"));
  out->secondLayer = ReadStrip(l.Get("secondLayer"));
}

// Takes an object the caller has already opened, because the squirrel and the pigeon have keys of
// their own beside the two read here, and the full key list has to be given on opening.
BossData ReadBoss(const ObjectReader& b) {
  BossData boss;
  boss.hp = b.Int("_hp", 1, 1000);
  boss.isDefence = b.Bool("isDefence");
  // Only the pigeon ever changes isDefence, and only after it has lost half its hit points,
  // which it cannot while defending.
  if (boss.isDefence)
    b.Get("isDefence").Fail("expected false (a boss that starts in defence can never be beaten), got true");
  return boss;
}

// A hand is spread over two keys of the pigeon's object: the hand itself and, next to it, its box.
// Both names are passed in, so one function serves left and right.
PigeonHandData ReadHand(const ObjectReader& p, const char* handKey, const char* boxKey) {
  auto h = p.Object(handKey, {"position", "bossHand"});
  PigeonHandData hand;
  hand.position = h.Vec2("position", -100, 100);
  hand.bossHand = h.Bool("bossHand");
  hand.box = scene_data_detail::ReadBox(p.Get(boxKey));
  return hand;
}

void ReadBosses(const ObjectReader& root, SceneData* out) {
  out->owl = ReadBoss(root.Object("owl", {"_hp", "isDefence"}));
  auto s = root.Object("squirrel", {"_hp", "isDefence", "up", "right"});
  out->squirrel.boss = ReadBoss(s);
  out->squirrel.up = s.Bool("up");
  out->squirrel.right = s.Bool("right");
  auto p = root.Object("pigeon", {"_hp", "isDefence", "leftHand", "rightHand", "leftBox", "rightBox"});
  out->pigeon.boss = ReadBoss(p);
  out->pigeon.leftHand = ReadHand(p, "leftHand", "leftBox");
  out->pigeon.rightHand = ReadHand(p, "rightHand", "rightBox");
}

// Reads all the sections into one SceneData. The first fault throws and ends the reading, so the
// caller gets either a complete result or none. The order of the calls also decides which fault is
// reported when the file has several.
SceneData ReadDocument(const nlohmann::json& document) {
  Node top(document, "");
  // Lists every section, also those read in the other source file; a new section has to be added
  // here as well as given a reader.
  auto root =
      top.Object({"camera", "player", "spawner", "enemies", "walls", "layers", "owl", "squirrel", "pigeon",
                  "arrows", "score", "pause", "menu", "tutorial", "audio", "developer", "ads"});
  SceneData data;
  ReadCamera(root, &data.camera);
  ReadPlayer(root, &data.player);
  ReadSpawner(root, &data.spawner);
  ReadEnemies(root, &data.enemies);
  // Uses the camera's start height, which ReadCamera has filled in by now.
  ReadWalls(root, data.camera.startPosition.y, &data.walls);
  ReadLayers(root, &data.layers);
  ReadBosses(root, &data);
  scene_data_detail::ReadArrows(root, &data.arrows);
  scene_data_detail::ReadScore(root, &data.score);
  scene_data_detail::ReadPause(root, &data.pause);
  scene_data_detail::ReadMenu(root, &data.menu);
  scene_data_detail::ReadTutorial(root, &data.tutorial);
  scene_data_detail::ReadAudio(root, &data.audio);
  scene_data_detail::ReadDeveloper(root, &data.developer);
  scene_data_detail::ReadAds(root, &data.ads);
  return data;
}

// Callers may pass null when they don't want the message.
void SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

}  // namespace

namespace scene_data_detail {

// The size must be at least 0.01 each way, so a box can't be empty or turned inside out; the
// offset may go either way.
BoxData ReadBox(const Node& node) {
  auto b = node.Object({"size", "offset"});
  return {b.Vec2("size", 0.01, 100), b.Vec2("offset", -100, 100)};
}

// Accepts only an exact match with one of `names`. Anything else, including a value that is not a
// string, ends in Fail, which throws; that is why no return follows it.
std::string ReadName(const Node& node, std::initializer_list<std::string_view> names) {
  if (node.Value().is_string()) {
    const auto& s = node.Value().get_ref<const std::string&>();
    if (std::find(names.begin(), names.end(), s) != names.end()) return s;
  }
  std::string list;
  // Builds the list for the message, with a comma before every name but the first.
  for (auto name : names) list += (list.empty() ? "" : ", ") + Quote(name);
  node.Fail("expected one of " + list + ", got " + Describe(node.Value()));
}

// Zero seconds is a valid duration for either direction.
PanelAnimationData ReadPanelAnimation(const Node& node) {
  auto p = node.Object({"showSeconds", "hideSeconds"});
  return {p.Float("showSeconds", 0, 5), p.Float("hideSeconds", 0, 5)};
}

}  // namespace scene_data_detail

// Turns the text into SceneData or an error of the form "label: place: reason". On success *error
// is left as it was, so callers should go by the returned optional and not by the string.
std::optional<SceneData> ParseSceneData(std::string_view json_text, const std::string& file_label,
                                        std::string* error) {
  try {
    nlohmann::json document;
    // Faults arrive in two ways: ParseDocument fills this variable for text that can't be parsed,
    // while the section readers throw a DataError. Both are worded alike.
    DataError failure;
    if (!scene_data_detail::ParseDocument(json_text, &document, &failure)) {
      SetError(error, file_label + ": " + WhereText(failure.path) + ": " + failure.message);
      return std::nullopt;
    }
    return ReadDocument(document);
  } catch (const DataError& failure) {
    SetError(error, file_label + ": " + WhereText(failure.path) + ": " + failure.message);
  } catch (const std::bad_alloc&) {
    // This handler must stand before the one for std::exception, the base class of std::bad_alloc,
    // or it would never be reached.
    SetError(error, file_label + ": out of memory while reading the scene data");
  } catch (const std::exception& e) {
    SetError(error, file_label + ": internal error while reading the scene data: " + Quote(e.what()));
  } catch (...) {
    SetError(error, file_label + ": internal error while reading the scene data");
  }
  // Every handler above ends up here, so no exception caught there goes on to the caller.
  return std::nullopt;
}

// Reads the file and hands its text to ParseSceneData, which reports its own faults. The handlers
// here are for what is thrown outside that function's try block, such as while reading the file or
// escaping the path.
std::optional<SceneData> LoadSceneData(const std::string& path, std::string* error) {
  try {
    // A directory, a FIFO or a device is refused before anything is read from it, and the
    // read stops at the size bound whatever the file claims.
    std::string text;
    std::string why;
    if (!Files::ReadRegular(path, kMaxFileBytes, &text, &why)) {
      SetError(error, "cannot read the scene data: " + why);
      return std::nullopt;
    }
    // The path is named in every message: escaped, as it came from the command line.
    return ParseSceneData(text, EscapeBytes(path), error);
  } catch (const std::exception& e) {
    SetError(error, Quote(path) + ": cannot read the scene data: " + Quote(e.what()));
  } catch (...) {
    SetError(error, Quote(path) + ": cannot read the scene data");
  }
  return std::nullopt;
}

}  // namespace gelmo
