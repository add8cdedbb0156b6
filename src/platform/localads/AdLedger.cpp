/*
 * Writes each event of the local networks twice, as a readable line in the log and as a JSON line
 * in the record file. describe() turns an ad request into a JSON object of the type that write()
 * takes as its extra fields.
 */
#include "platform/localads/AdLedger.hpp"

#include <cstdio>

#include "engine/core/Log.hpp"
#include "platform/ServiceRecord.hpp"

namespace platform::localads {
namespace {

const char* genderName(Gender gender) {
  switch (gender) {
    case Gender::Male: return "male";
    case Gender::Female: return "female";
    case Gender::Unknown: break;
  }
  return "unknown";
}

}  // namespace

nlohmann::ordered_json AdLedger::describe(const AdRequest& request) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["testDevices"] = request.testDevices;
  out["keywords"] = request.keywords;
  // Optional values are written only when set, so an absent key means the game gave none, which
  // differs from a gender of "unknown" or a flag of false.
  if (request.gender) out["gender"] = genderName(*request.gender);
  if (request.birthday) {
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", request.birthday->year, request.birthday->month,
                  request.birthday->day);
    out["birthday"] = date;
  }
  if (request.childDirectedTreatment) out["childDirectedTreatment"] = *request.childDirectedTreatment;
  nlohmann::ordered_json extras = nlohmann::ordered_json::object();
  // A repeated key keeps its first position but takes the last value: a=1, b=2, a=3 gives a:3,
  // b:2.
  for (const auto& [key, value] : request.extras) extras[key] = value;
  out["extras"] = extras;
  return out;
}

void AdLedger::write(Network network, const std::string& event, const std::string& unit, const std::string& placement,
                     nlohmann::ordered_json fields) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["time"] = utcStamp();
  line["network"] = networkName(network);
  line["event"] = event;
  if (!unit.empty()) line["unit"] = unit;
  if (!placement.empty()) line["placement"] = placement;
  // Fields are added last and by key, so one named like an entry above, "unit" for example,
  // replaces that entry's value.
  for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();

  std::string said = std::string("ads: ") + networkName(network) + " network " + event;
  if (!placement.empty()) said += " " + placement;
  if (!unit.empty()) said += " (" + unit + ")";
  if (!fields.empty()) said += " " + fields.dump();
  engine::log::info(said);

  // The log line is already out by now, so a failed append costs only the line in the file.
  if (!record_.append(line.dump())) engine::log::error("ads: cannot append to " + record_.path());
}

}  // namespace platform::localads
