// The privacy-consent panel: shown until the player accepts; acceptance is stored.
#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

class PrivacyPolicy : public engine::Component {
 public:
  engine::Ref<engine::GameObject> policyPanel;
  std::string policyUrl;
  static constexpr const char* isPolicy = "POLICY";

  static int GetPolicyValue();
  static void SetPolicyValue(int value);

  void start() override;
  void Accept();
  void Later();
  void PrivacyPolicyRedirection();

  static void describe(engine::TypeRegistry& types);
};
