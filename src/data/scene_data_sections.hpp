// The section readers of the scene data loader, split over two files: the run's world
// (scene_data.cpp) and the screens, menu and services (scene_data_screens.cpp).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "data/scene_data.hpp"
#include "data/scene_data_reader.hpp"

namespace gelmo::scene_data_detail {

BoxData ReadBox(const Node& node);
PanelAnimationData ReadPanelAnimation(const Node& node);

// A string that must be one of a fixed set of names.
template <class T>
T ReadChoice(const Node& node, std::initializer_list<std::pair<std::string_view, T>> choices) {
  std::string list;
  if (node.Value().is_string()) {
    const auto& s = node.Value().template get_ref<const std::string&>();
    for (const auto& [name, value] : choices) {
      if (s == name) return value;
    }
  }
  for (const auto& [name, value] : choices) list += (list.empty() ? "" : ", ") + Quote(name);
  node.Fail("expected one of " + list + ", got " + Describe(node.Value()));
}

// A string that must be one of `names`.
std::string ReadName(const Node& node, std::initializer_list<std::string_view> names);

void ReadArrows(const ObjectReader& root, ArrowData* out);
void ReadScore(const ObjectReader& root, ScoreData* out);
void ReadPause(const ObjectReader& root, PauseData* out);
void ReadMenu(const ObjectReader& root, MenuData* out);
void ReadTutorial(const ObjectReader& root, TutorialSectionData* out);
void ReadAudio(const ObjectReader& root, AudioData* out);
void ReadDeveloper(const ObjectReader& root, DeveloperData* out);
void ReadAds(const ObjectReader& root, AdsData* out);

}  // namespace gelmo::scene_data_detail
