// The process-wide access point. Until the app installs the store it opened (and after it
// uninstalls it), reads and writes go to one shared in-memory store, so code that runs
// without an app (tools, unit tests) still sees its own writes.
#include "platform/store.hpp"
#include "platform/store/memory_store.hpp"

namespace gelmo {
namespace {
IStore* g_installed = nullptr;

IStore& Fallback() {
  static MemoryStore store;
  return store;
}
}  // namespace

void Store::Install(IStore* store) {
  g_installed = store;
}

IStore& Store::Get() {
  return g_installed ? *g_installed : Fallback();
}

}  // namespace gelmo
