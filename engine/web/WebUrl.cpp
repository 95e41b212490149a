/*
 * Splits an http address into host, port and request target, and escapes text for use in a path.
 * Parse checks each part as it cuts it off and returns nothing at the first fault, so a result is
 * always complete.
 */
#include "engine/web/WebUrl.h"

#include "engine/core/StringUtil.h"

namespace {
constexpr std::string_view scheme = "http://";

bool HostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
         c == '_';
}

std::optional<int> ParsePort(std::string_view digits) {
  // Five digits keep the sum well within an int; "99999" passes here and fails the range check
  // below.
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  int port = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    port = port * 10 + (c - '0');
  }
  if (port < 1 || port > 65535) return std::nullopt;
  return port;
}
}  // namespace

std::optional<WebUrl> WebUrl::Parse(std::string_view url) {
  // A line break in the target would otherwise break up the request's header lines.
  for (const char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
  if (url.size() < scheme.size() || !StringUtil::EqualsIgnoreCase(url.substr(0, scheme.size()), scheme))
    return std::nullopt;
  std::string_view rest = url.substr(scheme.size());
  // The fragment is cut before the split, so a "/" or "?" after the "#" cannot be taken for the
  // end of the authority.
  if (const size_t hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);

  const size_t authorityEnd = rest.find_first_of("/?");
  const std::string_view authority = rest.substr(0, authorityEnd);
  const size_t colon = authority.find(':');
  const std::string_view host = authority.substr(0, colon);
  if (host.empty()) return std::nullopt;
  for (const char c : host)
    if (!HostCharacter(c)) return std::nullopt;

  WebUrl parsed;
  parsed.host = std::string(host);
  // A colon demands a valid port, so "host:" is refused; without a colon the port keeps its
  // default.
  if (colon != std::string_view::npos) {
    const auto port = ParsePort(authority.substr(colon + 1));
    if (!port) return std::nullopt;
    parsed.port = *port;
  }
  if (authorityEnd == std::string_view::npos) {
    parsed.target = "/";
  } else {
    parsed.target = std::string(rest.substr(authorityEnd));
    if (parsed.target.front() == '?') parsed.target.insert(0, "/");
  }
  return parsed;
}

// A slash is escaped too, so the text stays one segment: "a/b c" becomes "a%2Fb%20c". Unlike in a
// form, a blank does not become "+".
std::string WebUrl::EscapePathSegment(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += ch;
      continue;
    }
    out += '%';
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}
