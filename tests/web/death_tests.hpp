// Put in front of every test file of the web build. GoogleTest runs a death test's statement in
// a child process, which a wasm program under Node cannot start, so GoogleTest built with
// emscripten has no EXPECT_DEATH: there each such check is reported as unsupported and its
// statement is not run, as EXPECT_DEATH_IF_SUPPORTED does.
#pragma once

#include <gtest/gtest.h>

#if !GTEST_HAS_DEATH_TEST && !defined(EXPECT_DEATH)
#define EXPECT_DEATH(statement, pattern) EXPECT_DEATH_IF_SUPPORTED(statement, pattern)
#endif
