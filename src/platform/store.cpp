/*
 * One global pointer, not owned here, backs every static Store call, so Install must precede the
 * first Get.
 */
#include "platform/store.hpp"

#include "platform/assert.hpp"

namespace gelmo {
namespace {
IStore* g_store = nullptr;
}

void Store::Install(IStore* store) { g_store = store; }

IStore& Store::Get() {
  GELMO_ASSERT(g_store, "no store installed (the app installs the one it opened)");
  return *g_store;
}

}  // namespace gelmo
