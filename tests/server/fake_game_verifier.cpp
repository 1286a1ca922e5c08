// The stand-in verifier behind a gelmo-board built for the kill test.
#include "fake_verifier.hpp"
#include "game_verifier.hpp"

namespace gelmo::board {

std::unique_ptr<Verifier> MakeGameVerifier(const std::string&) {
  return std::make_unique<testing::FakeVerifier>();
}

}  // namespace gelmo::board
