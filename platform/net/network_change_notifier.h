#pragma once

#include <functional>
#include <memory>

namespace net {

enum class Connectivity { kOffline, kOnline };

// Reports on the UI thread, for as long as it exists, each change to the machine's addresses.
class NetworkChangeNotifier {
 public:
  // Null when the system does not tell.
  static std::unique_ptr<NetworkChangeNotifier> Create(std::function<void(Connectivity)> changed);

  virtual ~NetworkChangeNotifier() = default;
};

}  // namespace net
