// With the SDL front end open, the game's log goes through SDL_Log (Android's log on a phone);
// once it closes, plain stderr again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.hpp"
#include "platform/sdl/sdl_front_end.hpp"

namespace gelmo {
namespace {

std::vector<std::string> g_heard;
void Capture(void*, int, SDL_LogPriority, const char* message) {
  g_heard.emplace_back(message);
}

TEST(SdlLog, TheLogGoesThroughSdlWhileTheFrontEndIsOpen) {
  SDL_LogOutputFunction before = nullptr;
  void* beforeData = nullptr;
  SDL_LogGetOutputFunction(&before, &beforeData);
  SDL_LogSetOutputFunction(&Capture, nullptr);
  Log::SetEcho(true);
  g_heard.clear();
  {
    SdlFrontEnd frontEnd;
    SdlFrontEndConfig config;
    config.offscreen = true;
    config.sound = false;
    std::string error;
    ASSERT_TRUE(frontEnd.Open(config, &error)) << error;
    Log::Line("test: through SDL");
  }
  Log::SetEcho(false);
  Log::Line("test: not echoed");
  SDL_LogSetOutputFunction(before, beforeData);
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard[0], "test: through SDL");
}

}  // namespace
}  // namespace gelmo
