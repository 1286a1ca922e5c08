/*
 * Passes each slider change into speed and on to the "SPEED TEST" text, through a callback joined
 * at start.
 */
#include "menu/slidertest.hpp"

#include <charconv>
#include <cmath>

#include "platform/ui.hpp"
#include "platform/world.hpp"

namespace gelmo {

std::string SLIDERTEST::Decimal(float value) {
  if (!std::isfinite(value)) return "0";
  // -0 compares equal to 0, so this assignment drops the sign.
  if (value == 0) value = 0;  // no "-0"
  char buffer[32];
  // to_chars writes no terminator, so the string is built up to the end pointer it returns.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

void SLIDERTEST::OnStart() {
  if (auto* slider = Find<UiSlider>()) {
    slider->changeActions.push_back([self = Ref<SLIDERTEST>(this)](float) {
      if (SLIDERTEST* s = self.get()) s->OnChange();
    });
  }
}

void SLIDERTEST::OnChange() {
  auto* slider = Find<UiSlider>();
  if (!slider) return;
  speed = slider->value();
  if (SceneObject* o = World::Current().FindNamed("SPEED TEST"))
    if (auto* t = o->Find<UiText>()) t->SetText(Decimal(speed));
}

}  // namespace gelmo
