// The OpenGL ES 3.0 entry points the renderer uses, loaded at run time with no GL library linked.
// Depends on <GLES3/gl3.h> for types only; the list below is the whole of the GL we call.
#pragma once

#ifndef GL_GLES_PROTOTYPES
// Set to 0, the header gives only types and constants, so a GL call made where the pointers from
// the list are not visible stops at compile time instead of binding to a global function that no
// linked library supplies. The value counts only when the header is first read: its include guard
// skips a later pass, so a file that includes <GLES3/gl3.h> before this header gets whatever
// setting held then. The surrounding #ifndef lets a value from the build flags win over this one.
// Files that call GL should therefore reach the GL types through this header rather than include
// gl3.h themselves.
#define GL_GLES_PROTOTYPES 0
#endif
#include <GLES3/gl3.h>

#include <string>

// Keeping every call in one list holds the code to ES 3.0 and makes a missing entry point a
// clear start-up error instead of a crash mid-frame.
#define ENGINE_GL_FUNCTIONS(X)                                            \
  X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                              \
  X(PFNGLATTACHSHADERPROC, glAttachShader)                                \
  X(PFNGLBINDBUFFERPROC, glBindBuffer)                                    \
  X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                          \
  X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                        \
  X(PFNGLBINDTEXTUREPROC, glBindTexture)                                  \
  X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                          \
  X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                      \
  X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                          \
  X(PFNGLBUFFERDATAPROC, glBufferData)                                    \
  X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                              \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)            \
  X(PFNGLCLEARPROC, glClear)                                              \
  X(PFNGLCLEARCOLORPROC, glClearColor)                                    \
  X(PFNGLCLEARDEPTHFPROC, glClearDepthf)                                  \
  X(PFNGLCOMPILESHADERPROC, glCompileShader)                              \
  X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                              \
  X(PFNGLCREATESHADERPROC, glCreateShader)                                \
  X(PFNGLCULLFACEPROC, glCullFace)                                        \
  X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                              \
  X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                    \
  X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                              \
  X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                  \
  X(PFNGLDELETESHADERPROC, glDeleteShader)                                \
  X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                            \
  X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                    \
  X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                      \
  X(PFNGLDEPTHMASKPROC, glDepthMask)                                      \
  X(PFNGLDISABLEPROC, glDisable)                                          \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray)        \
  X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                    \
  X(PFNGLDRAWBUFFERSPROC, glDrawBuffers)                                  \
  X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                \
  X(PFNGLENABLEPROC, glEnable)                                            \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)          \
  X(PFNGLFINISHPROC, glFinish)                                            \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)          \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                \
  X(PFNGLGENBUFFERSPROC, glGenBuffers)                                    \
  X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                          \
  X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                        \
  X(PFNGLGENTEXTURESPROC, glGenTextures)                                  \
  X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                          \
  X(PFNGLGETACTIVEUNIFORMPROC, glGetActiveUniform)                        \
  X(PFNGLGETERRORPROC, glGetError)                                        \
  X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                  \
  X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                      \
  X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                \
  X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                        \
  X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                  \
  X(PFNGLGETSTRINGPROC, glGetString)                                      \
  X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                    \
  X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                  \
  X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                  \
  X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                              \
  X(PFNGLREADBUFFERPROC, glReadBuffer)                                    \
  X(PFNGLREADPIXELSPROC, glReadPixels)                                    \
  X(PFNGLRELEASESHADERCOMPILERPROC, glReleaseShaderCompiler)              \
  X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                  \
  X(PFNGLSCISSORPROC, glScissor)                                          \
  X(PFNGLSHADERSOURCEPROC, glShaderSource)                                \
  X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                    \
  X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                              \
  X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                              \
  X(PFNGLUNIFORM1FPROC, glUniform1f)                                      \
  X(PFNGLUNIFORM1IPROC, glUniform1i)                                      \
  X(PFNGLUNIFORM2FVPROC, glUniform2fv)                                    \
  X(PFNGLUNIFORM3FVPROC, glUniform3fv)                                    \
  X(PFNGLUNIFORM4FVPROC, glUniform4fv)                                    \
  X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)                        \
  X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                        \
  X(PFNGLUSEPROGRAMPROC, glUseProgram)                                    \
  X(PFNGLVERTEXATTRIB4FPROC, glVertexAttrib4f)                            \
  X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                  \
  X(PFNGLVIEWPORTPROC, glViewport)

namespace engine::gfx::gl {

// Turns one list entry into a declaration: X(PFNGLCLEARPROC, glClear) becomes "extern
// PFNGLCLEARPROC glClear;". GlFunctions.cpp runs the same list twice more, once to define each
// pointer as nullptr and once to load it, so one new X line gives all three and they cannot drift
// apart. Both halves of an entry matter. The name is turned into the string handed to the driver,
// so it must be the exact GL spelling, and the type must be the one belonging to that name,
// because the loader casts to it with reinterpret_cast and the compiler cannot notice a mismatch.
#define ENGINE_GL_DECLARE(type, name) extern type name;
// After this line a GL call such as glClear(mask) is a call through a variable, which is null
// until loadFunctions has filled it, so no GL call may run before a context has been created and
// loaded. There is one set of pointers for the whole process, not one per context: creating
// another context writes them again through its own loader. Loading does not stop at the first
// gap. With glClear and glFinish absent the error ends in "glClear, glFinish", in list order,
// while the entries that were found stay set even though the function returns false.
ENGINE_GL_FUNCTIONS(ENGINE_GL_DECLARE)
#undef ENGINE_GL_DECLARE

using ProcLoader = void* (*)(const char* name);

// Fills every pointer above; on failure names the entry points that the driver lacks.
bool loadFunctions(ProcLoader loader, std::string& error);

}  // namespace engine::gfx::gl
