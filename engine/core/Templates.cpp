/*
 * Keeps one mutex-guarded map of factories for the process, and runs them for Build.
 */
#include "engine/core/Templates.h"

#include <map>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {
std::mutex templatesMutex;
// Built on first use, so a Register call made during static initialisation finds it ready.
std::map<std::string, Templates::Factory, std::less<>>& Registry() {
  static std::map<std::string, Templates::Factory, std::less<>> registry;
  return registry;
}
}  // namespace

void Templates::Register(std::string_view name, Factory factory) {
  std::lock_guard lock(templatesMutex);
  Registry()[std::string(name)] = std::move(factory);
}

bool Templates::Has(std::string_view name) {
  std::lock_guard lock(templatesMutex);
  return Registry().find(name) != Registry().end();
}

std::vector<std::string> Templates::Names() {
  std::lock_guard lock(templatesMutex);
  std::vector<std::string> names;
  for (const auto& [name, factory] : Registry()) names.push_back(name);
  return names;
}

Object* Templates::Build(std::string_view name) {
  Factory factory;
  {
    std::lock_guard lock(templatesMutex);
    auto it = Registry().find(name);
    if (it == Registry().end()) {
      Log::Warning("[Templates] no template named " + std::string(name));
      return nullptr;
    }
    // Copied so that the factory runs with the mutex free; one that itself calls Build would
    // otherwise lock it twice.
    factory = it->second;
  }
  Engine& engine = Engine::Current();
  // A count, not a flag, so when a nested Build returns, the outer one still holds waking back.
  ++engine.wakeDeferral;
  Object* object = factory();
  --engine.wakeDeferral;
  if (object) object->templateName = std::string(name);
  return object;
}
