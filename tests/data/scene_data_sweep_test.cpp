// Systematic edits of every value and key of the shipped scene data file: each must be checked,
// and the message must name its exact path on one line.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "data/scene_data.hpp"

namespace gelmo {
namespace {

using nlohmann::json;

const std::string kLabel = "scene_data.json";

json ShippedDocument() {
  std::ifstream in(std::string(GELMO_SOURCE_DIR) + "/assets/scene_data.json");
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

struct Place {
  json::json_pointer pointer;
  std::string path;  // as the loader writes it
};

// Every value of the document with its pointer and its loader path, parents before children.
void Walk(const json& value, const Place& here, std::vector<Place>* out) {
  // The root goes in first with an empty path. Below it the two notations part: the pointer
  // /enemies/0/box/size/0 is paired with the loader path enemies[0].box.size[0].
  out->push_back(here);
  if (value.is_object()) {
    for (const auto& item : value.items()) {
      Place child{here.pointer / item.key(), here.path.empty() ? item.key() : here.path + "." + item.key()};
      Walk(item.value(), child, out);
    }
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) {
      Walk(value[i], {here.pointer / i, here.path + "[" + std::to_string(i) + "]"}, out);
    }
  }
}

// An accepted document gives "loaded", which matches no expected message, so an edit that slips
// through fails the test.
std::string ErrorFor(const json& document) {
  std::string error;
  if (ParseSceneData(document.dump(), kLabel, &error)) return "loaded";
  return error;
}

class SceneDataSweep : public ::testing::Test {
 protected:
  void SetUp() override {
    _document = ShippedDocument();
    Walk(_document, {json::json_pointer(), ""}, &_places);
  }

  // Runs `edit` on a copy for every place `select` accepts and checks the message.
  void Sweep(const std::function<bool(const json&)>& select,
             const std::function<void(json&, const Place&)>& edit,
             const std::function<std::string(const Place&)>& expectedStart) {
    int checked = 0;
    for (const auto& place : _places) {
      // The selector sees the untouched document, so one edit cannot influence which places are
      // visited later.
      if (!select(_document[place.pointer])) continue;
      // A fresh copy for each place keeps exactly one fault in the document, so the path in the
      // message can only be that of the edit.
      json copy = _document;
      edit(copy, place);
      std::string error = ErrorFor(copy);
      std::string start = kLabel + ": " + expectedStart(place);
      // Only the beginning is compared, because what follows depends on the range or type of the
      // field.
      EXPECT_EQ(error.compare(0, start.size(), start), 0)
          << "expected to start with: " << start << "\n got: " << error;
      EXPECT_EQ(error.find('\n'), std::string::npos) << error;
      ++checked;
    }
    // Guards against a selector that matches nothing, which would otherwise pass without testing
    // anything.
    EXPECT_GT(checked, 0);
  }

  json _document;
  std::vector<Place> _places;
};

TEST_F(SceneDataSweep, EveryValueOfTheWrongTypeIsReportedAtItsPath) {
  Sweep([](const json& v) { return v.is_primitive(); },
        [](json& copy, const Place& place) {
          json& v = copy[place.pointer];
          // Strings become a number and everything else becomes a string, so the new value always
          // has another type than the old one.
          v = v.is_string() ? json(7) : json("wrong");
        },
        [](const Place& place) { return place.path + ": expected "; });
}

// Has its own loop instead of Sweep because an object needs one edit for each of its keys, not one
// edit in all.
TEST_F(SceneDataSweep, EveryMissingKeyIsReportedAtItsObject) {
  int checked = 0;
  for (const auto& place : _places) {
    const json& object = _document[place.pointer];
    if (!object.is_object()) continue;
    for (const auto& item : object.items()) {
      json copy = _document;
      copy[place.pointer].erase(item.key());
      // The root has an empty path, and the loader calls it "top level" in this message.
      std::string where = place.path.empty() ? "top level" : place.path;
      std::string start = kLabel + ": " + where + ": missing key \"" + item.key() + "\"";
      std::string error = ErrorFor(copy);
      EXPECT_EQ(error.compare(0, start.size(), start), 0)
          << "expected to start with: " << start << "\n got: " << error;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

TEST_F(SceneDataSweep, EveryObjectRejectsAnUnknownKey) {
  Sweep([](const json& v) { return v.is_object(); },
        [](json& copy, const Place& place) { copy[place.pointer]["zzUnknown"] = 1; },
        [](const Place& place) {
          // Unlike a missing key, an unknown key is reported at its own path, so at the root the
          // message starts with the bare key.
          return (place.path.empty() ? "" : place.path + ".") + "zzUnknown: unknown key";
        });
}

}  // namespace
}  // namespace gelmo
