// Developer control: opens a web address in the device's handler for web addresses. Only
// plain http and https addresses are handed on; anything else is refused with a log line.
#pragma once

#include <string>
#include <string_view>

#include "platform/object.hpp"

namespace gelmo {

class WWWOpen : public Component {
 public:
  GELMO_COMPONENT(WWWOpen)
  std::string url;

  void Open();
  static bool IsWebAddress(std::string_view url);
};

}  // namespace gelmo
