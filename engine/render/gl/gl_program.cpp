/*
 * Compiles a vertex and a fragment shader and links them into one program, which Program then owns
 * and deletes. Build returns false at the first failure, with the given name, the failed stage and
 * the driver's log in the error text, and frees the GL objects it had made.
 */
#include "engine/render/gl/gl_program.h"

#include <vector>

namespace vt::gl {

namespace {
GLuint Compile(GLenum kind, const char* source, const char* name, std::string& error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // One extra zero byte keeps the text terminated even when the log is empty.
    std::vector<char> log(static_cast<std::size_t>(len) + 1, 0);
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = std::string(name) + (kind == GL_VERTEX_SHADER ? " vertex: " : " fragment: ") + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

bool Program::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Attached shaders are only marked for deletion; they go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    error = std::string(name) + " link: " + log;
    glDeleteProgram(id_);
    // Keeps the destructor from deleting the program again.
    id_ = 0;
    return false;
  }
  return true;
}

}  // namespace vt::gl
