/*
 * Asks the sibling MeshFilter on each call instead of caching, so a swapped mesh shows at once.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Object.h"
#include "engine/render/MeshFilter.h"

std::shared_ptr<Mesh> MeshRenderer::renderedMesh() const {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  return filter ? filter->sharedMesh() : nullptr;
}
