// Programmer errors stop here with a message; runtime failures are logged instead.
#pragma once

#include <cstdio>
#include <cstdlib>

// The condition is evaluated once and in every build, since nothing here depends on NDEBUG. The
// do/while wrapper makes the macro a single statement, so it fits an unbraced if/else. The message
// must be a C string.
#define GELMO_ASSERT(cond, msg)                                                                  \
  do {                                                                                           \
    if (!(cond)) {                                                                               \
      std::fprintf(stderr, "%s:%d: assertion failed: %s: %s\n", __FILE__, __LINE__, #cond, msg); \
      std::abort();                                                                              \
    }                                                                                            \
  } while (0)
