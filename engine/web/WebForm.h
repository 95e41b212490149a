#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The fields of a web form, sent in the order they were added (services read them by
// position as well as by name, so no map may reorder them).
struct WebForm {
  std::vector<std::pair<std::string, std::string>> fields;

  WebForm() = default;
  WebForm(std::initializer_list<std::pair<std::string, std::string>> initial) : fields(initial) {}

  void AddField(std::string name, std::string value) { fields.emplace_back(std::move(name), std::move(value)); }

  // application/x-www-form-urlencoded: "name=value&..."; letters, digits and "*-._" stay,
  // a blank becomes "+", every other byte "%XX".
  std::string Encode() const;
  // The reverse, fields in body order; a field without "=" has an empty value. A broken
  // "%" escape refuses the whole body.
  static std::optional<WebForm> Decode(std::string_view body);
};
