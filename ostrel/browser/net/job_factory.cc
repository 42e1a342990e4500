#include "ostrel/browser/net/job_factory.h"

#include "ostrel/browser/net/asar_protocol_handler.h"
#include "ostrel/browser/net/http_protocol_handler.h"
#include "platform/net/data_protocol_handler.h"

namespace ostrel {

std::unique_ptr<net::URLRequestJobFactory> CreateJobFactory() {
  auto factory = std::make_unique<net::URLRequestJobFactory>();
  factory->SetProtocolHandler("data", std::make_unique<net::DataProtocolHandler>());
  factory->SetProtocolHandler("file", std::make_unique<AsarProtocolHandler>());
  for (const char* scheme : {"http", "https", "ws", "wss"})
    factory->SetProtocolHandler(scheme, std::make_unique<HttpProtocolHandler>());
  return factory;
}

}  // namespace ostrel
