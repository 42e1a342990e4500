#include "halvek/utility/importer/bookmark_html_reader.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <span>

#include "platform/base/url_util.h"

namespace halvek {
namespace {

constexpr std::string_view kDoctype = "<!DOCTYPE NETSCAPE-Bookmark-file-1>";
constexpr size_t kMaxDepth = 100;
constexpr size_t kMaxEntries = 1'000'000;
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(text[i]) != Lower(prefix[i])) return false;
  }
  return true;
}

void AppendUtf8(uint32_t code, std::string& out) {
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The few entities that exports use, and numeric ones.
std::string DecodeEntities(std::string_view text) {
  static constexpr std::pair<std::string_view, char> kNamed[] = {{"&amp;", '&'},  {"&lt;", '<'},
                                                                 {"&gt;", '>'},   {"&quot;", '"'},
                                                                 {"&#39;", '\''}, {"&apos;", '\''}};
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '&') {
      out += text[i++];
      continue;
    }
    bool matched = false;
    for (const auto& [name, c] : kNamed) {
      if (text.substr(i).starts_with(name)) {
        out += c;
        i += name.size();
        matched = true;
        break;
      }
    }
    if (matched) continue;
    const size_t end = text.find(';', i);
    if (text.substr(i).starts_with("&#") && end != std::string_view::npos && end - i <= 10) {
      const bool hex = i + 2 < end && Lower(text[i + 2]) == 'x';
      const char* first = text.data() + i + (hex ? 3 : 2);
      uint32_t code = 0;
      const auto [last, error] = std::from_chars(first, text.data() + end, code, hex ? 16 : 10);
      if (error == std::errc() && last == text.data() + end) {
        AppendUtf8(code, out);
        i = end + 1;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

// The value of an attribute of a start tag such as `A HREF="…" ADD_DATE="…"`.
std::optional<std::string> Attribute(std::string_view tag, std::string_view name) {
  for (size_t at = 0; at < tag.size();) {
    const size_t found = [&] {
      for (size_t i = at; i + name.size() < tag.size(); ++i) {
        if ((i == 0 || tag[i - 1] == ' ' || tag[i - 1] == '\t' || tag[i - 1] == '\n') &&
            StartsWithIgnoringCase(tag.substr(i), name) && tag[i + name.size()] == '=')
          return i;
      }
      return std::string_view::npos;
    }();
    if (found == std::string_view::npos) return std::nullopt;
    size_t start = found + name.size() + 1;
    if (start < tag.size() && (tag[start] == '"' || tag[start] == '\'')) {
      const size_t end = tag.find(tag[start], start + 1);
      if (end == std::string_view::npos) return std::nullopt;
      return DecodeEntities(tag.substr(start + 1, end - start - 1));
    }
    const size_t end = std::min(tag.find_first_of(" \t\n", start), tag.size());
    return DecodeEntities(tag.substr(start, end - start));
  }
  return std::nullopt;
}

int64_t ParseSeconds(const std::optional<std::string>& text) {
  int64_t seconds = 0;
  if (!text) return 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), seconds);
  return error == std::errc() && end == text->data() + text->size() && seconds > 0 ? seconds : 0;
}

// Text up to the closing tag, without tags inside.
std::string TextUntil(std::string_view html, size_t& at, std::string_view closing) {
  std::string text;
  while (at < html.size()) {
    if (html[at] == '<') {
      if (StartsWithIgnoringCase(html.substr(at), closing)) {
        at += closing.size();
        break;
      }
      const size_t end = html.find('>', at);
      at = end == std::string_view::npos ? html.size() : end + 1;
      continue;
    }
    text += html[at++];
  }
  return DecodeEntities(text);
}

struct Folder {
  std::string name;
  bool is_toolbar = false;
};

}  // namespace

std::optional<std::vector<ImportedBookmark>> ParseBookmarksHtml(
    std::string_view html, std::vector<ImportedFavicon>* favicons) {
  // By the picture, or by the icon's URL.
  std::map<std::string, ImportedFavicon> icons;
  const auto add_icon = [&](std::string_view tag, const GURL& page) {
    if (!favicons || icons.size() >= kMaxEntries) return;
    if (const auto data = Attribute(tag, "ICON"); data && data->starts_with("data:")) {
      const std::optional<base::DataURL> picture = base::ParseDataURL(GURL(*data));
      if (picture && picture->data.starts_with(kPngSignature)) {
        ImportedFavicon& icon = icons["picture " + picture->data];
        icon.png_data = picture->data;
        icon.urls.insert(page);
        return;
      }
    }
    const GURL url(Attribute(tag, "ICON_URI").value_or(""));
    if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS()) return;
    ImportedFavicon& icon = icons["url " + url.spec()];
    icon.favicon_url = url;
    icon.urls.insert(page);
  };

  if (html.starts_with("\xEF\xBB\xBF")) html.remove_prefix(3);
  while (!html.empty() && (html.front() == ' ' || html.front() == '\n' || html.front() == '\r'))
    html.remove_prefix(1);
  if (!StartsWithIgnoringCase(html, kDoctype)) return std::nullopt;

  std::vector<ImportedBookmark> entries;
  std::vector<Folder> folders;    // Those whose <DL> is open.
  std::optional<Folder> pending;  // A heading whose <DL> has not come yet.
  size_t skipped_depth = 0;       // Lists below the deepest that counts.
  const auto path_and_toolbar = [&] {
    std::pair<std::vector<std::string>, bool> result{{}, false};
    // The outermost list is the file's own.
    for (const Folder& folder : std::span(folders).subspan(std::min<size_t>(1, folders.size()))) {
      if (folder.is_toolbar) {
        result = {{}, true};
        continue;
      }
      result.first.push_back(folder.name);
    }
    return result;
  };

  for (size_t at = html.find('<', kDoctype.size());
       at != std::string_view::npos && at < html.size(); at = html.find('<', at)) {
    const size_t end = html.find('>', at);
    if (end == std::string_view::npos) break;
    const std::string_view tag = html.substr(at + 1, end - at - 1);
    at = end + 1;
    if (StartsWithIgnoringCase(tag, "DL")) {
      if (folders.size() >= kMaxDepth || skipped_depth) {
        ++skipped_depth;
      } else {
        folders.push_back(pending.value_or(Folder()));
      }
      pending.reset();
    } else if (StartsWithIgnoringCase(tag, "/DL")) {
      if (skipped_depth)
        --skipped_depth;
      else if (!folders.empty())
        folders.pop_back();
    } else if (skipped_depth || entries.size() >= kMaxEntries) {
      continue;
    } else if (StartsWithIgnoringCase(tag, "H3")) {
      Folder folder{.name = TextUntil(html, at, "</H3>"),
                    .is_toolbar = Attribute(tag, "PERSONAL_TOOLBAR_FOLDER") == "true"};
      // The outermost list is the file's own; its folders are the user's.
      if (!folder.is_toolbar && !folders.empty()) {
        auto [path, in_toolbar] = path_and_toolbar();
        entries.push_back({.in_toolbar = in_toolbar,
                           .is_folder = true,
                           .path = std::move(path),
                           .title = folder.name,
                           .creation_time = ParseSeconds(Attribute(tag, "ADD_DATE"))});
      }
      pending = std::move(folder);
    } else if (StartsWithIgnoringCase(tag, "A ") || StartsWithIgnoringCase(tag, "A\t")) {
      const std::optional<std::string> href = Attribute(tag, "HREF");
      std::string title = TextUntil(html, at, "</A>");
      const GURL url(href.value_or(""));
      if (!url.is_valid()) continue;
      add_icon(tag, url);
      auto [path, in_toolbar] = path_and_toolbar();
      entries.push_back({.in_toolbar = in_toolbar,
                         .url = url,
                         .path = std::move(path),
                         .title = std::move(title),
                         .creation_time = ParseSeconds(Attribute(tag, "ADD_DATE"))});
    }
  }
  if (favicons) {
    for (auto& [key, icon] : icons) favicons->push_back(std::move(icon));
  }
  return entries;
}

}  // namespace halvek
