/*
 * Turns the build's macro into a string view; compilation stops here without it.
 */
#include "ads/ads_app_key.hpp"

#ifndef GELMO_AD_APP_KEY
#error "GELMO_AD_APP_KEY is set by the build (CMakeLists.txt)"
#endif

namespace gelmo {

std::string_view AdAppKey() {
  return GELMO_AD_APP_KEY;
}

}  // namespace gelmo
