#include "halvek/common/gurl_wrapper.h"

namespace halvek {

vexbind::Handle<GURLWrapper> GURLWrapper::Create(v8::Isolate* isolate, GURL url) {
  return Init(isolate, std::make_unique<GURLWrapper>(std::move(url)));
}

template <auto kMethod, typename... Parameters>
v8::Local<v8::Value> GURLWrapper::Ask(Parameters... arguments) const {
  auto answer = (url_.*kMethod)(arguments...);
  if constexpr (std::is_same_v<decltype(answer), GURL>)
    return Create(isolate(), std::move(answer)).ToV8();
  else
    return vexbind::ConvertToV8(isolate(), answer);
}

void GURLWrapper::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("isValid", &GURLWrapper::Ask<&GURL::is_valid>)
      .SetMethod("isEmpty", &GURLWrapper::Ask<&GURL::is_empty>)
      .SetMethod("spec", &GURLWrapper::Ask<&GURL::spec>)
      .SetMethod("possiblyInvalidSpec", &GURLWrapper::Ask<&GURL::possibly_invalid_spec>)
      .SetMethod("resolve", &GURLWrapper::Ask<&GURL::Resolve, std::string>)
      .SetMethod("getWithEmptyPath", &GURLWrapper::Ask<&GURL::GetWithEmptyPath>)
      .SetMethod("getOrigin", &GURLWrapper::Ask<&GURL::GetOrigin>)
      .SetMethod("getAsReferrer", &GURLWrapper::Ask<&GURL::GetAsReferrer>)
      .SetMethod("isStandard", &GURLWrapper::Ask<&GURL::IsStandard>)
      .SetMethod("schemeIsHTTPOrHTTPS", &GURLWrapper::Ask<&GURL::SchemeIsHTTPOrHTTPS>)
      .SetMethod("schemeIsValidForReferrer", &GURLWrapper::Ask<&GURL::SchemeIsValidForReferrer>)
      .SetMethod("schemeIsWSOrWSS", &GURLWrapper::Ask<&GURL::SchemeIsWSOrWSS>)
      .SetMethod("schemeIsFile", &GURLWrapper::Ask<&GURL::SchemeIsFile>)
      .SetMethod("schemeIsFileSystem", &GURLWrapper::Ask<&GURL::SchemeIsFileSystem>)
      .SetMethod("schemeIsCryptographic", &GURLWrapper::Ask<&GURL::SchemeIsCryptographic>)
      .SetMethod("schemeIsBlob", &GURLWrapper::Ask<&GURL::SchemeIsBlob>)
      .SetMethod("schemeIsSuborigin", &GURLWrapper::Ask<&GURL::SchemeIsSuborigin>)
      .SetMethod("getContent", &GURLWrapper::Ask<&GURL::GetContent>)
      .SetMethod("hostIsIPAddress", &GURLWrapper::Ask<&GURL::HostIsIPAddress>)
      .SetMethod("scheme", &GURLWrapper::Ask<&GURL::scheme>)
      .SetMethod("hasScheme", &GURLWrapper::Ask<&GURL::has_scheme>)
      .SetMethod("username", &GURLWrapper::Ask<&GURL::username>)
      .SetMethod("hasUsername", &GURLWrapper::Ask<&GURL::has_username>)
      .SetMethod("password", &GURLWrapper::Ask<&GURL::password>)
      .SetMethod("hasPassword", &GURLWrapper::Ask<&GURL::has_password>)
      .SetMethod("host", &GURLWrapper::Ask<&GURL::host>)
      .SetMethod("hasHost", &GURLWrapper::Ask<&GURL::has_host>)
      .SetMethod("port", &GURLWrapper::Ask<&GURL::port>)
      .SetMethod("hasPort", &GURLWrapper::Ask<&GURL::has_port>)
      .SetMethod("path", &GURLWrapper::Ask<&GURL::path>)
      .SetMethod("hasPath", &GURLWrapper::Ask<&GURL::has_path>)
      .SetMethod("query", &GURLWrapper::Ask<&GURL::query>)
      .SetMethod("hasQuery", &GURLWrapper::Ask<&GURL::has_query>)
      .SetMethod("ref", &GURLWrapper::Ask<&GURL::ref>)
      .SetMethod("hasRef", &GURLWrapper::Ask<&GURL::has_ref>)
      .SetMethod("effectiveIntPort", &GURLWrapper::Ask<&GURL::EffectiveIntPort>)
      .SetMethod("intPort", &GURLWrapper::Ask<&GURL::IntPort>)
      .SetMethod("extractFileName", &GURLWrapper::Ask<&GURL::ExtractFileName>)
      .SetMethod("pathForRequest", &GURLWrapper::Ask<&GURL::PathForRequest>)
      .SetMethod("hostNoBrackets", &GURLWrapper::Ask<&GURL::HostNoBrackets>)
      .SetMethod("domainIs", &GURLWrapper::Ask<&GURL::DomainIs, std::string>)
      .SetMethod("innerUrl", &GURLWrapper::Ask<&GURL::inner_url>);
}

}  // namespace halvek
