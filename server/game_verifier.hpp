// The Verifier built on the game's own replay code and scene data.
#pragma once

#include <memory>
#include <string>

#include "verifier.hpp"

namespace gelmo::board {

// dataDir: the game's data folder (empty: the one the build installs). Throws
// std::runtime_error when the scene data cannot be loaded.
std::unique_ptr<Verifier> MakeGameVerifier(const std::string& dataDir);

}  // namespace gelmo::board
