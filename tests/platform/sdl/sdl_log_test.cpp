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

// Puts a recording function in place of SDL's log output, logs two lines while a front end is open
// and one after it has closed, and expects to have heard just the first two. Capture is given no
// user data, so it records into globals.
std::vector<std::string> g_heard;
std::vector<SDL_LogPriority> g_priorities;
void Capture(void*, int, SDL_LogPriority priority, const char* message) {
  g_heard.emplace_back(message);
  g_priorities.push_back(priority);
}

TEST(SdlLog, TheLogGoesThroughSdlWhileTheFrontEndIsOpen) {
  SDL_LogOutputFunction before = nullptr;
  void* beforeData = nullptr;
  SDL_LogGetOutputFunction(&before, &beforeData);
  SDL_LogSetOutputFunction(&Capture, nullptr);
  Log::SetEcho(true);
  Log::SetVerbose(true);
  g_heard.clear();
  g_priorities.clear();
  {
    SdlFrontEnd frontEnd;
    SdlFrontEndConfig config;
    config.offscreen = true;
    config.sound = false;
    std::string error;
    ASSERT_TRUE(frontEnd.Open(config, &error)) << error;
    Log::Line("test: through SDL");
    // Logged by the same call as the line above, so the warning priority must come from its text.
    Log::Line("test: cannot open the thing");
  }
  Log::SetVerbose(false);
  Log::SetEcho(false);
  // Capture is still installed here, so a line still going to SDL would make three.
  Log::Line("test: not echoed");
  SDL_LogSetOutputFunction(before, beforeData);
  ASSERT_EQ(g_heard.size(), 2u);
  EXPECT_EQ(g_heard[0], "test: through SDL");
  EXPECT_EQ(g_priorities[0], SDL_LOG_PRIORITY_INFO);
  EXPECT_EQ(g_priorities[1], SDL_LOG_PRIORITY_WARN) << "a failure is a warning";
}

}  // namespace
}  // namespace gelmo
