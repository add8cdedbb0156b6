/*
 * Delays a load on the stage's timer, then writes the outcome to the ledger and hands it to the
 * caller. Starting and cancelling both raise a shared counter, and a timer whose own number is no
 * longer current does nothing.
 */
#include "platform/localads/AdLoad.hpp"

#include "engine/core/Log.hpp"
#include "platform/localads/LocalAds.hpp"

namespace platform::localads {

AdLoad::AdLoad(LocalAds& ads, Network network, std::string placement)
    : ads_(ads), network_(network), placement_(std::move(placement)) {}

void AdLoad::start(const std::string& unit, std::function<void(bool, const std::string&)> done) {
  // Two starts in a row take numbers 1 and 2; the first timer then finds 2 and returns.
  const unsigned mine = ++*generation_;
  AdStage* stage = ads_.stage();
  if (!stage) {
    engine::log::error(std::string("ads: the ") + networkName(network_) + " network has no screen to load " + placement_ +
                       " ads for");
    return;
  }
  std::weak_ptr<unsigned> token = generation_;
  stage->after(ads_.settings().loadSeconds(network_), [this, token, mine, unit, done = std::move(done)] {
    // Must stay ahead of every use of `this`: the lock fails once the AdLoad, the counter's owner,
    // is destroyed.
    auto generation = token.lock();
    if (!generation || *generation != mine) return;
    const Fill fill = ads_.settings().fill(network_, placement_);
    const bool filled = fill.state == Fill::State::Fill;
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    if (!filled) fields["message"] = fill.failureMessage();
    ads_.ledger().write(network_, filled ? "loaded" : "failed to load", unit, placement_, fields);
    done(filled, fill.failureMessage());
  });
}

}  // namespace platform::localads
