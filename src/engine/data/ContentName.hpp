// Names that scene data turns into file paths (templates, models) stay inside their folder.
#pragma once
#include <string>

namespace engine {

// A relative path of plain segments: no empty, "." or ".." segment, no backslash or NUL, so
// content can only read content.
bool isContentName(const std::string& name);

}  // namespace engine
