#pragma once
// A linked GLSL program with its uniform locations looked up once.

#include <epoxy/gl.h>

#include <string>

namespace vt::gl {

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  /// Compiles and links; false with the compiler's words in `error`.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
  GLuint id() const { return id_; }
  /// -1 when the program has no such (active) uniform.
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace vt::gl
