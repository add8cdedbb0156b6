// One frame counter for every program the benchmark compares: loaded into a program (LD_PRELOAD,
// or as SDL's GL library), it counts buffer swaps and keeps "frames N seconds T" (T on a steady
// clock) in the file named by FRAME_COUNTER_FILE, rewritten at most every 100 ms. Frames per
// second over a stretch is then the difference of two readings, the same way for every program.
#include <EGL/egl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

double now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void* realFunction(const char* name, const char* library) {
  if (void* next = dlsym(RTLD_NEXT, name)) return next;
  void* handle = dlopen(library, RTLD_LAZY | RTLD_LOCAL);
  return handle ? dlsym(handle, name) : nullptr;
}

void countFrame() {
  static long frames = 0;
  static double written = 0.0;
  static const char* path = std::getenv("FRAME_COUNTER_FILE");
  ++frames;
  if (!path) return;
  const double t = now();
  if (t - written < 0.1) return;
  written = t;
  // Fixed width, written in place: a reader never sees a half-truncated file.
  char line[64];
  const int length = std::snprintf(line, sizeof line, "frames %12ld seconds %16.6f\n", frames, t);
  const int fd = open(path, O_WRONLY | O_CREAT, 0644);
  if (fd < 0) return;
  if (pwrite(fd, line, static_cast<size_t>(length), 0) < 0) std::perror("frame counter");
  close(fd);
}

}  // namespace

extern "C" {

using GlxSwap = void (*)(void*, unsigned long);
__attribute__((visibility("default"))) void glXSwapBuffers(void* display, unsigned long drawable) {
  static auto real = reinterpret_cast<GlxSwap>(realFunction("glXSwapBuffers", "libGL.so.1"));
  countFrame();
  if (real) real(display, drawable);
}

using EglSwap = EGLBoolean (*)(EGLDisplay, EGLSurface);
__attribute__((visibility("default"))) EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface) {
  static auto real = reinterpret_cast<EglSwap>(realFunction("eglSwapBuffers", "libEGL.so.1"));
  countFrame();
  return real ? real(display, surface) : EGL_FALSE;
}

// SDL asks for the swap through the driver's look-up rather than by symbol.
using GlxLookup = void* (*)(const unsigned char*);
__attribute__((visibility("default"))) void* glXGetProcAddressARB(const unsigned char* name) {
  static auto real = reinterpret_cast<GlxLookup>(realFunction("glXGetProcAddressARB", "libGL.so.1"));
  if (std::strcmp(reinterpret_cast<const char*>(name), "glXSwapBuffers") == 0) {
    return reinterpret_cast<void*>(&glXSwapBuffers);
  }
  return real ? real(name) : nullptr;
}
__attribute__((visibility("default"))) void* glXGetProcAddress(const unsigned char* name) {
  return glXGetProcAddressARB(name);
}
}
