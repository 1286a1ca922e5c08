#include "menu/www_open.hpp"

#include "platform/log.hpp"
#include "platform/services.hpp"

namespace gelmo {

bool WWWOpen::IsWebAddress(std::string_view url) {
  auto rest = [&](std::string_view scheme) -> std::string_view {
    return url.substr(0, scheme.size()) == scheme ? url.substr(scheme.size()) : std::string_view{};
  };
  std::string_view host = rest("https://");
  if (host.empty()) host = rest("http://");
  if (host.empty() || host.front() == '/') return false;
  // Without the cast, bytes above 0x7f could be negative and count as control characters.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return true;
}

void WWWOpen::Open() {
  if (!IsWebAddress(url)) {
    Log::Line("menu: refused to open a link that is not an http or https address");
    return;
  }
  Device::OpenWebAddress(url);
}

}  // namespace gelmo
