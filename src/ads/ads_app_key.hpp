// The advertising network's application key. It is a build setting (the CMake cache variable
// GELMO_AD_APP_KEY, checked at configure time to be 48 lowercase hexadecimal characters) and is
// handed to the network only: never logged, shown, traced or saved.
#pragma once

#include <string_view>

namespace gelmo {

std::string_view AdAppKey();

}  // namespace gelmo
