/*
 * Parses JSON text through the library's event interface, so that the builder can count nesting as
 * brackets open and note the byte of a syntax fault. parseJson turns either kind of failure into a
 * LoadError with line and column. For excess depth the builder has no byte to report, so the text
 * is scanned again to find it. The two number checks stand apart and convert a parsed value once
 * its range is tested.
 */
#include "engine/data/JsonText.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/data/LoadContext.hpp"

namespace engine {
namespace {

using Json = nlohmann::json;
using DomBuilder = nlohmann::detail::json_sax_dom_parser<Json>;

// Builds the value like the library's own reader, but keeps where a fault was found and stops
// at the depth limit before any recursive walk could meet the value.
class LimitedBuilder : public DomBuilder {
 public:
  explicit LimitedBuilder(Json& root) : DomBuilder(root, false) {}

  // These hide the base methods rather than override them, which works because sax_parse is a
  // template on the builder's own type.
  bool start_object(std::size_t size) { return enter() && DomBuilder::start_object(size); }
  bool start_array(std::size_t size) { return enter() && DomBuilder::start_array(size); }
  bool end_object() { return leave() && DomBuilder::end_object(); }
  bool end_array() { return leave() && DomBuilder::end_array(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    failedAt = position;
    const std::string what = e.what();  // "[json.exception.parse_error.101] parse error at ..."
    const auto cut = what.find("] ");
    message = cut == std::string::npos ? what : what.substr(cut + 2);
    if (e.id == 406) message = "number out of range (" + message + ")";
    else message = "bad JSON (" + message + ")";
    return false;
  }

  bool tooDeep = false;
  std::size_t failedAt = 0;
  std::string message;

 private:
  bool enter() {
    // The 100th level passes; the 101st is refused before the base class adds it to the value.
    if (++depth_ <= maxJsonDepth) return true;
    tooDeep = true;
    return false;
  }
  bool leave() {
    --depth_;
    return true;
  }
  int depth_ = 0;
};

// The byte where the nesting first passes the limit (brackets inside texts do not count).
std::size_t tooDeepAt(const std::string& text) {
  int depth = 0;
  bool inText = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inText) {
      // Skips the escaped character, so that an escaped quote does not end the text.
      if (c == '\\') ++i;
      else if (c == '"') inText = false;
    } else if (c == '"') {
      inText = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxJsonDepth) return i + 1;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

std::string lineAndColumn(const std::string& text, std::size_t byte) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

Json parseJson(const std::string& text, const std::string& origin) {
  Json root;
  LimitedBuilder builder(root);
  if (Json::sax_parse(text, &builder)) return root;
  // Must be tested first: a depth stop makes no parse_error call, so builder.message is still
  // empty.
  if (builder.tooDeep) {
    throw LoadError(origin + ": " + lineAndColumn(text, tooDeepAt(text)) + ": nested deeper than " +
                    std::to_string(maxJsonDepth) + " levels");
  }
  throw LoadError(origin + ": " + lineAndColumn(text, builder.failedAt) + ": " + builder.message);
}

bool fitsFloat(const Json& v, float& out) {
  if (!v.is_number()) return false;
  const double x = v.get<double>();
  // Negated so that a NaN, for which <= is false, is refused too.
  if (!(std::fabs(x) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
  out = static_cast<float>(x);
  return true;
}

bool fitsInt(const Json& v, int& out) {
  // Tested before the signed case, since 18446744073709551615 read as a signed 64-bit number would
  // come out as -1.
  if (v.is_number_unsigned()) {
    const auto x = v.get<std::uint64_t>();
    if (x > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(x);
    return true;
  }
  if (!v.is_number_integer()) return false;
  const auto x = v.get<std::int64_t>();
  if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(x);
  return true;
}

}  // namespace engine
