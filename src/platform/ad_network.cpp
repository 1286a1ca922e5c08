#include "platform/ad_network.hpp"

#include <atomic>

namespace gelmo {
namespace {

class NoAdNetwork : public IAdNetwork {
 public:
  void Initialise(std::string_view, int) override {}
  void Show(int) override {}
  void Hide(int) override {}
  bool IsLoaded(int) const override { return false; }
  void SetRewardedVideoListener(IRewardedVideoListener*) override {}
};

std::atomic<IAdNetwork*> g_installed{nullptr};
// Registration happens on the main thread only. No lock is held while the network is called:
// it may wait there for an event under way, and that event may itself register a listener.
std::atomic<IRewardedVideoListener*> g_registered{nullptr};

}  // namespace

void AdNetwork::Install(IAdNetwork* network) {
  g_installed = network;
  g_registered = nullptr;
}

IAdNetwork& AdNetwork::Get() {
  static NoAdNetwork none;
  IAdNetwork* n = g_installed.load();
  return n ? *n : none;
}

IAdNetwork* AdNetwork::Installed() {
  return g_installed.load();
}

void AdNetwork::SetRewardedVideoListener(IRewardedVideoListener* listener) {
  g_registered = listener;
  Get().SetRewardedVideoListener(listener);
}

void AdNetwork::Forget(IRewardedVideoListener* listener) {
  if (!listener || g_registered.load() != listener) return;
  g_registered = nullptr;
  Get().SetRewardedVideoListener(nullptr);
}

}  // namespace gelmo
