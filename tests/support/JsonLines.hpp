// The game's records (analytics.jsonl, ads.jsonl): one JSON object a line, fields in written order.
#pragma once
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

inline std::vector<nlohmann::ordered_json> readJsonLines(const std::string& file) {
  std::vector<nlohmann::ordered_json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
  return out;
}

}  // namespace testing_support
