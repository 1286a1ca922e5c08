// A headless app with one registered scene whose contents each test builds itself.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app.hpp"
#include "platform/headless/headless.hpp"
#include "platform/log.hpp"
#include "platform/time.hpp"

namespace gelmo::testing {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    app = std::make_unique<App>(platform.services());
    Scenes::Register(0, [this] {
      if (build0) build0();
    });
    Scenes::Register(1, [this] {
      if (build1) build1();
    });
    app->LoadNow(0);
  }
  void TearDown() override { app.reset(); }
  void Frames(int n, double dt = 1.0 / 60.0) { RunFrames(*app, n, dt); }

  HeadlessPlatform platform;
  std::unique_ptr<App> app;
  std::function<void()> build0, build1;
};

// Records hook calls into a shared log.
struct Journal {
  std::vector<std::string> lines;
  void Add(std::string s) { lines.push_back(std::move(s)); }
  bool Has(const std::string& s) const {
    for (auto& l : lines)
      if (l == s) return true;
    return false;
  }
};

}  // namespace gelmo::testing
