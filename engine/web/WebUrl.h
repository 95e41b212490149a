#pragma once
#include <optional>
#include <string>
#include <string_view>

// A plain http address split for a request: "http://host[:port][/path][?query][#fragment]".
// The host is a name or an IPv4 address; the fragment is dropped.
struct WebUrl {
  std::string host;
  int port = 80;
  // Path and query as sent on the request line, "/" when the address has neither.
  std::string target;

  // Refuses other schemes, user names, IPv6 literals, ports outside 1..65535 and control
  // characters anywhere.
  static std::optional<WebUrl> Parse(std::string_view url);
  // Text made safe to stand as (part of) one path segment: letters, digits and "-._~" stay,
  // every other byte becomes "%XX", so "/", "?", "#" and ".." lose their meaning.
  static std::string EscapePathSegment(std::string_view text);
};
