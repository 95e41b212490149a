#pragma once
#include <map>
#include <string>
#include <string_view>

// Named shader values, ordered by name so that a backend binds them in a stable order.
template <class Value>
using PropertyMap = std::map<std::string, Value, std::less<>>;

template <class Value>
void PutProperty(PropertyMap<Value>& map, std::string_view key, Value value) {
  if (auto it = map.find(key); it != map.end())
    it->second = std::move(value);
  else
    map.emplace(std::string(key), std::move(value));
}

// A default value when the name is missing.
template <class Value>
Value ReadProperty(const PropertyMap<Value>& map, std::string_view key) {
  auto it = map.find(key);
  return it != map.end() ? it->second : Value{};
}
