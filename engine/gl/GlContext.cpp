#include "engine/gl/GlContext.h"

#include <GL/glew.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"

namespace {
std::string Text(GLenum name) {
  const GLubyte* text = glGetString(name);
  return text ? reinterpret_cast<const char*>(text) : "?";
}
}  // namespace

bool GlContext::Load() {
  // Core profiles list their extensions differently; without this GLEW misses functions.
  glewExperimental = GL_TRUE;
  const GLenum result = glewInit();
  // GLEW's own probe of the old extension string fails on core profiles; clear it.
  glGetError();
  if (result != GLEW_OK) {
    Log::Error(std::string("[GL] cannot load OpenGL: ") + reinterpret_cast<const char*>(glewGetErrorString(result)));
    return false;
  }
  if (!GLEW_VERSION_3_3) {
    Log::Error("[GL] OpenGL 3.3 is needed; this context is " + Description());
    return false;
  }
  Log::Info("[GL] " + Description());
  // OpenGL 3.3 answers to shader model 4, draws instanced and has no tessellation stages.
  SystemInfo::graphicsDeviceName = Text(GL_RENDERER);
  SystemInfo::graphicsShaderLevel = 40;
  SystemInfo::supportsInstancing = true;
  SystemInfo::supportsTessellation = GLEW_VERSION_4_0;
  return true;
}

std::string GlContext::Description() { return Text(GL_VENDOR) + " " + Text(GL_RENDERER) + ", " + Text(GL_VERSION); }

bool GlContext::CheckError(const char* where) {
  const GLenum error = glGetError();
  if (error == GL_NO_ERROR) return false;
  char line[96];
  std::snprintf(line, sizeof line, "[GL] error 0x%04x in %s", error, where);
  Log::Error(line);
  while (glGetError() != GL_NO_ERROR) {
  }
  return true;
}
