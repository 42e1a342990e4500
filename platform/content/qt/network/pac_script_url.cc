/*
 * Serves PAC scripts to the engine over a local socket that poses as an HTTP host. The first
 * PacScriptUrl starts the server and publishes its address, after which the replaced connect()
 * diverts IPv4 connections for kHost to it. Serve then looks up the requested path in g_services
 * and answers with the script of that ProxyService.
 */
#include "platform/content/qt/network/pac_script_url.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/un.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QUuid>
#include <atomic>
#include <map>

#include "platform/base/files.h"
#include "platform/base/logging.h"
#include "platform/net/proxy_service.h"

namespace {

// Null until the server listens.
std::atomic<const sockaddr_un*> g_server_address = nullptr;
// Holds the capacity until getsockname replaces it with the real length. An abstract name is
// compared over its whole given length, so connect() must pass exactly that.
socklen_t g_server_address_size = sizeof(sockaddr_un);

}  // namespace

// Stands in for the C library's, for the whole process.
extern "C" __attribute__((visibility("default"))) int connect(int fd, const sockaddr* address,
                                                              socklen_t size) {
  // RTLD_NEXT finds the definition that comes after this one, where a plain call would recurse.
  static auto* const real =
      reinterpret_cast<int (*)(int, const sockaddr*, socklen_t)>(dlsym(RTLD_NEXT, "connect"));
  const sockaddr_un* const server = g_server_address;
  const auto* const ipv4 = reinterpret_cast<const sockaddr_in*>(address);
  if (!server || size != sizeof *ipv4 || address->sa_family != AF_INET ||
      ipv4->sin_addr.s_addr != inet_addr(content::PacScriptUrl::kHost))
    return real(fd, address, size);

  const base::ScopedFd local(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (real(local.get(), reinterpret_cast<const sockaddr*>(server), g_server_address_size) != 0)
    return -1;
  // The caller keeps its descriptor number, which now refers to the local socket. The duplicate
  // stays open when `local` closes.
  return dup3(local.get(), fd, O_CLOEXEC) < 0 ? -1 : 0;
}

namespace content {
namespace {

// No connection to this proxy can succeed.
constexpr char kRefusingScript[] = "function FindProxyForURL() { return 'PROXY 0.0.0.0:0'; }";

std::map<std::string, net::ProxyService*> g_services;  // By path.

// Id128 gives 32 hex digits without braces or dashes, so the name needs no escaping in a URL.
std::string RandomName() { return QUuid::createUuid().toString(QUuid::Id128).toStdString(); }

void Respond(QLocalSocket& client, const std::optional<std::string>& script) {
  client.write(script ? "HTTP/1.0 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
                      : "HTTP/1.0 404 Not Found\r\n\r\n");
  client.write(QByteArray::fromStdString(script.value_or("")));
  // Without a Content-Length, the end of the connection marks the end of the body. Qt writes out
  // pending bytes before it closes.
  client.disconnectFromServer();
}

void Serve(QLocalSocket& client) {
  // A request may arrive in pieces. Peeking leaves them in the buffer, so a later readyRead sees
  // the head whole.
  if (!client.peek(client.bytesAvailable()).contains("\r\n\r\n")) return;
  // "GET /abc HTTP/1.1" yields "/abc", which matches the keys because path_ includes the slash. A
  // malformed line yields an empty path and so a 404.
  const auto found = g_services.find(client.readAll().split(' ').value(1).toStdString());
  if (found == g_services.end()) return Respond(client, std::nullopt);

  net::ProxyService& service = *found->second;
  service.GetPacScript([client = QPointer(&client), mandatory = service.config().pac_mandatory](
                           const std::optional<std::string>& script) {
    // The client may be gone by the time the script arrives, which the QPointer shows. A missing
    // script becomes a 404, or the refusing script if it is mandatory.
    if (client) Respond(*client, !script && mandatory ? kRefusingScript : script);
  });
}

void StartServer() {
  auto* const server = new QLocalServer(QCoreApplication::instance());
  QObject::connect(server, &QLocalServer::newConnection, [server] {
    while (QLocalSocket* const client = server->nextPendingConnection()) {
      QObject::connect(client, &QLocalSocket::readyRead, [client] { Serve(*client); });
      QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    }
  });

  // An abstract name leaves no file behind.
  const std::string name = "halvek-pac-" + RandomName();
  server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
  if (!server->listen(QString::fromStdString(name))) {
    LOG(ERROR) << "Could not serve PAC scripts: " << server->errorString().toStdString();
    // The address stays null, so connect() keeps passing calls through and the next PacScriptUrl
    // tries again.
    return;
  }
  static sockaddr_un address;
  getsockname(server->socketDescriptor(), reinterpret_cast<sockaddr*>(&address),
              &g_server_address_size);
  // Published last, since other threads may call connect() at any time and must find the address
  // and its size filled in.
  g_server_address = &address;
}

}  // namespace

PacScriptUrl::PacScriptUrl(net::ProxyService& service) : path_('/' + RandomName()) {
  if (!g_server_address) StartServer();
  g_services[path_] = &service;
}

PacScriptUrl::~PacScriptUrl() { g_services.erase(path_); }

}  // namespace content
