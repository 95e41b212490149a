/*
 * Picks a backend from this thread's factory. A factory that returns null also falls through to
 * the null backend, so Make always yields one.
 */
#include "engine/render/RenderBackend.h"

#include "engine/render/NullRenderBackend.h"

namespace {
thread_local RenderBackend::Factory factory;
}  // namespace

void RenderBackend::SetFactory(Factory f) { factory = std::move(f); }

std::unique_ptr<RenderBackend> RenderBackend::Make() {
  if (factory)
    if (auto backend = factory()) return backend;
  return std::make_unique<NullRenderBackend>();
}
