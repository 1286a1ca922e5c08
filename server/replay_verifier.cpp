#include "game_verifier.hpp"

#include <stdexcept>

namespace gelmo::board {

std::unique_ptr<Verifier> MakeGameVerifier(const std::string&) {
  throw std::runtime_error("this build has no replay verifier");
}

}  // namespace gelmo::board
