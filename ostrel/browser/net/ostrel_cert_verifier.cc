#include "ostrel/browser/net/ostrel_cert_verifier.h"

#include "platform/net/net_errors.h"

namespace ostrel {

void OstrelCertVerifier::SetVerifyProc(VerifyProc proc) {
  if (!proc) return SetProcedure(nullptr);
  SetProcedure([proc = std::move(proc)](const std::string& host,
                                        const net::X509Certificate& certificate,
                                        ResultCallback done) {
    proc(host, certificate, [done](bool accepted) { done(accepted ? net::OK : net::ERR_FAILED); });
  });
}

}  // namespace ostrel
