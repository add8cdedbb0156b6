// Parses clip recipes from JSON and resolves them to seconds and Hz.
// Depends on nlohmann-json; errors name the file, the clip and the field.
#include "engine/audio/ClipRecipe.hpp"

#include "engine/audio/Clip.hpp"
#include "engine/data/JsonText.hpp"
#include "engine/data/LoadContext.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string_view>
#include <sstream>

namespace engine::audio {

// Interpolates linearly between neighbouring points and holds the first value before them and the
// last value after them. With points (0, 100) and (2, 300), time 0.5 gives 150. A curve without
// points reads as 0.
double Curve::at(double t) const {
  if (points.empty()) return 0.0;
  if (t <= points.front().first) return points.front().second;
  for (size_t i = 1; i < points.size(); ++i) {
    const auto& [t1, v1] = points[i];
    if (t < t1) {
      // The earlier tests have shown that t is at or past t0 and before t1, so the division is
      // never by zero.
      const auto& [t0, v0] = points[i - 1];
      return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
    }
  }
  return points.back().second;
}

// An empty curve counts as constant: the test then runs on no point, so front() is not reached.
// Values are compared exactly, with no tolerance.
bool Curve::constant() const {
  return std::all_of(points.begin(), points.end(), [&](const auto& p) { return p.second == points.front().second; });
}

// The time factor must be above 0 to keep the times rising, which at() relies on.
void Curve::scale(double timeFactor, double valueFactor) {
  for (auto& [t, v] : points) {
    t *= timeFactor;
    v *= valueFactor;
  }
}

// Takes a capital letter, an optional # or b and one octave digit, and counts semitones from A4,
// which is number 69 and 440 Hz. C4 gives (4 + 1) * 12 + 0 = 60, about 261.63 Hz. Anything else,
// such as "c4" or "C10", gives nullopt.
std::optional<double> noteFrequency(const std::string& name) {
  static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
  int semitone = kSemitones[name[0] - 'A'];
  size_t i = 1;
  // The accidental may cross the octave: Cb4 becomes 60 - 1 = 59, the same number as B3. The digit
  // keeps the octave as written.
  if (name[i] == '#' || name[i] == 'b') semitone += name[i++] == '#' ? 1 : -1;
  // The length test comes first, so "C#" is refused before the missing octave digit is looked at.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
  const int midi = (name[i] - '0' + 1) * 12 + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

namespace {

using nlohmann::json;

// Thrown while one clip is read and caught in parseRecipes, which puts the file and clip name in
// front. The path is therefore relative to the clip, and empty when the clip itself is at fault.
struct RecipeError {
  std::string path;
  std::string message;
};

// An infinite upper bound is left out of the text: (0, infinity, exclusive) reads "above 0", while
// (0, 60, exclusive) reads "from 0 (exclusive) to 60".
std::string describeRange(double lo, double hi, bool loExclusive) {
  std::ostringstream s;
  s << "expected a number ";
  if (hi == std::numeric_limits<double>::infinity())
    s << (loExclusive ? "above " : "of at least ") << lo;
  else
    s << "from " << lo << (loExclusive ? " (exclusive)" : "") << " to " << hi;
  return s.str();
}

// As an upper bound this means "no limit"; an infinite value itself is still refused by the
// separate finite test.
constexpr double kInf = std::numeric_limits<double>::infinity();
// Bounds that keep absurd data from running out of memory or overflowing to infinity.
constexpr double kMaxSeconds = 60.0;
constexpr double kMaxGain = 100.0;

using Keys = std::initializer_list<std::string_view>;

// The fields shared by layers and tracks.
constexpr std::string_view kVoiceKeys[] = {"wave", "gain", "pan", "adsr", "pitch", "tremolo", "filter"};

// Reads one JSON object. Keys outside `allowed` (and the voice's, for a voice) are reported
// first: a misspelt field would otherwise show up only as a missing one.
class ObjectReader {
 public:
  // The reader keeps a reference to the JSON, which must outlive it. The object test has to come
  // first, as the key loop and later lookups expect an object.
  ObjectReader(const json& j, std::string where, Keys allowed, bool voice = false) : j_(j), path_(std::move(where)) {
    if (!j_.is_object()) throw RecipeError{path_, "expected an object"};
    auto known = [&](const std::string& key) {
      return std::find(allowed.begin(), allowed.end(), key) != allowed.end() ||
             (voice && std::find(std::begin(kVoiceKeys), std::end(kVoiceKeys), key) != std::end(kVoiceKeys));
    };
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (!known(it.key())) throw RecipeError{path(it.key()), "unknown field"};
  }

  // Builds the dotted name shown in errors, such as "layers[0].filter.cutoff". The clip's own
  // reader has an empty path, so its fields appear without a leading dot.
  std::string path(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }

  // A key holding JSON null still gives a pointer, so it fails the type checks instead of counting
  // as absent.
  const json* get(const std::string& key) const {
    auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
  }

  // Absent gives nullopt, but a present value of the wrong type or out of range throws, so a
  // fallback cannot hide a bad number.
  std::optional<double> optionalNumber(const std::string& key, double lo, double hi, bool loExclusive = false) {
    const json* v = get(key);
    if (!v) return std::nullopt;
    if (!v->is_number()) throw RecipeError{path(key), describeRange(lo, hi, loExclusive)};
    const double x = v->get<double>();
    if (!std::isfinite(x) || x < lo || x > hi || (loExclusive && x == lo))
      throw RecipeError{path(key), describeRange(lo, hi, loExclusive)};
    return x;
  }

  double number(const std::string& key, double fallback, double lo, double hi, bool loExclusive = false) {
    return optionalNumber(key, lo, hi, loExclusive).value_or(fallback);
  }

  double requiredNumber(const std::string& key, double lo, double hi, bool loExclusive = false) {
    auto x = optionalNumber(key, lo, hi, loExclusive);
    if (!x) throw RecipeError{path(key), "missing; " + describeRange(lo, hi, loExclusive)};
    return *x;
  }

  bool boolean(const std::string& key, bool fallback) {
    const json* v = get(key);
    if (!v) return fallback;
    if (!v->is_boolean()) throw RecipeError{path(key), "expected true or false"};
    return v->get<bool>();
  }

  // One of `names`, returned as its index.
  template <size_t N>
  std::optional<int> choice(const std::string& key, const char* const (&names)[N]) {
    const json* v = get(key);
    if (!v) return std::nullopt;
    // The string test sits in the loop condition so that a value of another type skips the
    // comparisons and gets the list of choices as its error.
    for (size_t i = 0; i < N && v->is_string(); ++i)
      if (v->get<std::string>() == names[i]) return int(i);
    std::string list;
    for (size_t i = 0; i < N; ++i) list += (i ? ", " : "") + std::string(names[i]);
    throw RecipeError{path(key), "expected one of " + list};
  }

  std::optional<ObjectReader> object(const std::string& key, Keys allowed) {
    const json* v = get(key);
    if (!v) return std::nullopt;
    return ObjectReader(*v, path(key), allowed);
  }

  // A number, or [[time, value], ...] with rising times from 0; values checked against lo.
  std::optional<Curve> curve(const std::string& key, double lo, bool loExclusive) {
    const json* v = get(key);
    if (!v) return std::nullopt;
    const std::string where = path(key);
    const std::string range = describeRange(lo, kInf, loExclusive);
    auto checkValue = [&](const json& x, const std::string& at) {
      // A value that is not a number becomes NaN, which the finite test refuses, so both kinds of
      // bad value share one error.
      const double d = x.is_number() ? x.get<double>() : std::nan("");
      if (!std::isfinite(d) || d < lo || (loExclusive && d == lo)) throw RecipeError{at, range};
      return d;
    };
    Curve c;
    if (v->is_number()) {
      // A plain number becomes one point at time 0, which at() then returns for every time.
      c.points = {{0.0, checkValue(*v, where)}};
      return c;
    }
    if (!v->is_array() || v->empty()) throw RecipeError{where, "expected a number or [[time, value], ...]"};
    // Drops any points a new Curve starts with, since the test for rising times must compare
    // against points read here.
    c.points.clear();
    for (size_t i = 0; i < v->size(); ++i) {
      const json& p = (*v)[i];
      const std::string at = where + "[" + std::to_string(i) + "]";
      if (!p.is_array() || p.size() != 2 || !p[0].is_number()) throw RecipeError{at, "expected [time, value]"};
      const double t = p[0].get<double>();
      // Equal times are refused as well as falling ones. The first time may be later than 0; the
      // curve then holds its first value until that point.
      if (!std::isfinite(t) || t < 0.0 || (!c.points.empty() && t <= c.points.back().first))
        throw RecipeError{at, "times must rise from 0"};
      c.points.emplace_back(t, checkValue(p[1], at));
    }
    return c;
  }

 private:
  const json& j_;
  std::string path_;
};

// The order must match the Wave enumerators, because readVoice casts the index straight to Wave.
constexpr const char* kWaves[] = {"sine", "square", "saw", "triangle", "noise"};
// The order must match FilterType from its value 1 on: readVoice adds 1 to the index, so lowpass,
// at index 0, becomes 1.
constexpr const char* kFilters[] = {"lowpass", "highpass", "bandpass"};

// Reads the fields that layers and tracks share, still in the recipe's own times and frequencies;
// readClip applies stretch and pitch later. The channel count must already be known, because pan
// is refused in mono clips.
Voice readVoice(ObjectReader& r, int channels) {
  Voice v;
  const auto wave = r.choice("wave", kWaves);
  if (!wave) throw RecipeError{r.path("wave"), "missing; expected one of sine, square, saw, triangle, noise"};
  v.wave = Wave(*wave);
  v.gain = r.number("gain", 1.0, 0.0, kMaxGain);
  if (auto pan = r.optionalNumber("pan", -1.0, 1.0)) {
    if (channels != 2) throw RecipeError{r.path("pan"), "only for stereo clips (channels 2)"};
    v.pan = *pan;
  }
  if (auto a = r.object("adsr", {"attack", "decay", "sustain", "release"})) {
    // Each missing envelope field keeps the default that Voice gave it, so a recipe may set just
    // one of the four.
    v.adsr.attack = a->number("attack", v.adsr.attack, 0.0, kInf);
    v.adsr.decay = a->number("decay", v.adsr.decay, 0.0, kInf);
    v.adsr.sustain = a->number("sustain", v.adsr.sustain, 0.0, 1.0);
    v.adsr.release = a->number("release", v.adsr.release, 0.0, kInf);
  }
  if (auto pitch = r.curve("pitch", 0.0, true)) v.pitch = *pitch;
  if (auto t = r.object("tremolo", {"rate", "depth"})) {
    v.tremoloRate = t->requiredNumber("rate", 0.0, kInf, true);
    v.tremoloDepth = t->requiredNumber("depth", 0.0, 1.0);
  }
  if (auto f = r.object("filter", {"type", "cutoff", "q"})) {
    const auto type = f->choice("type", kFilters);
    if (!type) throw RecipeError{f->path("type"), "missing; expected one of lowpass, highpass, bandpass"};
    v.filter.type = FilterType(*type + 1);
    auto cutoff = f->curve("cutoff", 0.0, true);
    if (!cutoff) throw RecipeError{f->path("cutoff"), "missing; expected Hz or [[time, Hz], ...]"};
    v.filter.cutoff = *cutoff;
    v.filter.q = f->number("q", v.filter.q, 0.0, 50.0, true);
  }
  return v;
}

// Notes of a track in beats; `length` is the track's length in beats.
struct BeatTrack {
  std::vector<Note> notes;
  double length = 0.0;
};

// Each token except "|" moves the track on by one step. With step 0.25, "C4 - . x" gives C4 at
// beat 0 lasting 0.5, a rest, then a hit at beat 0.75, and a track length of 1 beat.
BeatTrack readNotes(const std::string& text, double step, std::optional<double> hitFreq, const std::string& where) {
  BeatTrack track;
  std::istringstream in(text);
  std::string token;
  size_t lastChord = 0;  // notes of the previous token, at the end of `track.notes`
  for (int index = 0; in >> token; ++index) {
    const std::string at = where + ": token " + std::to_string(index) + " '" + token + "'";
    // A bar line takes no time and leaves lastChord alone, so "C4 | -" holds the note across the
    // bar. It still counts in the token index of errors.
    if (token == "|") continue;
    const double beat = track.length;
    track.length += step;
    if (token == ".") {
      lastChord = 0;
      continue;
    }
    if (token == "-") {
      if (lastChord == 0) throw RecipeError{at, "nothing to hold"};
      // Lengthens the whole chord: after "C4+E4" the last two notes both grow by a step.
      for (size_t i = track.notes.size() - lastChord; i < track.notes.size(); ++i) track.notes[i].length += step;
      continue;
    }
    lastChord = 0;
    std::istringstream chord(token + "+");  // so that a trailing '+' leaves an empty name
    for (std::string name; std::getline(chord, name, '+'); ++lastChord) {
      // A hit takes the track's freq, which is empty when the field is missing and so leads to the
      // error below. Noise tracks pass 0 and need no field.
      std::optional<double> freq = name == "x" ? hitFreq : noteFrequency(name);
      if (!freq)
        throw RecipeError{at, name == "x" ? "a hit needs the track's freq"
                                          : "expected a note (C4, F#3, Bb2, chords "
                                            "joined by '+'), x, '.', '-' or '|'"};
      track.notes.push_back({beat, step, *freq});
    }
  }
  return track;
}

// Hands each array item to fn as a voice reader whose path carries the index, such as "tracks[1]".
// A missing list is accepted here; readClip later refuses a clip with neither layers nor tracks.
template <class Fn>
void forEachItem(ObjectReader& r, const std::string& key, Keys allowed, Fn&& fn) {
  const json* list = r.get(key);
  if (!list) return;
  if (!list->is_array()) throw RecipeError{r.path(key), "expected an array"};
  for (size_t i = 0; i < list->size(); ++i)
    fn(ObjectReader((*list)[i], r.path(key) + "[" + std::to_string(i) + "]", allowed, true));
}

double snapToWholeCycles(double rate, double duration) { return std::max(1.0, std::round(rate * duration)) / duration; }

// Works in two passes: the parts are read first, because the tracks' beats and releases may decide
// the duration, and then all times and frequencies are scaled and fitted to that duration.
ClipRecipe readClip(const std::string& name, const json& j) {
  // `from` was merged in by the caller.
  ObjectReader r(j, "",
                 {"from", "channels", "loop", "seed", "gain", "normalize", "pitch", "stretch", "duration", "tempo",
                  "beats", "layers", "tracks"});
  ClipRecipe clip;
  clip.name = name;
  if (const json* channels = r.get("channels")) {
    // Text, null or a boolean equals neither number, so it is refused here and the conversion
    // below meets just 1 or 2.
    if (*channels != 1 && *channels != 2) throw RecipeError{"channels", "expected 1 or 2"};
    clip.channels = channels->get<int>();
  }
  clip.loop = r.boolean("loop", false);
  if (const json* seed = r.get("seed")) {
    // A whole number too large for long long turns negative in the conversion, so the first
    // comparison refuses it.
    if (!seed->is_number_integer() || seed->get<long long>() < 0 ||
        seed->get<long long>() > std::numeric_limits<std::uint32_t>::max())
      throw RecipeError{"seed", "expected a whole number from 0 to 4294967295"};
    clip.seed = seed->get<std::uint32_t>();
  }
  clip.gain = r.number("gain", 1.0, 0.0, kMaxGain);
  clip.normalize = r.optionalNumber("normalize", 0.0, 1.0, true);
  const double pitch = r.number("pitch", 1.0, 0.0, 100.0, true);
  const double stretch = r.number("stretch", 1.0, 0.0, 100.0, true);
  const auto duration = r.optionalNumber("duration", 0.0, kMaxSeconds, true);
  const auto tempo = r.optionalNumber("tempo", 0.0, 10000.0, true);
  const auto beats = r.optionalNumber("beats", 0.0, kInf, true);

  std::vector<Part> layers;
  // Runs parallel to layers. A layer without a length is filled in after the clip's duration is
  // known, so its note starts with length 0.
  std::vector<std::optional<double>> layerLengths;
  forEachItem(r, "layers", {"freq", "start", "length"}, [&](ObjectReader l) {
    Part part;
    part.voice = readVoice(l, clip.channels);
    const auto freq = l.optionalNumber("freq", 0.0, kInf, true);
    if (part.voice.wave == Wave::Noise && freq) throw RecipeError{l.path("freq"), "noise has no frequency"};
    if (part.voice.wave != Wave::Noise && !freq) throw RecipeError{l.path("freq"), "missing; expected Hz above 0"};
    part.notes.push_back({l.number("start", 0.0, 0.0, kInf), 0.0, freq.value_or(0.0)});
    layerLengths.push_back(l.optionalNumber("length", 0.0, kInf, true));
    if (clip.loop && !layerLengths.back()) {
      // It sounds throughout the loop, so it never starts or ends: no envelope.
      if (l.get("start") || l.get("adsr"))
        throw RecipeError{l.path(l.get("start") ? "start" : "adsr"),
                          "a layer that sounds throughout a loop has none; give it a length"};
      part.voice.adsr = {0.0, 0.0, 1.0, 0.0};
    }
    layers.push_back(std::move(part));
  });

  std::vector<Part> tracks;
  double trackBeats = 0.0;
  double trackRelease = 0.0;
  forEachItem(r, "tracks", {"freq", "notes", "step"}, [&](ObjectReader t) {
    Part part;
    part.voice = readVoice(t, clip.channels);
    const double step = t.number("step", 0.25, 0.0, kInf, true);
    const auto hitFreq =
        part.voice.wave == Wave::Noise ? std::optional(0.0) : t.optionalNumber("freq", 0.0, kInf, true);
    if (part.voice.wave == Wave::Noise && t.get("freq")) throw RecipeError{t.path("freq"), "noise has no frequency"};
    const json* notes = t.get("notes");
    if (!notes || !notes->is_string()) throw RecipeError{t.path("notes"), "missing; expected a string of notes"};
    BeatTrack beatTrack = readNotes(notes->get<std::string>(), step, hitFreq, t.path("notes"));
    // The longest track sets the clip's beats, and the longest release, still unstretched, sets
    // the tail added after them.
    trackBeats = std::max(trackBeats, beatTrack.length);
    trackRelease = std::max(trackRelease, part.voice.adsr.release);
    part.notes = std::move(beatTrack.notes);
    tracks.push_back(std::move(part));
  });

  if (layers.empty() && tracks.empty()) throw RecipeError{"layers", "a clip needs at least one layer or track"};
  if (tracks.empty() && (tempo || beats)) throw RecipeError{tempo ? "tempo" : "beats", "only for clips with tracks"};
  if (!tracks.empty() && !tempo) throw RecipeError{"tempo", "missing; clips with tracks need a tempo in bpm"};
  const double secondsPerBeat = tempo ? 60.0 / *tempo : 0.0;
  // A given duration wins over the tracks. Otherwise 8 beats at 120 bpm with a 0.3 s release give
  // 8 * 0.5 + 0.3 = 4.3 s, or 4 s in a loop, where a tail would delay the next pass.
  if (duration)
    clip.duration = *duration;
  else if (!tracks.empty())
    clip.duration = beats.value_or(trackBeats) * secondsPerBeat + (clip.loop ? 0.0 : trackRelease);
  else
    throw RecipeError{"duration", "missing; clips without tracks need a duration in seconds"};

  // Stretch every time, then round to whole frames so the synthesiser and the loop agree.
  if (clip.duration * stretch > kMaxSeconds) throw RecipeError{duration ? "duration" : "tracks", "longer than 60 s"};
  // Even the shortest clip keeps one frame. This must come before the layers are fitted, as their
  // start check, default lengths and whole cycles use the rounded duration.
  clip.duration = std::max(1.0, std::round(clip.duration * stretch * kSampleRate)) / kSampleRate;
  // A stretch of 2 doubles the times and halves the tremolo rate. The clip's pitch moves the
  // filter cutoff here and the note frequencies below, so the pitch curve keeps its values.
  auto scaleVoice = [&](Voice& v) {
    v.adsr.attack *= stretch;
    v.adsr.decay *= stretch;
    v.adsr.release *= stretch;
    v.pitch.scale(stretch, 1.0);
    v.tremoloRate /= stretch;
    v.filter.cutoff.scale(stretch, pitch);
  };
  for (size_t i = 0; i < layers.size(); ++i) {
    Part& part = layers[i];
    Note& note = part.notes.front();
    scaleVoice(part.voice);
    note.start *= stretch;
    note.freq *= pitch;
    const std::string at = "layers[" + std::to_string(i) + "]";
    if (note.start >= clip.duration) throw RecipeError{at + ".start", "at or after the clip's end"};
    // The default length leaves room for the release, already stretched by scaleVoice: a 2 s clip
    // with start 0.5 and release 0.3 gives 1.2 s. A release longer than the time left gives 0.
    note.length = layerLengths[i] ? *layerLengths[i] * stretch
                                  : std::max(0.0, clip.duration - note.start - part.voice.adsr.release);
    // Drones in a loop repeat seamlessly only with whole cycles per clip.
    if (clip.loop && !layerLengths[i]) {
      // Comes after pitch and rounding, since either would spoil the whole cycles. Noise has
      // frequency 0 and is left alone.
      if (note.freq > 0.0) note.freq = snapToWholeCycles(note.freq, clip.duration);
      if (part.voice.tremoloRate > 0.0)
        part.voice.tremoloRate = snapToWholeCycles(part.voice.tremoloRate, clip.duration);
    }
  }
  for (Part& part : tracks) {
    scaleVoice(part.voice);
    for (Note& note : part.notes) {
      // Turns beats into stretched seconds: at 120 bpm with stretch 2, beat 3 starts at 3 * 0.5 *
      // 2 = 3 s.
      note.start *= secondsPerBeat * stretch;
      note.length *= secondsPerBeat * stretch;
      note.freq *= pitch;
    }
  }
  clip.parts = std::move(layers);
  clip.parts.insert(clip.parts.end(), std::make_move_iterator(tracks.begin()), std::make_move_iterator(tracks.end()));
  return clip;
}

// The clip's JSON with its `from` chain merged in, base first.
json resolveFrom(const json& clips, const std::string& name, std::set<std::string>& seen) {
  const json& j = clips.at(name);
  if (!j.is_object() || !j.contains("from")) return j;
  const json& from = j["from"];
  if (!from.is_string()) throw RecipeError{"from", "expected a clip name"};
  const std::string base = from.get<std::string>();
  if (!clips.contains(base)) throw RecipeError{"from", "no clip named '" + base + "'"};
  // The set starts with the clip's own name, so for a from b and b from a the second step finds a
  // already there and stops before the recursion runs on without end.
  if (!seen.insert(base).second) throw RecipeError{"from", "'" + base + "' leads back to itself"};
  json merged = resolveFrom(clips, base, seen);
  json patch = j;
  patch.erase("from");
  // Objects merge field by field, arrays are replaced whole and a null removes the base's field. A
  // base adsr with attack 0.1 and release 0.2, patched with release 0.5, keeps the attack; a new
  // layers list replaces the old one.
  merged.merge_patch(patch);
  return merged;
}

}  // namespace

// Appends to out and error without clearing them. A fault in the document's outer shape ends the
// call at once, while a fault in one clip costs just that clip and makes the result false.
bool parseRecipes(const std::string& text, const std::string& origin, std::vector<ClipRecipe>& out,
                  std::string& error) {
  auto fail = [&](const std::string& line) {
    error += (error.empty() ? "" : "\n") + origin + ": " + line;
    return false;
  };
  json doc;
  try {
    doc = parseJson(text, origin);  // bounded depth: the recipes are copied recursively below
  } catch (const LoadError& e) {
    error += (error.empty() ? "" : "\n") + std::string(e.what());
    return false;
  }
  if (!doc.is_object() || !doc.contains("clips") || !doc["clips"].is_object())
    return fail("expected {\"clips\": {\"<name>\": {...}, ...}}");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "clips") return fail(it.key() + ": unknown field");
  bool ok = true;
  const json& clips = doc["clips"];
  for (auto it = clips.begin(); it != clips.end(); ++it) {
    try {
      std::set<std::string> seen{it.key()};
      // The merged JSON is a temporary that lives until this statement ends, which is long enough
      // for the readers that refer to it. When reading throws, nothing has been added to out.
      out.push_back(readClip(it.key(), resolveFrom(clips, it.key(), seen)));
    } catch (const RecipeError& e) {
      ok = fail("clip '" + it.key() + "': " + (e.path.empty() ? "" : e.path + ": ") + e.message);
    } catch (const json::exception& e) {
      ok = fail("clip '" + it.key() + "': " + e.what());
    }
  }
  return ok;
}

}  // namespace engine::audio
