#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

// A URL, parsed and canonicalised by the rules of the engine's pages.
class GURL {
 public:
  GURL() = default;
  explicit GURL(std::string_view text);

  // Makes `scheme` one with a host and a hierarchical path. Usable from any thread.
  static void AddStandardScheme(std::string scheme);

  bool is_valid() const { return valid_; }
  bool is_empty() const { return spec_.empty(); }
  // Empty for an invalid URL.
  const std::string& spec() const;
  const std::string& possibly_invalid_spec() const { return spec_; }

  // An absent component reads as empty; the has-methods tell the two apart.
  std::string scheme() const { return Text(scheme_); }
  std::string username() const { return Text(username_); }
  std::string password() const { return Text(password_); }
  std::string host() const { return Text(host_); }
  std::string port() const { return Text(port_); }
  std::string path() const { return Text(path_); }
  std::string query() const { return Text(query_); }
  std::string ref() const { return Text(ref_); }

  bool has_scheme() const { return scheme_.has_value(); }
  bool has_username() const { return username_.has_value(); }
  bool has_password() const { return password_.has_value(); }
  bool has_host() const { return host_ && host_->size > 0; }
  bool has_port() const { return port_.has_value(); }
  bool has_path() const { return path_.has_value(); }
  bool has_query() const { return query_.has_value(); }
  bool has_ref() const { return ref_.has_value(); }

  bool IsStandard() const;
  bool SchemeIs(std::string_view lower_case_scheme) const;
  bool SchemeIsHTTPOrHTTPS() const { return SchemeIs("http") || SchemeIs("https"); }
  bool SchemeIsWSOrWSS() const { return SchemeIs("ws") || SchemeIs("wss"); }
  bool SchemeIsFile() const { return SchemeIs("file"); }
  bool SchemeIsFileSystem() const { return SchemeIs("filesystem"); }
  bool SchemeIsBlob() const { return SchemeIs("blob"); }
  bool SchemeIsSuborigin() const { return SchemeIs("http-so") || SchemeIs("https-so"); }
  bool SchemeIsCryptographic() const;
  bool SchemeIsValidForReferrer() const;

  bool HostIsIPAddress() const;
  // Whether the host is `domain` or lies below it.
  bool DomainIs(std::string_view domain) const;
  std::string HostNoBrackets() const;
  // -1 when there is none.
  int IntPort() const;
  int EffectiveIntPort() const;
  std::string GetContent() const;
  std::string ExtractFileName() const;
  std::string PathForRequest() const;

  GURL Resolve(std::string_view relative) const;
  GURL GetWithEmptyPath() const;
  GURL GetWithoutRef() const;
  GURL GetOrigin() const;
  GURL GetAsReferrer() const;
  // What a "filesystem:" URL wraps; empty for any other.
  GURL inner_url() const;

  bool operator==(const GURL& other) const { return spec_ == other.spec_; }
  auto operator<=>(const GURL& other) const { return spec_ <=> other.spec_; }

 private:
  class Parser;

  struct Range {
    size_t begin;
    size_t size;
  };
  using Component = std::optional<Range>;

  std::string Text(const Component& component) const;

  std::string spec_;
  bool valid_ = false;
  Component scheme_, username_, password_, host_, port_, path_, query_, ref_;
};
