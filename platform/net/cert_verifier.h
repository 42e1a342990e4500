#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/gurl.h"
#include "platform/base/lifetime.h"
#include "platform/net/request_info.h"
#include "platform/net/server_certificate.h"

namespace net {

class URLRequestContext;

// Lets a procedure decide about the server certificates of one context, in place of the engine.
//
// The engine asks only about certificates that it does not trust. So requests to a server are held
// while a handshake of our own gets its certificate and the procedure decides. An acceptance stands
// for a minute, much as a connection would.
class CertVerifier {
 public:
  using ResultCallback = std::function<void(int result)>;
  // Puts a certificate that the engine had refused to whoever decides without a procedure.
  using Appeal = std::function<void(const RequestInfo&, ResultCallback)>;

  explicit CertVerifier(URLRequestContext& context);
  CertVerifier(const CertVerifier&) = delete;
  virtual ~CertVerifier();

  bool has_procedure() const { return procedure_ != nullptr; }

  // What the procedure last accepted from the server of `url`, if anything.
  const X509Certificate* GetAccepted(const GURL& url) const;

  // Has the procedure decide about a certificate that the engine refuses. The engine never forgets
  // an exception; so once the procedure is gone, the host's requests wait for `appeal`.
  void Overrule(const GURL& url, const X509Certificate& certificate, Appeal appeal,
                ResultCallback done);

 protected:
  using Procedure =
      std::function<void(const std::string& host, const X509Certificate&, ResultCallback)>;

  // Null goes back to the usual verification. What is being decided goes on with the old one.
  void SetProcedure(Procedure procedure);

 private:
  struct Acceptance {
    X509Certificate certificate;
    std::chrono::steady_clock::time_point expiry;
  };
  struct Waiter {
    RequestInfo request;
    ResultCallback done;
  };
  // The requests to one server that wait for the same handshake.
  struct Inquiry {
    std::vector<Waiter> waiters;
    std::shared_ptr<void> handshake;
  };

  void UpdateGate();
  void Hold(const RequestInfo& request, ResultCallback done);
  void OnHandshakeDone(const std::string& server, const ServerCertificate& outcome);
  void Verify(const GURL& url, const X509Certificate& certificate, ResultCallback done);

  URLRequestContext& context_;
  Procedure procedure_;
  // By server.
  std::map<std::string, Acceptance> accepted_;
  std::map<std::string, Inquiry> inquiries_;
  // By host, as the engine keeps its exceptions.
  std::map<std::string, Appeal> appeals_;
  base::Lifetime procedure_lifetime_;
  base::Lifetime lifetime_;
};

}  // namespace net
