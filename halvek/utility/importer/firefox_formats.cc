#include "halvek/utility/importer/firefox_formats.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "platform/base/strings.h"
#include "platform/base/values.h"

namespace halvek {
namespace {

// Between 1601-01-01 and 1970-01-01, as the password stores count.
constexpr int64_t kEpochDeltaMicroseconds = 11644473600000000;

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNamePart(char c) { return IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c)); }

void AppendUtf8(uint32_t code_point, std::string& out) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xc0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3f));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xe0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code_point & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code_point & 0x3f));
  }
}

// The tokens of a prefs file: names, strings in either quote, numbers and single characters,
// between white space and comments of three kinds ("#", "//" and "/* */").
class PrefsLexer {
 public:
  enum class Kind { kEnd, kName, kString, kNumber, kCharacter, kBadString };
  struct Token {
    Kind kind = Kind::kEnd;
    std::string text;

    bool Is(char c) const { return kind == Kind::kCharacter && text.size() == 1 && text[0] == c; }
  };

  explicit PrefsLexer(std::string_view text) : text_(text) {}

  const Token& Peek() {
    if (!peeked_) peeked_ = Read();
    return *peeked_;
  }
  Token Take() {
    Token token = Peek();
    peeked_.reset();
    return token;
  }

 private:
  bool AtEnd() const { return position_ >= text_.size(); }
  char At(size_t offset = 0) const {
    return position_ + offset < text_.size() ? text_[position_ + offset] : '\0';
  }

  void SkipSpaceAndComments() {
    while (!AtEnd()) {
      const char c = At();
      if (std::isspace(static_cast<unsigned char>(c))) {
        ++position_;
      } else if (c == '#' || (c == '/' && At(1) == '/')) {
        const size_t end = text_.find('\n', position_);
        position_ = end == std::string_view::npos ? text_.size() : end + 1;
      } else if (c == '/' && At(1) == '*') {
        const size_t end = text_.find("*/", position_ + 2);
        position_ = end == std::string_view::npos ? text_.size() : end + 2;
      } else {
        return;
      }
    }
  }

  std::optional<uint32_t> ReadHex(size_t digits) {
    if (text_.size() - position_ < digits) return std::nullopt;
    const auto value = base::ParseInteger<uint32_t>(text_.substr(position_, digits), 16);
    if (!value || !std::all_of(text_.begin() + position_, text_.begin() + position_ + digits,
                               [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
      return std::nullopt;
    position_ += digits;
    return value;
  }

  // An escape after its backslash; false for one that Firefox refuses. Reads as much as it knows.
  bool ReadEscape(std::string& out) {
    const char c = At();
    ++position_;
    switch (c) {
      case '"':
      case '\'':
      case '\\':
        out += c;
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 'x': {
        const std::optional<uint32_t> value = ReadHex(2);
        if (!value || *value == 0) return false;
        AppendUtf8(*value, out);
        return true;
      }
      case 'u': {
        std::optional<uint32_t> value = ReadHex(4);
        if (!value || *value == 0 || (*value >= 0xdc00 && *value < 0xe000)) return false;
        if (*value >= 0xd800 && *value < 0xdc00) {
          if (At() != '\\' || At(1) != 'u') return false;
          position_ += 2;
          const std::optional<uint32_t> low = ReadHex(4);
          if (!low || *low < 0xdc00 || *low >= 0xe000) return false;
          value = 0x10000 + ((*value - 0xd800) << 10) + (*low - 0xdc00);
        }
        AppendUtf8(*value, out);
        return true;
      }
      default:
        return false;
    }
  }

  // A string after its opening quote, up to the closing one. A string that a bad escape spoils
  // is still read to its end, so that what follows it lexes as it should.
  Token ReadString(char quote) {
    Token token{.kind = Kind::kString};
    while (!AtEnd()) {
      const char c = At();
      ++position_;
      if (c == quote) return token;
      if (c == '\\') {
        if (AtEnd()) break;
        if (!ReadEscape(token.text)) token.kind = Kind::kBadString;
      } else {
        token.text += c;
      }
    }
    return {.kind = Kind::kEnd};
  }

  Token Read() {
    SkipSpaceAndComments();
    if (AtEnd()) return {};
    const size_t start = position_;
    const char c = At();
    if (c == '"' || c == '\'') {
      ++position_;
      return ReadString(c);
    }
    if (IsNameStart(c)) {
      while (IsNamePart(At())) ++position_;
      return {.kind = Kind::kName, .text = std::string(text_.substr(start, position_ - start))};
    }
    const bool signed_number =
        (c == '-' || c == '+') && std::isdigit(static_cast<unsigned char>(At(1)));
    if (signed_number || std::isdigit(static_cast<unsigned char>(c))) {
      ++position_;
      while (std::isdigit(static_cast<unsigned char>(At()))) ++position_;
      return {.kind = Kind::kNumber, .text = std::string(text_.substr(start, position_ - start))};
    }
    ++position_;
    return {.kind = Kind::kCharacter, .text = std::string(1, c)};
  }

  std::string_view text_;
  size_t position_ = 0;
  std::optional<Token> peeked_;
};

struct PrefEntry {
  std::string name;
  // Nothing for a number or a truth value.
  std::optional<std::string> text;
};

// `pref`, `user_pref` or `sticky_pref`, then ("name", value[, attribute...]);
std::optional<PrefEntry> ReadEntry(PrefsLexer& lexer) {
  using Kind = PrefsLexer::Kind;
  const auto take = [&](char c) {
    if (!lexer.Peek().Is(c)) return false;
    lexer.Take();
    return true;
  };
  const PrefsLexer::Token& keyword = lexer.Peek();
  if (keyword.kind != Kind::kName ||
      (keyword.text != "user_pref" && keyword.text != "pref" && keyword.text != "sticky_pref"))
    return std::nullopt;
  lexer.Take();
  if (!take('(') || lexer.Peek().kind != Kind::kString) return std::nullopt;
  PrefEntry entry{.name = lexer.Take().text};
  if (!take(',')) return std::nullopt;
  const PrefsLexer::Token& value = lexer.Peek();
  if (value.kind == Kind::kString) {
    entry.text = value.text;
  } else if (value.kind != Kind::kNumber &&
             !(value.kind == Kind::kName && (value.text == "true" || value.text == "false"))) {
    return std::nullopt;
  }
  lexer.Take();
  while (take(',')) {
    if (lexer.Peek().kind != Kind::kName) return std::nullopt;
    lexer.Take();
  }
  if (!take(')') || !take(';')) return std::nullopt;
  return entry;
}

std::optional<std::string> OpenText(const std::string& text, FirefoxLogin::Sealing sealing,
                                    const FirefoxUnsealer& unseal) {
  std::optional<std::string> bytes = base::Base64Decode(text);
  if (bytes && sealing == FirefoxLogin::Sealing::kKeyDatabase) bytes = unseal(*bytes);
  if (!bytes || !base::IsValidUtf8(*bytes)) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<std::string> FindFirefoxStringPref(std::string_view prefs, std::string_view name) {
  PrefsLexer lexer(prefs);
  std::optional<std::string> found;
  while (lexer.Peek().kind != PrefsLexer::Kind::kEnd) {
    if (std::optional<PrefEntry> entry = ReadEntry(lexer)) {
      if (entry->name == name) found = std::move(entry->text);
      continue;
    }
    // Past the entry that does not parse, as far as its end.
    while (lexer.Peek().kind != PrefsLexer::Kind::kEnd && !lexer.Take().Is(';')) {
    }
  }
  return found;
}

std::optional<std::vector<FirefoxLogin>> ParseFirefoxLogins(std::string_view json) {
  const std::optional<base::Value> root = base::ParseJson(json);
  if (!root) return std::nullopt;
  const base::Value& entries = base::At(*root, "logins");
  if (!entries.is_array()) return std::nullopt;
  std::vector<FirefoxLogin> logins;
  for (const base::Value& entry : entries) {
    const auto text = [&](std::string_view key) {
      return base::Find<std::string>(entry, key).value_or("");
    };
    FirefoxLogin login{.hostname = text("hostname"),
                       .http_realm = text("httpRealm"),
                       .form_action = text("formSubmitURL"),
                       .username_field = text("usernameField"),
                       .password_field = text("passwordField"),
                       .username = text("encryptedUsername"),
                       .password = text("encryptedPassword"),
                       .time_created = base::Find<int64_t>(entry, "timeCreated").value_or(0),
                       .times_used = std::max(0, base::Find<int>(entry, "timesUsed").value_or(0))};
    const int sealing = base::Find<int>(entry, "encType").value_or(1);
    if (sealing != 0 && sealing != 1) continue;
    login.sealing = static_cast<FirefoxLogin::Sealing>(sealing);
    if (login.hostname.empty() || login.password.empty() ||
        !base::Find<std::string>(entry, "encryptedUsername"))
      continue;
    logins.push_back(std::move(login));
  }
  return logins;
}

std::optional<PasswordForm> ToPasswordForm(const FirefoxLogin& login,
                                           const FirefoxUnsealer& unseal) {
  const bool http_authentication = !login.http_realm.empty();
  const GURL url(http_authentication && login.hostname.find("://") == std::string::npos
                     ? "http://" + login.hostname
                     : login.hostname);
  if (!url.SchemeIsHTTPOrHTTPS() && !url.SchemeIs("ftp")) return std::nullopt;
  const std::string origin = SignonRealmOf(url);
  if (origin.empty()) return std::nullopt;
  std::optional<std::string> username = OpenText(login.username, login.sealing, unseal);
  std::optional<std::string> password = OpenText(login.password, login.sealing, unseal);
  if (!username || !password || password->empty()) return std::nullopt;

  PasswordForm form;
  form.scheme = http_authentication ? PasswordForm::Scheme::kBasic : PasswordForm::Scheme::kHtml;
  form.signon_realm = origin + login.http_realm;
  form.origin = GURL(origin);
  if (const GURL action(login.form_action); action.is_valid()) form.action = action;
  form.username_element = login.username_field;
  form.username_value = std::move(*username);
  form.password_element = login.password_field;
  form.password_value = std::move(*password);
  constexpr int64_t kLatest =
      (std::numeric_limits<int64_t>::max() - kEpochDeltaMicroseconds) / 1000;
  if (login.time_created > 0)
    form.date_created = std::min(login.time_created, kLatest) * 1000 + kEpochDeltaMicroseconds;
  form.times_used = login.times_used;
  return form;
}

}  // namespace halvek
