/*
 * Reports changes in the addresses by which the machine can be reached. Create subscribes a
 * netlink socket to link and address events, and NetlinkNotifier has Qt's event loop call Refresh
 * when it becomes readable. The messages only serve to wake it: Refresh lists the addresses anew
 * and calls back if the set differs.
 */
#include "platform/net/network_change_notifier.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

#include <QNetworkInterface>
#include <QSocketNotifier>
#include <set>

#include "platform/base/files.h"

namespace net {
namespace {

// The addresses through which something other than this machine may be reached.
std::set<QString> UsableAddresses() {
  std::set<QString> addresses;
  for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
    if (!(interface.flags() & QNetworkInterface::IsRunning)) continue;
    for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
      // isGlobal leaves out loopback and link-local addresses but accepts those of private
      // networks.
      if (entry.ip().isGlobal()) addresses.insert(entry.ip().toString());
    }
  }
  return addresses;
}

class NetlinkNotifier : public NetworkChangeNotifier {
 public:
  NetlinkNotifier(base::ScopedFd socket, std::function<void(Connectivity)> changed)
      : socket_(std::move(socket)), changed_(std::move(changed)) {
    QObject::connect(&readable_, &QSocketNotifier::activated, [this] { Refresh(); });
  }

 private:
  void Refresh() {
    // With no buffer, MSG_TRUNC discards a message yet returns its real length, so this runs until
    // the non-blocking socket is drained.
    while (recv(socket_.get(), nullptr, 0, MSG_TRUNC) > 0) {
    }
    std::set<QString> addresses = UsableAddresses();
    if (addresses == addresses_) return;
    addresses_ = std::move(addresses);
    // kOnline can follow kOnline, as when one network replaces another.
    changed_(addresses_.empty() ? Connectivity::kOffline : Connectivity::kOnline);
  }

  // Declared before readable_, which uses its descriptor and must be destroyed first.
  const base::ScopedFd socket_;
  const std::function<void(Connectivity)> changed_;
  QSocketNotifier readable_{socket_.get(), QSocketNotifier::Read};
  // Listed after Create has bound the socket, so a change in the meantime still wakes Refresh.
  std::set<QString> addresses_ = UsableAddresses();
};

}  // namespace

std::unique_ptr<NetworkChangeNotifier> NetworkChangeNotifier::Create(
    std::function<void(Connectivity)> changed) {
  base::ScopedFd route(socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE));
  const sockaddr_nl address{.nl_family = AF_NETLINK,
                            .nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR};
  if (!route || bind(route.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return nullptr;
  return std::make_unique<NetlinkNotifier>(std::move(route), std::move(changed));
}

}  // namespace net
