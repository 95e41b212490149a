/*
 * Stores the global shader values in three tables, one each for floats, vectors and textures. The
 * integer and colour calls convert and go through the float and vector ones. Each write also moves
 * a revision, by which a reader can tell that its copy is stale. Everything is thread-local, so
 * values set on one thread are not seen on another.
 */
#include "engine/render/Shader.h"

#include <cmath>

namespace {
struct Globals {
  PropertyMap<float> floats;
  PropertyMap<Vector4> vectors;
  PropertyMap<TextureRef> textures;
  uint64_t revision = 0;
};
thread_local Globals globals;
}  // namespace

void Shader::SetGlobalFloat(std::string_view name, float value) {
  PutProperty(globals.floats, name, value);
  // Moves even when the value is unchanged, since the old one is not compared.
  ++globals.revision;
}
// A float holds whole numbers exactly up to 16777216, so 16777217 reads back as 16777216.
void Shader::SetGlobalInt(std::string_view name, int value) { SetGlobalFloat(name, static_cast<float>(value)); }
void Shader::SetGlobalColor(std::string_view name, Color value) { SetGlobalVector(name, Vector4(value)); }
void Shader::SetGlobalVector(std::string_view name, Vector4 value) {
  PutProperty(globals.vectors, name, value);
  ++globals.revision;
}
void Shader::SetGlobalTexture(std::string_view name, TextureRef texture) {
  PutProperty(globals.textures, name, std::move(texture));
  ++globals.revision;
}

float Shader::GetGlobalFloat(std::string_view name) { return ReadProperty(globals.floats, name); }
// Rounds to the nearest integer instead of truncating: a stored 2.9 reads as 3.
int Shader::GetGlobalInt(std::string_view name) { return static_cast<int>(std::lround(GetGlobalFloat(name))); }
Color Shader::GetGlobalColor(std::string_view name) { return Color(GetGlobalVector(name)); }
Vector4 Shader::GetGlobalVector(std::string_view name) { return ReadProperty(globals.vectors, name); }
TextureRef Shader::GetGlobalTexture(std::string_view name) { return ReadProperty(globals.textures, name); }

// These return the live tables, so later writes on this thread show through the reference.
const PropertyMap<float>& Shader::globalFloats() { return globals.floats; }
const PropertyMap<Vector4>& Shader::globalVectors() { return globals.vectors; }
const PropertyMap<TextureRef>& Shader::globalTextures() { return globals.textures; }
uint64_t Shader::globalsRevision() { return globals.revision; }
