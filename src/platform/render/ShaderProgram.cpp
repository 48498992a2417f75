/*
 * Turns two shader bodies into one linked GL program. Build puts the platform's header before each
 * body, compiles both, links them, and takes over the result once every step has succeeded.
 * Failures go to the log with the GL's own message, and the half-made objects are deleted on the
 * spot.
 */
#include "platform/render/ShaderProgram.h"

#include <vector>

#include "platform/core/Log.h"

namespace grel {
namespace {

// The compiler's or linker's message for a shader or program.
template <class GetIv, class GetLog>
std::string InfoLog(GLuint id, GetIv getIv, GetLog getLog) {
  GLint length = 0;
  getIv(id, GL_INFO_LOG_LENGTH, &length);
  // One char longer than the reported length, so an empty log still gives a terminated string.
  std::vector<char> message(std::size_t(length) + 1, '\0');
  getLog(id, length, nullptr, message.data());
  return message.data();
}

GLuint Compile(std::string_view name, GLenum kind, std::string_view body) {
  const std::string source = ShaderProgram::Header() + std::string(body);
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    Log::Error(std::string("Shader ") + std::string(name) + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               " does not compile: " + InfoLog(shader, glGetShaderiv, glGetShaderInfoLog));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

std::string ShaderProgram::Header() {
  if (GlIsDesktop()) return "#version 330 core\n";
  return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
}

bool ShaderProgram::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // The program keeps attached shaders alive, so these calls mark them to go with it.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    Log::Error(std::string("Shader ") + std::string(name) + " does not link: " +
               InfoLog(program, glGetProgramiv, glGetProgramInfoLog));
    glDeleteProgram(program);
    return false;
  }
  // The old program goes last: a failed rebuild leaves it in use, and a successful one makes
  // earlier uniform locations stale.
  if (program_) glDeleteProgram(program_);
  program_ = program;
  return true;
}

}  // namespace grel
