// The shipped scene data file, and the one-line messages for broken variants of it.
#include "data/scene_data.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace gelmo {
namespace {

using nlohmann::json;

// This path is what gets opened, whereas kLabel is only the name that ParseSceneData puts in front
// of its messages.
const std::string kShippedPath = std::string(GELMO_SOURCE_DIR) + "/assets/scene_data.json";
// The expected messages below start with this text, so they stay the same wherever the source tree
// lies. ParseSceneData receives the document as text and opens nothing under this name.
const std::string kLabel = "assets/scene_data.json";

// The document is read on the first call and kept in a function-local static, so later calls
// return the same object. It is const and shared between tests; a test that edits it must take a
// copy first.
const json& ShippedDocument() {
  static const json document = [] {
    // If the file cannot be opened, nothing is streamed into text and json::parse throws on the
    // empty string. The calling test then fails with a parse exception instead of working on an
    // empty document.
    std::ifstream in(kShippedPath);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
  }();
  return document;
}

// The error for a document, or "loaded" when it was accepted.
std::string ErrorForText(std::string_view text) {
  // An accepted document yields the word "loaded", which matches none of the expected messages. A
  // broken variant that slips through therefore fails the comparison and says so in the output.
  std::string error;
  auto data = ParseSceneData(text, kLabel, &error);
  if (data) return "loaded";
  return error;
}

// The document goes through text again, so an edited copy meets the same parser as a file would.
// The json type sorts object keys and holds one value per key, which means that duplicate keys and
// syntax errors cannot be produced this way; those cases use ErrorForText with raw text.
std::string ErrorFor(const json& document) {
  return ErrorForText(document.dump(2));
}

// Passing the error text to the assertion makes a bad edit of the shipped file show the loader's
// own message, with the path of the offending value.
TEST(SceneDataShippedFile, LoadsWithoutError) {
  std::string error;
  auto data = LoadSceneData(kShippedPath, &error);
  ASSERT_TRUE(data.has_value()) << error;
  EXPECT_EQ(data->enemies.size(), kEnemyTemplateCount);
  // Addresses are compared, not contents: the loaded template must point at the very entry BossOf
  // returns, so an equal copy would fail here.
  EXPECT_EQ(data->enemies[size_t(BossOf(BossId::Owl).enemyType)].boss, &BossOf(BossId::Owl));
  // Index 12 is the last of the 13 infos, so a list that is shifted or cut short shows up here.
  // The two spaces after "Sushi" belong to the expected text.
  EXPECT_EQ(data->menu.infos[12], "Sushi  (for defeat pigeon)");
}

// Slot -> enemy type per setting, as the spawner uses them.
// clang-format off
constexpr int kSlotTypes[3][kSpawnSlotCount] = {
    {0, 1, 2, 3, 4, 5},      // default
    {0, 8, 11, 3, 4, 5},     // autumn
    {0, 9, 12, 16, 14, 15},  // city
};
// clang-format on

TEST(SceneDataShippedFile, EachSlotSpawnsTheSameKindInEverySettingWithTheRightVariantNames) {
  // A null error pointer is allowed when the caller does not want the message.
  auto data = LoadSceneData(kShippedPath, nullptr);
  ASSERT_TRUE(data.has_value());
  for (std::size_t slot = 0; slot < kSpawnSlotCount; ++slot) {
    // The default setting is the reference for the other two. For slot 1, for example, types 1, 8
    // and 9 must all carry the same component; setting 0 is compared with itself and passes
    // trivially.
    const auto& base = data->enemies[kSlotTypes[0][slot]];
    for (int setting = 0; setting < 3; ++setting) {
      const auto& t = data->enemies[kSlotTypes[setting][slot]];
      // The spawner picks a slot first and the setting then decides the type, so a different
      // component here would change what that slot's chance and delay apply to.
      EXPECT_EQ(t.component, base.component) << "slot " << slot << " setting " << setting << " " << t.name;
      // Moving spikes call like pigeons only in the city, and sine projectiles flap like
      // pigeons only there: both are told apart by name.
      bool city = setting == 2;
      // Comparing the two truth values checks both directions: a city spike without "City" in its
      // name fails, and so does a default or autumn spike that has it.
      if (t.component == EnemyComponent::SpikeMoving) {
        EXPECT_EQ(t.name.find("City") != std::string::npos, city) << t.name;
      }
      // The same two-way check, with "Pigeon" as the word that marks the city variant.
      if (t.component == EnemyComponent::BulletSin) {
        EXPECT_EQ(t.name.find("Pigeon") != std::string::npos, city) << t.name;
      }
    }
  }
}

// Compares two times for each spike: how long a jump keeps the gelmo out of the spike's column,
// and how long the spike needs to pass the gelmo's height. With sample values of 1.2 for the clear
// x, 8 for the speed and 0.9 for the summed heights, the jump gives 2 * (1.2 - 0.2) / 8 = 0.25 s
// and the passing takes 0.9 / 5 = 0.18 s. That passes, as 0.25 is more than 0.18 + 0.05.
TEST(SceneDataShippedFile, AWellTimedJumpClearsEverySpike) {
  auto data = LoadSceneData(kShippedPath, nullptr);
  ASSERT_TRUE(data.has_value());
  const PlayerData& p = data->player;
  // A scale may be negative, since a sign mirrors the sprite, so the size is taken from its
  // absolute value. Without it a mirrored gelmo would get a negative width and the spikes would
  // look easier to clear than they are.
  float gelmoHalfWidth = p.box.size.x * std::abs(p.scale.x) / 2;
  float gelmoHeight = p.box.size.y * std::abs(p.scale.y);
  for (const auto& t : data->enemies) {
    if (t.component != EnemyComponent::Spike) continue;
    // A jump goes in to x = 0.2 and back at _speed; the camera, and so the gelmo, rises 5 units
    // per second of the same game time while the spike stands still.
    float spikeInnerEdge = t.offsetX - t.box.size.x * t.scale.x / 2;
    // While the gelmo's centre is below this x, its outer side does not reach the spike's inner
    // edge and the two cannot touch at any height.
    float clearOfSpikeBelowX = spikeInnerEdge - gelmoHalfWidth;
    // The distance between the clear x and the turning point at 0.2 is covered twice, once on the
    // way in and once on the way back. If the clear x were below 0.2 the result would be negative
    // and the expectation below would fail, as it should for a spike that reaches too far in.
    float secondsClear = 2 * (clearOfSpikeBelowX - 0.2f) / p.speed;
    // Contact is possible from the moment the gelmo's top meets the spike's bottom until its
    // bottom leaves the spike's top, so both heights add up.
    float secondsToPass = (t.box.size.y * t.scale.y + gelmoHeight) / 5.0f;
    // The extra 0.05 s is slack for the player's timing; a spike that could be cleared only by a
    // perfect press fails.
    EXPECT_GT(secondsClear, secondsToPass + 0.05f) << t.name;
  }
}

// Each path here is something a plain open and read would handle badly: a FIFO without a writer
// blocks, /dev/zero never reaches an end, and a huge file would fill memory. A loader that lost
// its checks would hang or run out of memory here rather than fail neatly.
TEST(SceneDataLoad, OnlyARegularFileOfBoundedSizeIsReadAndAnythingElseGivesOneLine) {
  const std::string base = std::string(GELMO_BINARY_DIR) + "/scene_data_load_test";
  // Leftovers of an aborted run must go first, because mkfifo fails when the name already exists.
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  const std::string fifo = base + "/fifo.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // The temporary stream closes the file at the end of its statement, so the file exists and is
  // flushed before it is resized.
  const std::string huge = base + "/huge.json";
  { std::ofstream(huge) << " "; }
  // The size is 4 GiB, 1024 times the limit of 4194304 bytes. It is also exactly 2 to the power
  // 32, so a size cut to 32 bits would read as 0 and pass the limit. The cast matters because
  // shifting the plain int 4 by 30 would overflow.
  std::filesystem::resize_file(huge, std::uintmax_t{4} << 30);  // sparse: nothing is on disk
  struct Case {
    std::string path;
    const char* says;
  };
  for (const Case& c :
       {Case{base + "/missing.json", "No such file"}, Case{base, "got a directory"}, Case{fifo, "got a FIFO"},
        Case{"/dev/zero", "got a device"}, Case{huge, "at most 4194304 bytes"}}) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_FALSE(LoadSceneData(c.path, &error).has_value());
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // test; the path must be quoted in full right after the fixed words.
    EXPECT_EQ(error.rfind("cannot read the scene data: \"" + c.path + "\"", 0), 0u) << error;
    // Only the part that tells the cases apart is looked for, which leaves the wording around it
    // free to change.
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
  // The failure path must also cope with a caller that passes no error string.
  EXPECT_FALSE(LoadSceneData(base + "/missing.json", nullptr).has_value());
  // An assertion that ends the test early skips this; the removal at the top then clears the
  // directory on the next run.
  std::filesystem::remove_all(base);
}

// Holds raw text because these documents are malformed or repeat a key, which an edited json value
// cannot express. The expected text includes the label, unlike that of EditCase.
struct SnippetCase {
  const char* name;
  std::string text;
  std::string expected;
};

// Lines and columns count from 1 and point at the character the parser stopped on. In the double
// comma case the third line has four spaces, the 14 characters of the quoted key, a colon, a space
// and the 1 at column 21, so the first comma is at 22 and the unexpected one at 23. Duplicate keys
// are reported by path instead, since the text around them is valid JSON.
TEST(SceneDataParse, MalformedOrOddDocumentsGiveOneLineWithTheirPlace) {
  std::string shipped = ShippedDocument().dump(2);
  // The dump ends with the brace itself and no newline, so exactly one character has to go.
  std::string truncated = shipped.substr(0, shipped.size() - 1);  // drop the final brace
  std::size_t lines = 1 + std::count(truncated.begin(), truncated.end(), '\n');
  // clang-format off
  const SnippetCase cases[] = {
      {"empty", "",
       kLabel +
           ": line 1, column 1: malformed JSON: syntax error while parsing value - unexpected end of input; "
           "expected '[', '{', or a literal"},
      {"double comma", "{\n  \"camera\": {\n    \"_shakeAmount\": 1,,\n",
       kLabel +
           ": line 3, column 23: malformed JSON: syntax error while parsing object key - unexpected ','; "
           "expected string literal"},
      {"truncated", truncated,
       kLabel + ": line " + std::to_string(lines) +
           ", column 1: malformed JSON: syntax error while parsing object - "
           "unexpected end of input; expected '}'"},
      {"top level array", "[]", kLabel + ": top level: expected an object, got an empty array"},
      {"duplicate key", "{\"camera\": {\"_shakeAmount\": 1, \"_shakeAmount\": 2}}",
       kLabel + ": camera: duplicate key \"_shakeAmount\""},
      {"duplicate key in an array entry", "{\"enemies\": [{}, {\"name\": 1, \"name\": 2}]}",
       kLabel + ": enemies[1]: duplicate key \"name\""},
      {"control character", "{\"camera\": \"\x01\"}",
       kLabel +
           ": line 1, column 13: malformed JSON: syntax error while parsing value - invalid string: control "
           "character U+0001 (SOH) must be escaped to \\u0001; last read: '\"<U+0001>'"},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(ErrorForText(c.text), c.expected) << c.name;
}

// The 200000 nested arrays are well-formed JSON in a place where a number belongs, so the
// complaint must come from the type check and not from the syntax. Code that recursed once per
// level, while reading, describing or freeing the value, would need 200000 stack frames.
TEST(SceneDataParse, DeeplyNestedGarbageIsRejectedWithoutCrashing) {
  std::string text = ShippedDocument().dump(2);
  std::string value = "\"_shakeAmount\": 0.7";
  std::size_t at = text.find(value);
  // The search depends on the shipped amount being written as 0.7. If that value is retuned, the
  // test stops here instead of passing an unchanged text on.
  ASSERT_NE(at, std::string::npos);
  // The outermost array holds only the next one, which is why the message speaks of 1 entry: it
  // describes one level and does not repeat the content.
  text.replace(at, value.size(), "\"_shakeAmount\": " + std::string(200000, '[') + std::string(200000, ']'));
  EXPECT_EQ(ErrorForText(text),
            kLabel + ": camera._shakeAmount: expected a number in [0, 10], got an array of 1 entry");
}

// One edit of the shipped document and the message it must give.
struct EditCase {
  // A JSON pointer: "/enemies/0/box/size/0" goes through object keys and array indices alike, and
  // the last part may name a key that does not exist yet.
  const char* pointer;
  json value;  // null: erase the value at pointer
  // The message without the label, which the loop adds.
  std::string expected;
};

// Each case changes a single value, so numbers in a message that are not in the edit come from the
// shipped file. Setting _isRight to true, for example, is reported against the shipped start x of
// -2.06, and moving the end zone to 60 blames zone 5, which still stands at 64. With the clear
// area's offset at -4, the top edge at -3 follows from a half height of 1. Retuning such shipped
// values means updating these messages.
TEST(SceneDataParse, EachBrokenValueGivesOneLineNamingItsPathAndWhatWasExpected) {
  // At 100 bytes it is over the limit of 64; the message gives the length in place of the text.
  const std::string tooLong(100, 'x');
  // clang-format off
  const EditCase cases[] = {
      // Types and ranges.
      {"/spawner/_objectsChances/3", "high",
       "spawner._objectsChances[3]: expected a number in [0, 1], got \"high\""},
      {"/spawner/_objectsChances/0", 1.5, "spawner._objectsChances[0]: expected a number in [0, 1], got 1.5"},
      {"/spawner/_objectsDelays/2", 2.5,
       "spawner._objectsDelays[2]: expected an integer in [0, 600], got 2.5"},
      {"/spawner/_objectsDelays/1", -1, "spawner._objectsDelays[1]: expected an integer in [0, 600], got -1"},
      {"/player/_isRight", "no", "player._isRight: expected true or false, got \"no\""},
      {"/camera", json::array({1, 2}), "camera: expected an object, got an array of 2 entries"},
      {"/camera/startPosition", json::array({0, 5}),
       "camera.startPosition: expected an array of 3 numbers in [-1000, 1000], got an array of 2 entries"},
      {"/camera/_decreaseFactor", 0, "camera._decreaseFactor: expected a number in [0.01, 100], got 0"},
      {"/enemies/0/box/size/0", 0, "enemies[0].box.size[0]: expected a number in [0.01, 100], got 0"},
      {"/enemies/1/_offsetY", 3, "enemies[1]._offsetY: expected a number in [5, 20], got 3"},
      {"/enemies/1/_offsetX", -2.2, "enemies[1]._offsetX: expected a number in [0, 2.5], got -2.2"},
      {"/player/scale/0", 0, "player.scale[0]: expected a scale of at least 0.01 either way, got 0"},
      {"/walls/segmentHeight", 20, "walls.segmentHeight: expected a number in [30.72, 100], got 20"},
      {"/audio/effectsPlayer", 0, "audio.effectsPlayer: expected an integer in [1, 32], got 0"},
      {"/audio/musicPlayer/clip", "jazz",
       "audio.musicPlayer.clip: expected one of \"mainMenuTheme\", \"gameLoop\", \"bossFight\", got "
       "\"jazz\""},
      {"/menu/_mode", 2, "menu._mode: expected an integer in [0, 1], got 2"},
      {"/menu/prices/5", -1, "menu.prices[5]: expected an integer in [0, 1000000000], got -1"},
      {"/menu/extraPrice", -1000, "menu.extraPrice: expected an integer in [0, 1000000000], got -1000"},
      {"/menu/infos/3", "", "menu.infos[3]: expected a non-empty string, got \"\""},
      {"/menu/infos", json(), "menu: missing key \"infos\""},
      {"/menu/x2Price", json(), "menu: missing key \"x2Price\""},
      {"/menu/layoutPositionX", 0, "menu.layoutPositionX: expected a number in [-725, -245], got 0"},
      {"/score/HPs", 0, "score.HPs: expected an integer in [1, 16], got 0"},
      {"/developer/speed", 3, "developer.speed: expected a number in [0.5, 2], got 3"},
      {"/developer/sliderRange", json::array({2, 1}),
       "developer.sliderRange[1]: expected a maximum above the minimum 2, got 1"},
      {"/ads/offers/2/indexSkin", 13, "ads.offers[2].indexSkin: expected an integer in [0, 12], got 13"},
      {"/enemies/1/tag", tooLong, "enemies[1].tag: expected a string of at most 64 bytes, got one of 100"},
      {"/enemies/1/name", json(), "enemies[1]: missing key \"name\""},
      // Array lengths.
      {"/spawner/_objectsDelays/5", json(),
       "spawner._objectsDelays: expected an array of 6 entries, got 5 entries"},
      {"/enemies/16", json(), "enemies: expected an array of 17 entries, got 16 entries"},
      {"/menu/infos/12", json(), "menu.infos: expected an array of 13 entries, got 12 entries"},
      // Keys.
      {"/player/_speed", json(), "player: missing key \"_speed\""},
      {"/ads", json(), "top level: missing key \"ads\""},
      {"/player/_sped", 8,
       "player._sped: unknown key; expected one of _speed, startPosition, scale, _isRight, _isUp, _offsetY, "
       "box, popup"},
      {"/player/bad\nkey", 1,
       "player[\"bad\\nkey\"]: unknown key; expected one of _speed, startPosition, scale, _isRight, _isUp, "
       "_offsetY, "
       "box, popup"},
      {"/extras", json::object(),
       "extras: unknown key; expected one of camera, player, spawner, enemies, walls, layers, owl, squirrel, "
       "pigeon, "
       "arrows, score, pause, menu, tutorial, audio, developer, ads"},
      {"/enemies/4/BulletTemplate", json(),
       "enemies[4]: missing key \"BulletTemplate\" (a BulletSplit spawns both copies)"},
      {"/enemies/3/BulletTemplate", json::object(),
       "enemies[3].BulletTemplate: unknown key; only a BulletSplit has the copies it splits into"},
      // Rules the game's code relies on.
      {"/player/_isRight", true,
       "player.startPosition[0]: expected a positive x for a gelmo with _isRight true, got -2.06"},
      {"/enemies/7/name", "BossBird",
       "enemies[7].name: expected a name containing \"Owl\" (the boss is told apart by it), got "
       "\"BossBird\""},
      {"/enemies/10/name", "BossPigeonOwl",
       "enemies[10].name: expected a name without \"Owl\" (it would pass for the Owl boss), got "
       "\"BossPigeonOwl\""},
      {"/enemies/13/component", "BossOwl",
       "enemies[13].component: expected \"BossSquirrel\" (enemy type 13 is created as that boss), got "
       "\"BossOwl\""},
      {"/enemies/13/tag", "Enemy",
       "enemies[13].tag: expected \"Boss\" (bosses are found by that tag), got \"Enemy\""},
      {"/enemies/2/component", "BossOwl",
       "enemies[2].component: expected a hazard or the power-up (only enemy types 7, 10 and 13 are bosses), "
       "got "
       "\"BossOwl\""},
      {"/enemies/3/tag", "Boss",
       "enemies[3].tag: expected \"Enemy\" (the clean-up area removes only objects with that tag), got "
       "\"Boss\""},
      {"/enemies/4/BulletTemplateAngle/tag", "Shard",
       "enemies[4].BulletTemplateAngle.tag: expected \"Enemy\" (the clean-up area removes only objects with "
       "that "
       "tag), got \"Shard\""},
      {"/owl/isDefence", true,
       "owl.isDefence: expected false (a boss that starts in defence can never be beaten), got true"},
      {"/walls/_leftWalls/1", "WallAutumnL",
       "walls._leftWalls[1]: expected a name containing \"Left\" (only left walls lay the next pair), got "
       "\"WallAutumnL\""},
      {"/walls/_rightWalls/0", "WallRightLeftover",
       "walls._rightWalls[0]: expected a name without \"Left\" (it would lay a second pair), got "
       "\"WallRightLeftover\""},
      {"/walls/placedSlots", json::array({-3}),
       "walls.placedSlots: expected wall pairs covering the camera's first view (heights 0 to 10), got a gap "
       "at 0"},
      {"/camera/clearArea/offset/1", -4,
       "camera.clearArea.offset[1]: expected the area's top edge (offset y + half its height) at or below "
       "-5, the "
       "bottom of the view, so hazards are removed only once they have passed; got a top edge at -3"},
      {"/tutorial/tutorialSteps/5/isAwaitShot", false,
       "tutorial.tutorialSteps[5].isAwaitShot: expected true (the boss step ends only with a shot, which "
       "also "
       "completes the boss tutorial), got false"},
      {"/tutorial/tutorialSteps/3/isTapToContinue", false,
       "tutorial.tutorialSteps[3]: expected a way out of the step (an awaited move or shot, isTapToContinue, "
       "or a "
       "timeoutSecond of at least 1); without one it freezes the game for good"},
      {"/tutorial/zones/0/indexStep", 8, "tutorial.zones[0].indexStep: expected an integer in [0, 7], got 8"},
      {"/tutorial/zones/6/isTutorialEnd", false,
       "tutorial.zones: expected exactly one zone with isTutorialEnd true, got 0"},
      {"/tutorial/zones/6/position/1", 60,
       "tutorial.zones[5].position[1]: expected a height below the end zone's 60 (a step shown after the end "
       "can "
       "never be resolved), got 64"},
      {"/tutorial/zones/1/position/1", 15,
       "tutorial.zones[1].position[1]: expected at least 5 units (one second of rise) above the zone at 12, "
       "so the "
       "move a step waited for has ended before the next step freezes the game; got 15"},
      {"/developer/url", "file:///etc/passwd",
       "developer.url: expected an http:// or https:// address without spaces, got \"file:///etc/passwd\""},
      {"/developer/url", "https://example.com/a b",
       "developer.url: expected an http:// or https:// address without spaces, got \"https://example.com/a "
       "b\""},
      {"/ads/offers/0/scene", "menu",
       "ads.offers[0].scene: expected \"run\" for a coins or continue offer (it acts on the run's player), "
       "got "
       "\"menu\""},
  };
  // clang-format on
  for (const auto& c : cases) {
    // A fresh copy for each case keeps the edits from piling up, so a message can be put down to
    // one change.
    json document = ShippedDocument();
    json::json_pointer pointer(c.pointer);
    if (c.value.is_null()) {
      // For a top-level key such as "/ads" the parent pointer is empty and refers to the whole
      // document.
      json& parent = document[pointer.parent_pointer()];
      if (parent.is_array()) {
        // Erasing by key throws on an array, so the last part of the pointer is turned into an
        // index. The entries behind it move down, which leaves the array one shorter: 5 delays in
        // place of 6.
        parent.erase(static_cast<std::size_t>(std::stoul(pointer.back())));
      } else {
        // Erasing a key that is not there does nothing and raises no error; a mistyped pointer
        // then shows up as "loaded" in the comparison below.
        parent.erase(pointer.back());
      }
    } else {
      // Assigning through a pointer creates the last key when it is missing. The unknown-key
      // cases, such as "/player/_sped" and "/extras", rely on that.
      document[pointer] = c.value;
    }
    EXPECT_EQ(ErrorFor(document), kLabel + ": " + c.expected) << c.pointer;
  }
}

TEST(SceneDataParse, LongValuesAreShortenedInMessages) {
  json document = ShippedDocument();
  document["enemies"][1]["component"] = std::string(100, 'x');
  std::string error = ErrorFor(document);
  // The opening quote before the 48 letters and the dots after them pin the cut exactly: 47 or 49
  // letters would not match. The rest of the message is left unchecked.
  EXPECT_NE(error.find("got \"" + std::string(48, 'x') + "...\""), std::string::npos) << error;
}

// Values must reach the fields they are named after; a swap of two similar fields (x and y,
// left and right, show and hide) would load without complaint.
struct FieldCase {
  // The path in the document need not mirror the struct: "/pigeon/leftBox/size/1" ends up in
  // leftHand.box and "/squirrel/_hp" in boss.hp, so read spells out the expected place.
  const char* pointer;
  json value;
  // Returning double lets integer and floating-point fields share one signature.
  std::function<double(const SceneData&)> read;
};

// A new case needs a value that its look-alike field does not hold in the shipped file, or a swap
// of the two would go unnoticed. It must also be within the accepted range, since a rejected
// document ends the whole test.
TEST(SceneDataParse, ValuesLandInTheFieldsNamedAfterThem) {
  // clang-format off
  const FieldCase cases[] = {
      {"/enemies/5/_offsetX", 0.25, [](const SceneData& d) { return d.enemies[5].offsetX; }},
      {"/enemies/5/_offsetY", 9.5, [](const SceneData& d) { return d.enemies[5].offsetY; }},
      {"/enemies/5/_speed", 2.5, [](const SceneData& d) { return d.enemies[5].speed; }},
      {"/enemies/4/BulletTemplateAngle/_speed", 7,
       [](const SceneData& d) { return d.enemies[4].bulletTemplateAngle->speed; }},
      {"/enemies/4/BulletTemplate/_speed", 4,
       [](const SceneData& d) { return d.enemies[4].bulletTemplate->speed; }},
      {"/enemies/3/box/offset/1", 0.3, [](const SceneData& d) { return d.enemies[3].box.offset.y; }},
      {"/spawner/_objectsChances/4", 0.5, [](const SceneData& d) { return d.spawner.objectsChances[4]; }},
      {"/spawner/_objectsDelays/4", 9, [](const SceneData& d) { return d.spawner.objectsDelays[4]; }},
      {"/pigeon/rightHand/position/0", 1.5,
       [](const SceneData& d) { return d.pigeon.rightHand.position.x; }},
      {"/pigeon/leftBox/size/1", 0.6, [](const SceneData& d) { return d.pigeon.leftHand.box.size.y; }},
      {"/arrows/rightDownArrow/1", -600, [](const SceneData& d) { return d.arrows.rightDownArrow.y; }},
      {"/layers/secondLayer/position/2", 19,
       [](const SceneData& d) { return d.layers.secondLayer.position.z; }},
      {"/player/popup/hideSeconds", 0.5, [](const SceneData& d) { return d.player.popup.hideSeconds; }},
      {"/pause/showSeconds", 0.4, [](const SceneData& d) { return d.pause.panel.showSeconds; }},
      {"/menu/prices/9", 4000, [](const SceneData& d) { return d.menu.prices[9]; }},
      {"/menu/x2Price", 1500, [](const SceneData& d) { return d.menu.x2Price; }},
      {"/squirrel/_hp", 9, [](const SceneData& d) { return d.squirrel.boss.hp; }},
      {"/tutorial/tutorialSteps/6/timeoutSecond", 4,
       [](const SceneData& d) { return d.tutorial.tutorialSteps[6].timeoutSecond; }},
      {"/tutorial/zones/2/indexStep", 4, [](const SceneData& d) { return d.tutorial.zones[2].indexStep; }},
  };
  // clang-format on
  for (const auto& c : cases) {
    json document = ShippedDocument();
    document[json::json_pointer(c.pointer)] = c.value;
    std::string error;
    auto data = ParseSceneData(document.dump(), kLabel, &error);
    // This has to be an assertion, because the optional is dereferenced next.
    ASSERT_TRUE(data.has_value()) << c.pointer << ": " << error;
    // Both sides are narrowed to float, so a value like 0.3, which has no exact binary form,
    // compares equal whatever precision the field has. Integers such as the price 4000 are small
    // enough to survive the conversion unchanged.
    EXPECT_FLOAT_EQ(static_cast<float>(c.read(*data)), c.value.get<float>()) << c.pointer;
  }
}

}  // namespace
}  // namespace gelmo

namespace gelmo {
namespace {

// A clip list longer than the clips the sound has used to load and then stop the game at an
// assertion when the list was filled; the bound is the sound's own count.
TEST(SceneDataParse, AClipListCanAskForAtMostTheClipsTheSoundHas) {
  // The bounds are the sounds' own constants, so the test follows when a clip is added or removed.
  const std::pair<const char*, int> lists[] = {{"birdVoices", kBirdVoiceClips},
                                               {"gelmoLanding", kGelmoLandingClips},
                                               {"squirrelLanding", kSquirrelLandingClips}};
  for (const auto& [key, clips] : lists) {
    SCOPED_TRACE(key);
    // Tries the empty list, the largest accepted count and the first one past it; an off-by-one in
    // the bound fails on one of the last two.
    for (int count : {0, clips, clips + 1}) {
      json document = ShippedDocument();
      document["audio"][key] = count;
      std::string error;
      auto data = ParseSceneData(document.dump(), kLabel, &error);
      // Acceptance must agree with the bound in both directions, so refusing a permitted count is
      // as much a failure as loading one too many.
      EXPECT_EQ(data.has_value(), count <= clips) << count << ": " << error;
      if (!data) {
        // A refusal for some other reason would also leave data empty, so the message has to name
        // the edited key.
        EXPECT_NE(error.find(std::string("audio.") + key), std::string::npos) << error;
      }
    }
  }
}

}  // namespace
}  // namespace gelmo
