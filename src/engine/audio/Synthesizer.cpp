// Clip synthesis. Each part (layer or track) renders its notes into a mono buffer, is filtered
// as a whole, then panned into the clip; parts of many clips share a few threads.
// Depends on ClipRecipe and Clip.
#include "engine/audio/Synthesizer.hpp"

#include "engine/core/FanOut.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace engine::audio {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Envelopes and curves are sampled once per block of 32 frames (0.7 ms).
constexpr int kControlBlock = 32;
constexpr long kLoopWarmUp = kSampleRate / 5;

// Depends only on the seed and the frame, so a looping clip repeats its noise exactly.
float noiseAt(std::uint32_t seed, std::uint32_t frame) {
  std::uint32_t x = frame * 0x9E3779B1u ^ seed * 0x85EBCA77u;
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return float(x) * (2.0f / 4294967296.0f) - 1.0f;
}

// One period of sine in a table: std::sin per sample was the largest cost of synthesis.
class SineTable {
 public:
  static constexpr int kSize = 4096;

  SineTable() {
    for (int i = 0; i <= kSize; ++i) table_[size_t(i)] = float(std::sin(kTwoPi * i / kSize));
  }

  // Any number of cycles.
  float wrapped(double cycles) const { return (*this)(cycles - std::floor(cycles)); }

  // `phase` in [0, 1).
  float operator()(double phase) const {
    const double x = phase * kSize;
    const int i = std::min(int(x), kSize - 1);
    const float frac = float(x - i);
    return table_[size_t(i)] + (table_[size_t(i) + 1] - table_[size_t(i)]) * frac;
  }

 private:
  std::array<float, kSize + 1> table_;
};

const SineTable& sineTable() {
  static const SineTable table;
  return table;
}

// Band-limited step correction: keeps square and saw from aliasing into a harsh buzz.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

template <Wave W>
double waveAt(double phase, double dt, std::uint32_t seed, std::uint32_t frame) {
  if constexpr (W == Wave::Sine) return sineTable()(phase);
  if constexpr (W == Wave::Square) {
    const double half = phase < 0.5 ? 1.0 : -1.0;
    const double shifted = phase < 0.5 ? phase + 0.5 : phase - 0.5;
    return half + polyBlep(phase, dt) - polyBlep(shifted, dt);
  }
  if constexpr (W == Wave::Saw) return 2.0 * phase - 1.0 - polyBlep(phase, dt);
  if constexpr (W == Wave::Triangle) return 4.0 * std::abs(phase - 0.5) - 1.0;
  if constexpr (W == Wave::Noise) return noiseAt(seed, frame);
}

// ADSR in frames: linear attack and decay while the gate is open, then a linear release.
class Envelope {
 public:
  Envelope(const Adsr& a, double gateFrames)
      : attack_(a.attack * kSampleRate),
        decay_(a.decay * kSampleRate),
        sustain_(a.sustain),
        release_(a.release * kSampleRate),
        gate_(gateFrames),
        gateLevel_(open(gateFrames)) {}

  // The frame from which it stays silent.
  double end() const {
    const bool decaysToSilence = sustain_ == 0.0 && gate_ >= attack_ + decay_;
    return decaysToSilence ? attack_ + decay_ : gate_ + release_;
  }

  double at(double frame) const {
    if (frame < gate_) return open(frame);
    if (release_ <= 0.0) return 0.0;
    return std::max(0.0, gateLevel_ * (1.0 - (frame - gate_) / release_));
  }

 private:
  double open(double frame) const {
    if (frame < attack_) return frame / attack_;
    if (frame < attack_ + decay_) return 1.0 - (1.0 - sustain_) * (frame - attack_) / decay_;
    return sustain_;
  }

  double attack_, decay_, sustain_, release_, gate_, gateLevel_;
};

// Envelope, pitch and tremolo are computed per control block and ramped linearly inside it.
template <Wave W>
void renderNote(const Voice& v, const Note& note, std::uint32_t seed, bool loop, std::vector<float>& buf) {
  const long total = long(buf.size());
  const long start = std::lround(note.start * kSampleRate);
  const Envelope env(v.adsr, note.length * kSampleRate);
  long length = long(std::ceil(env.end()));
  // A looping clip wraps a note's tail onto its start, at most once around.
  length = loop ? std::min(length, total) : std::min(length, total - start);
  if (length <= 0 || (!loop && start >= total)) return;

  auto level = [&](long frame) {
    double l = env.at(double(frame));
    if (v.tremoloDepth <= 0.0) return l;
    const double cosine = sineTable().wrapped(v.tremoloRate * double(frame) / kSampleRate + 0.25);
    return l * (1.0 - v.tremoloDepth * (0.5 - 0.5 * cosine));
  };
  const bool steadyPitch = v.pitch.constant();
  const double baseStep = note.freq / kSampleRate;
  long at = start % total;
  double phase = 0.0;
  double step = std::min(0.49, baseStep * v.pitch.at(0.0));
  for (long block = 0; block < length; block += kControlBlock) {
    if (!steadyPitch) step = std::min(0.49, baseStep * v.pitch.at(double(block) / kSampleRate));
    const long end = std::min(length, block + kControlBlock);
    double gain = level(block);
    const double slope = (level(end) - gain) / double(end - block);
    for (long i = block; i < end; ++i) {
      buf[size_t(at)] += float(waveAt<W>(phase, step, seed, std::uint32_t(at)) * gain);
      gain += slope;
      phase += step;
      if (phase >= 1.0) phase -= 1.0;
      if (++at == total) at = 0;
    }
  }
}

void renderNotes(const Part& part, std::uint32_t seed, bool loop, std::vector<float>& buf) {
  for (const Note& note : part.notes) {
    switch (part.voice.wave) {
      case Wave::Sine:
        renderNote<Wave::Sine>(part.voice, note, seed, loop, buf);
        break;
      case Wave::Square:
        renderNote<Wave::Square>(part.voice, note, seed, loop, buf);
        break;
      case Wave::Saw:
        renderNote<Wave::Saw>(part.voice, note, seed, loop, buf);
        break;
      case Wave::Triangle:
        renderNote<Wave::Triangle>(part.voice, note, seed, loop, buf);
        break;
      case Wave::Noise:
        renderNote<Wave::Noise>(part.voice, note, seed, loop, buf);
        break;
    }
  }
}

// State-variable filter in trapezoidal form: stays stable while its cutoff moves. Its update is
// written as one matrix step so that a sample waits on a single multiply-add chain.
template <FilterType T>
void runFilter(const Filter& f, bool loop, std::vector<float>& buf) {
  const long total = long(buf.size());
  const double k = 1.0 / f.q;
  const bool steady = f.cutoff.constant();
  double ic1 = 0.0, ic2 = 0.0;
  auto pass = [&](long from, bool write) {
    double a1 = 0.0, a2 = 0.0, a3 = 0.0;
    for (long block = from; block < total; block += kControlBlock) {
      const long end = std::min(total, block + kControlBlock);
      // Silence in, settled state: silence out, and the buffer already holds it.
      if (std::abs(ic1) + std::abs(ic2) < 1e-9 &&
          std::all_of(buf.data() + block, buf.data() + end, [](float x) { return x == 0.0f; })) {
        ic1 = ic2 = 0.0;
        continue;
      }
      if (a1 == 0.0 || !steady) {
        const double hz = std::clamp(f.cutoff.at(double(block) / kSampleRate), 10.0, 0.45 * kSampleRate);
        const double g = std::tan(std::numbers::pi * hz / kSampleRate);
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
      }
      for (long i = block; i < end; ++i) {
        const double v0 = buf[size_t(i)];
        const double next1 = (2.0 * a1 - 1.0) * ic1 - 2.0 * a2 * ic2 + 2.0 * a2 * v0;
        const double next2 = 2.0 * a2 * ic1 + (1.0 - 2.0 * a3) * ic2 + 2.0 * a3 * v0;
        if (write) {
          const double band = a1 * ic1 - a2 * ic2 + a2 * v0;
          const double low = a2 * ic1 + (1.0 - a3) * ic2 + a3 * v0;
          if constexpr (T == FilterType::Lowpass) buf[size_t(i)] = float(low);
          if constexpr (T == FilterType::Bandpass) buf[size_t(i)] = float(band);
          if constexpr (T == FilterType::Highpass) buf[size_t(i)] = float(v0 - k * band - low);
        }
        ic1 = next1;
        ic2 = next2;
      }
    }
  };
  // A loop is filtered as if it had been playing already, so its end meets its start; the
  // filter forgets within a fraction of that warm-up.
  if (loop) pass(std::max(0L, total - kLoopWarmUp), false);
  pass(0, true);
}

void applyFilter(const Filter& f, bool loop, std::vector<float>& buf) {
  switch (f.type) {
    case FilterType::None:
      break;
    case FilterType::Lowpass:
      runFilter<FilterType::Lowpass>(f, loop, buf);
      break;
    case FilterType::Highpass:
      runFilter<FilterType::Highpass>(f, loop, buf);
      break;
    case FilterType::Bandpass:
      runFilter<FilterType::Bandpass>(f, loop, buf);
      break;
  }
}

size_t clipFrames(const ClipRecipe& recipe) { return size_t(std::max(1L, std::lround(recipe.duration * kSampleRate))); }

// One part's notes, filtered, as a mono buffer of the clip's length.
std::vector<float> renderPart(const ClipRecipe& recipe, size_t index) {
  std::vector<float> buf(clipFrames(recipe), 0.0f);
  const Part& part = recipe.parts[index];
  renderNotes(part, recipe.seed * 7919u + std::uint32_t(index), recipe.loop, buf);
  applyFilter(part.voice.filter, recipe.loop, buf);
  return buf;
}

Clip mixParts(const ClipRecipe& recipe, const std::vector<std::vector<float>>& parts) {
  const size_t frames = clipFrames(recipe);
  const size_t channels = recipe.channels == 2 ? 2 : 1;
  std::vector<float> out(frames * channels, 0.0f);
  for (size_t p = 0; p < parts.size(); ++p) {
    const Voice& voice = recipe.parts[p].voice;
    const float* buf = parts[p].data();
    const float gain = float(voice.gain * recipe.gain);
    // Balance pan: the centre keeps full level on both sides.
    const float left = channels == 1 ? gain : gain * float(std::min(1.0, 1.0 - voice.pan));
    const float right = gain * float(std::min(1.0, 1.0 + voice.pan));
    float* o = out.data();
    if (channels == 1)
      for (size_t i = 0; i < frames; ++i) o[i] += left * buf[i];
    else
      for (size_t i = 0; i < frames; ++i) {
        o[2 * i] += left * buf[i];
        o[2 * i + 1] += right * buf[i];
      }
  }

  float peak = 0.0f;
  for (float s : out) peak = std::max(peak, std::abs(s));
  const float scale = recipe.normalize && peak > 0.0f ? float(*recipe.normalize) / peak : 1.0f;
  // A one-shot ends on silence even when a tail was cut.
  const size_t fade = recipe.loop ? 0 : std::min(frames, size_t(0.003 * kSampleRate));
  for (size_t i = 0; i < frames; ++i) {
    const float ramp = i + fade < frames ? scale : scale * float(frames - 1 - i) / float(fade);
    for (size_t c = 0; c < channels; ++c) {
      float& s = out[i * channels + c];
      s = std::clamp(s * ramp, -1.0f, 1.0f);
    }
  }
  return Clip(recipe.name, int(channels), std::move(out));
}

}  // namespace

Clip synthesize(const ClipRecipe& recipe) {
  std::vector<std::vector<float>> parts;
  for (size_t p = 0; p < recipe.parts.size(); ++p) parts.push_back(renderPart(recipe, p));
  return mixParts(recipe, parts);
}

std::vector<Clip> synthesizeAll(const std::vector<ClipRecipe>& recipes, unsigned threads) {
  // Parts are the unit of work: the music alone would otherwise keep one thread busy longest.
  // The thread that finishes a clip's last part mixes it while the others go on.
  std::vector<std::vector<std::vector<float>>> parts(recipes.size());
  std::vector<std::atomic<size_t>> remaining(recipes.size());
  std::vector<std::optional<Clip>> mixed(recipes.size());
  std::vector<std::pair<size_t, size_t>> jobs;
  for (size_t r = 0; r < recipes.size(); ++r) {
    parts[r].resize(recipes[r].parts.size());
    remaining[r] = recipes[r].parts.size();
    if (recipes[r].parts.empty()) mixed[r].emplace(mixParts(recipes[r], {}));
    for (size_t p = 0; p < recipes[r].parts.size(); ++p) jobs.emplace_back(r, p);
  }
  // Longest first, so that no long part starts last.
  std::stable_sort(jobs.begin(), jobs.end(),
                   [&](const auto& a, const auto& b) { return recipes[a.first].duration > recipes[b.first].duration; });
  fanOut(jobs.size(), threads, [&](size_t j) {
    const auto [r, p] = jobs[j];
    parts[r][p] = renderPart(recipes[r], p);
    // The decrements order every part's writes before the last one's read.
    if (--remaining[r] > 0) return;
    mixed[r].emplace(mixParts(recipes[r], parts[r]));
    parts[r] = {};
  });
  std::vector<Clip> clips;
  for (auto& clip : mixed) clips.push_back(std::move(*clip));
  return clips;
}

}  // namespace engine::audio
