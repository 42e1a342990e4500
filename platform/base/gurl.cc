#include "platform/base/gurl.h"

#include "platform/base/gurl_parser.h"
#include "platform/base/strings.h"
#include "platform/base/url_host.h"

GURL::GURL(std::string_view text) : GURL(Parser::Parse(text)) {}

const std::string& GURL::spec() const {
  static const std::string kEmpty;
  return valid_ ? spec_ : kEmpty;
}

bool GURL::IsStandard() const { return Parser::IsStandardScheme(scheme()); }

bool GURL::SchemeIs(std::string_view lower_case_scheme) const {
  return scheme() == lower_case_scheme;
}

bool GURL::SchemeIsCryptographic() const {
  return SchemeIs("https") || SchemeIs("wss") || SchemeIs("https-so");
}

bool GURL::SchemeIsValidForReferrer() const {
  return valid_ && (SchemeIsHTTPOrHTTPS() || SchemeIsSuborigin());
}

bool GURL::HostIsIPAddress() const { return valid_ && base::IsIPAddressHost(host()); }

bool GURL::DomainIs(std::string_view domain) const {
  if (SchemeIsFileSystem()) return inner_url().DomainIs(domain);
  if (!valid_ || domain.empty()) return false;
  std::string name = host();
  if (name.ends_with('.') && !domain.ends_with('.')) name.pop_back();
  if (!name.ends_with(base::ToLowerAscii(domain))) return false;
  const size_t start = name.size() - domain.size();
  return start == 0 || domain.starts_with('.') || name[start - 1] == '.';
}

std::string GURL::HostNoBrackets() const {
  const std::string name = host();
  return name.starts_with('[') && name.ends_with(']') ? name.substr(1, name.size() - 2) : name;
}

int GURL::IntPort() const {
  const auto number = base::ParseInteger<uint16_t>(port());
  return number ? *number : -1;
}

int GURL::EffectiveIntPort() const {
  return has_port() ? IntPort() : Parser::DefaultPort(scheme());
}

std::string GURL::GetContent() const { return valid_ ? spec_.substr(scheme_->size + 1) : ""; }

std::string GURL::ExtractFileName() const {
  const std::string whole = path();
  const std::string name = whole.substr(whole.rfind('/') + 1);
  return name.substr(0, name.find(';'));
}

std::string GURL::PathForRequest() const { return has_query() ? path() + '?' + query() : path(); }

GURL GURL::Resolve(std::string_view relative) const { return Parser::Resolve(*this, relative); }

GURL GURL::GetWithEmptyPath() const {
  if (!valid_ || !IsStandard()) return {};
  return GURL(spec_.substr(0, path_->begin) + '/');
}

GURL GURL::GetWithoutRef() const {
  GURL url = *this;
  if (ref_) url.spec_.resize(ref_->begin - 1);
  url.ref_.reset();
  return url;
}

GURL GURL::GetOrigin() const {
  if (!valid_ || !IsStandard()) return {};
  if (SchemeIsFileSystem()) return inner_url().GetOrigin();
  return GURL(scheme() + "://" + host() + (has_port() ? ':' + port() : "") + '/');
}

GURL GURL::GetAsReferrer() const {
  if (!SchemeIsValidForReferrer()) return {};
  return GURL(GetOrigin().spec_ + PathForRequest().substr(1));
}

GURL GURL::inner_url() const {
  if (!valid_ || !SchemeIsFileSystem()) return {};
  const size_t begin = scheme_->size + 1;
  return GURL(spec_.substr(begin, path_->begin - begin));
}

std::string GURL::Text(const Component& component) const {
  return component ? spec_.substr(component->begin, component->size) : "";
}
