#pragma once
// A linked GL program made from vertex and fragment source. The sources are written without a
// #version line: the header for desktop GL 3.3 core or GLSL ES 3.00 is put in front here, so the
// same shaders serve the desktop and phones.
#include <string>
#include <string_view>

#include "platform/render/Gl.h"

namespace grel {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; false with the GL's message in the log on failure. `name` is for the log.
  bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
  GLuint Id() const { return program_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

  // "#version 330 core" on desktop GL, "#version 300 es" with precisions on GLES.
  static std::string Header();

 private:
  GLuint program_ = 0;
};

}  // namespace grel
