/*
 * Copies the back buffer into an RGB24 texture and, for WritePng, encodes it as PNG and writes it
 * out.
 */
#include "engine/gl/GlScreenshot.h"

#include <GL/glew.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/image/ImageCodec.h"

Texture2D GlScreenshot::Capture() {
  Texture2D picture(Screen::width, Screen::height, TextureFormat::RGB24, false);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // Rows must be packed without padding: at a width of 1366 a row takes 4098 bytes, which GL's
  // default alignment of 4 would round up to 4100.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL reads from the bottom row up, as the texture stores them.
  glReadPixels(0, 0, picture.width(), picture.height(), GL_RGB, GL_UNSIGNED_BYTE, picture.GetRawTextureData().data());
  return picture;
}

bool GlScreenshot::WritePng(const std::filesystem::path& file) {
  const std::vector<uint8_t> png = ImageCodec::EncodeToPNG(Capture());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (png.empty() || !out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()))) {
    Log::Error("[Screenshot] cannot write " + file.string());
    return false;
  }
  Log::Info("[Screenshot] wrote " + file.string());
  return true;
}
