#include "apps/client/ClientViews.h"

#include <map>

#include "apps/client/EyeLevelView.h"
#include "apps/client/demo/DemoView.h"
#include "content/GameLaunch.h"

namespace {
const std::map<std::string, ClientViews::Start, std::less<>>& Table() {
  static const std::map<std::string, ClientViews::Start, std::less<>> table = {
      {"demo",
       [] {
         DemoView::Build();
         return true;
       }},
      {"menu",
       [] {
         GameLaunch{}.Start();
         return true;
       }},
      {"editor",
       [] {
         GameLaunch{.editMap = "Durareze"}.Start();
         return true;
       }},
      {"match",
       [] {
         GameLaunch{.hostMatchOn = "Durareze"}.Start();
         return true;
       }},
      // Snow on the road into the village from the west, from a soldier's eyes.
      {"weather",
       [] {
         EyeLevelView{"snow", {-100.f, 0.f, -7.f}, {-20.f, 0.f, -1.f}}.Start();
         return true;
       }},
  };
  return table;
}
}  // namespace

const ClientViews::Start* ClientViews::Find(std::string_view name) {
  const auto& table = Table();
  const auto it = table.find(name);
  return it != table.end() ? &it->second : nullptr;
}

std::vector<std::string> ClientViews::Names() {
  std::vector<std::string> names;
  for (const auto& [name, start] : Table()) names.push_back(name);
  return names;
}
