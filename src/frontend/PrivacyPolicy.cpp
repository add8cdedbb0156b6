/*
 * Keeps the player's consent as one stored integer and shows or hides the panel from it. The value
 * is read at start and written only through SetPolicyValue.
 */
#include "frontend/PrivacyPolicy.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/core/Url.hpp"
#include "engine/store/ProgressStore.hpp"
#include "engine/core/TypeRegistry.hpp"

// A missing key reads as 0, which counts as not accepted.
int PrivacyPolicy::GetPolicyValue() { return engine::prefs::getInt(isPolicy, 0); }

void PrivacyPolicy::SetPolicyValue(int value) { engine::prefs::setInt(isPolicy, value); }

void PrivacyPolicy::start() { policyPanel->setActive(GetPolicyValue() == 0); }

void PrivacyPolicy::Accept() {
  policyPanel->setActive(false);
  SetPolicyValue(1);
}

// Stores nothing, so the panel comes back the next time this component starts.
void PrivacyPolicy::Later() { policyPanel->setActive(false); }

void PrivacyPolicy::PrivacyPolicyRedirection() { engine::openUrl(policyUrl); }

void PrivacyPolicy::describe(engine::TypeRegistry& types) {
  types.add<PrivacyPolicy>("PrivacyPolicy")
      .field("policyPanel", &PrivacyPolicy::policyPanel)
      .field("policyUrl", &PrivacyPolicy::policyUrl)
      .handler("Accept", &PrivacyPolicy::Accept)
      .handler("Later", &PrivacyPolicy::Later)
      .handler("PrivacyPolicyRedirection", &PrivacyPolicy::PrivacyPolicyRedirection);
}
