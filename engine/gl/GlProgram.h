#pragma once
#include <GL/glew.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Vector4.h"
#include "engine/render/PropertyMap.h"
#include "engine/render/TextureRef.h"

class GlTextures;
class Material;

// What a named property reads when neither the material nor the globals hold it.
struct GlPropertyDefaults {
  PropertyMap<float> floats;
  PropertyMap<Vector4> vectors;
  // Textures default to white, except these.
  std::vector<std::string> blackTextures;
};

// A linked GLSL program. Its uniforms named like "_MainTex" are shader properties: each
// draw binds the material's value, else the global one of that name, else the program's
// default, so a shader reads what game code set by name without the backend knowing the
// names. The other uniforms ("u...") are the backend's own.
class GlProgram {
 public:
  // nullptr (and logged with the shader's name) when a stage fails to compile or link.
  static std::unique_ptr<GlProgram> Build(std::string name, std::string_view vertex, std::string_view fragment,
                                          std::string_view defines, GlPropertyDefaults defaults = {});
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  const std::string& name() const { return name_; }
  void Use() const { glUseProgram(id_); }
  // -1 when the program does not read it.
  GLint Location(const char* uniform) const;
  bool Reads(std::string_view property) const;

  // `overrides` win over the material, as when a blit hands its source as "_MainTex".
  void BindProperties(const Material* material, GlTextures& textures,
                      const PropertyMap<TextureRef>* overrides = nullptr) const;

 private:
  struct Property {
    std::string name;
    GLint location = -1;
    GLenum type = GL_FLOAT;
    // For samplers.
    GLint unit = 0;
  };
  GlProgram(std::string name, GLuint id, GlPropertyDefaults defaults);
  void Reflect();

  std::string name_;
  GLuint id_ = 0;
  GlPropertyDefaults defaults_;
  std::vector<Property> properties_;
  mutable std::unordered_map<std::string, GLint> locations_;
};
