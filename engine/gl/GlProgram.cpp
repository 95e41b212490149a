/*
 * Compiles and links GLSL, then finds which uniforms game code can set by name. Build makes the
 * program and runs Reflect once, which lists the float, vec4 and 2D sampler uniforms whose names
 * begin with an underscore and gives each sampler its own texture unit. BindProperties walks that
 * list and writes the values to whichever program is current, so Use has to come first.
 */
#include "engine/gl/GlProgram.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/gl/GlTextures.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace {
// Puts the version line first, as GLSL demands, then the defines, so a body must not carry a
// #version of its own. Returns 0 after logging a failure; otherwise the caller owns the shader.
GLuint Compile(const std::string& name, GLenum stage, std::string_view defines, std::string_view body) {
  const std::string source = "#version 330 core\n" + std::string(defines) + std::string(body);
  const char* text = source.c_str();
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  char log[2048] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  Log::Error("[GL] shader \"" + name + "\" does not compile: " + log);
  glDeleteShader(shader);
  return 0;
}
}  // namespace

std::unique_ptr<GlProgram> GlProgram::Build(std::string name, std::string_view vertex, std::string_view fragment,
                                            std::string_view defines, GlPropertyDefaults defaults) {
  const GLuint vs = Compile(name, GL_VERTEX_SHADER, defines, vertex);
  // Compiled even when the vertex stage failed, so one run logs the errors of both.
  const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, defines, fragment);
  if (!vs || !fs) {
    // glDeleteShader ignores 0, so the stage that failed needs no test.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return nullptr;
  }
  const GLuint id = glCreateProgram();
  glAttachShader(id, vs);
  glAttachShader(id, fs);
  glLinkProgram(id);
  // Attached shaders are only marked for deletion here and go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[2048] = {};
    glGetProgramInfoLog(id, sizeof log, nullptr, log);
    Log::Error("[GL] shader \"" + name + "\" does not link: " + log);
    glDeleteProgram(id);
    return nullptr;
  }
  std::unique_ptr<GlProgram> program(new GlProgram(std::move(name), id, std::move(defaults)));
  program->Reflect();
  return program;
}

GlProgram::GlProgram(std::string name, GLuint id, GlPropertyDefaults defaults)
    : name_(std::move(name)), id_(id), defaults_(std::move(defaults)) {}

GlProgram::~GlProgram() { glDeleteProgram(id_); }

void GlProgram::Reflect() {
  GLint count = 0;
  glGetProgramiv(id_, GL_ACTIVE_UNIFORMS, &count);
  // The glUniform1i below writes to the current program. This one stays current after Build.
  glUseProgram(id_);
  GLint nextUnit = 0;
  for (GLint i = 0; i < count; ++i) {
    char name[256] = {};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(id_, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
    if (name[0] != '_') continue;
    if (type != GL_FLOAT && type != GL_FLOAT_VEC4 && type != GL_SAMPLER_2D) continue;
    Property property{name, glGetUniformLocation(id_, name), type, 0};
    if (type == GL_SAMPLER_2D) {
      // Units count samplers only: a float listed between two samplers still leaves them at units
      // 0 and 1.
      property.unit = nextUnit++;
      glUniform1i(property.location, property.unit);
    }
    properties_.push_back(std::move(property));
  }
}

GLint GlProgram::Location(const char* uniform) const {
  if (auto it = locations_.find(uniform); it != locations_.end()) return it->second;
  const GLint location = glGetUniformLocation(id_, uniform);
  // Stores -1 too, so an absent uniform is looked up just once; glUniform calls ignore that
  // location.
  locations_.emplace(uniform, location);
  return location;
}

bool GlProgram::Reads(std::string_view property) const {
  // Knows only the reflected list, so an underscored uniform of another type, such as a mat4,
  // counts as not read.
  return std::any_of(properties_.begin(), properties_.end(), [&](const Property& p) { return p.name == property; });
}

void GlProgram::BindProperties(const Material* material, GlTextures& textures,
                               const PropertyMap<TextureRef>* overrides) const {
  for (const Property& p : properties_) {
    switch (p.type) {
      case GL_FLOAT: {
        float value = ReadProperty(defaults_.floats, p.name);
        if (material && material->HasFloat(p.name))
          value = material->GetFloat(p.name);
        else if (Shader::globalFloats().contains(p.name))
          value = Shader::GetGlobalFloat(p.name);
        glUniform1f(p.location, value);
        break;
      }
      case GL_FLOAT_VEC4: {
        Vector4 value = ReadProperty(defaults_.vectors, p.name);
        if (material && material->HasVector(p.name))
          value = material->GetVector(p.name);
        else if (Shader::globalVectors().contains(p.name))
          value = Shader::GetGlobalVector(p.name);
        glUniform4f(p.location, value.x, value.y, value.z, value.w);
        break;
      }
      default: {
        const bool black = std::find(defaults_.blackTextures.begin(), defaults_.blackTextures.end(), p.name) !=
                           defaults_.blackTextures.end();
        const GLuint fallback = black ? textures.black() : textures.white();
        TextureRef texture;
        if (overrides && overrides->contains(p.name))
          texture = ReadProperty(*overrides, p.name);
        else if (material && material->HasTexture(p.name))
          texture = material->GetTexture(p.name);
        else
          texture = Shader::GetGlobalTexture(p.name);
        glActiveTexture(GL_TEXTURE0 + p.unit);
        glBindTexture(GL_TEXTURE_2D, textures.Resolve(texture, fallback));
        break;
      }
    }
  }
  // Back to unit 0, so that texture binds elsewhere that pick no unit do not land on the last
  // sampler's.
  glActiveTexture(GL_TEXTURE0);
}
