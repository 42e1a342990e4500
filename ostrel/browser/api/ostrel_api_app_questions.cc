#include "ostrel/browser/api/ostrel_api_app.h"
#include "ostrel/browser/login_handler.h"
#include "ostrel/common/vexbind_converters/answer_converter.h"
#include "ostrel/common/vexbind_converters/content_converter.h"
#include "ostrel/common/vexbind_converters/net_converter.h"
#include "ostrel/common/vexbind_converters/value_converter.h"
#include "platform/net/net_errors.h"

namespace vexbind {

template <>
struct Converter<content::CertificateRequestResult> {
  static std::optional<content::CertificateRequestResult> FromV8(v8::Isolate* isolate,
                                                                 v8::Local<v8::Value> value) {
    using enum content::CertificateRequestResult;
    const auto text = ConvertFromV8<std::string>(isolate, value);
    if (text == "continue") return kContinue;
    if (text == "cancel") return kCancel;
    if (text == "deny") return kDeny;
    return std::nullopt;
  }
};

}  // namespace vexbind

namespace ostrel::api {

void App::AllowCertificateError(content::WebContents* page, const content::CertificateError& error,
                                ErrorCallback done) {
  // The engine's exceptions last as long as the process, so none has ever expired.
  Emit("certificate-error", page, error.url, net::ErrorToString(error.net_error), error.certificate,
       net::ResourceTypeToString(error.resource_type), error.overridable, error.strict_enforcement,
       /*expired_previous_decision=*/false, Answer<content::CertificateRequestResult>(done));
}

void App::SelectClientCertificate(content::WebContents* page, const std::string& server,
                                  const std::vector<net::X509Certificate>& candidates,
                                  SelectionCallback done) {
  const Answer<const net::X509Certificate&> select(std::move(done));
  // A choice that cannot be read is no answer.
  const auto choose = [select](const vexbind::Dictionary& choice) {
    const std::string data = choice.Get<std::string>("data").value_or("");
    if (const auto certificate = net::X509Certificate::FirstOf(data)) select(*certificate);
  };
  const v8::HandleScope handles(isolate());
  const auto answer = vexbind::CreateFunction(isolate(), vexbind::ToNativeFunction(choose));
  if (!Emit("select-client-certificate", page, server, candidates, answer))
    select(candidates.front());
}

void App::OnLogin(const std::shared_ptr<LoginHandler>& handler,
                  const base::DictionaryValue& request_details) {
  using Text = std::optional<std::string>;
  const Answer<Text, Text> answer = [handler](Text username, Text password) {
    if (!username || !password) return handler->CancelAuth();
    handler->Login(*username, *password);
  };
  if (!Emit("login", handler->GetWebContents(), request_details, handler->auth_info(), answer))
    handler->CancelAuth();
}

}  // namespace ostrel::api
