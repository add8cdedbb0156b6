// Recipe parsing: every bad field is reported with its clip and path, good clips still load,
// and notes, variants and loops resolve to the right seconds and Hz. Depends on engine_audio.
#include "engine/audio/ClipRecipe.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine::audio;

namespace {

// Gives recipe text to parseRecipes and checks either the error string or the resolved clips:
// seconds, Hz, notes and envelopes after tempo, inheritance and loop rules have been applied. A
// false return does not mean an empty result, since valid clips are still delivered beside the
// messages for the bad ones. Clips come out ordered by name, which the tests rely on when they
// index the output. Note names and curves are also tested directly, without going through JSON.
std::string clipsWith(const std::string& name, const std::string& body) {
  return R"({"clips": {")" + name + R"(": )" + body + "}}";
}

// The expected parts are searched for one by one, so a text with several faults can list a message
// for each, and wording outside the parts may change freely.
struct BadRecipe {
  const char* text;
  std::vector<const char*> expected;  // substrings of the error
};

}  // namespace

TEST(ClipRecipe, BadFieldsNameTheClipAndTheField) {
  // Some rows rest on arithmetic or counting. A duration of 50 is within the limit, but a stretch
  // of 2 makes it 100 s, so the check must come after scaling. Bar signs count as tokens: in "C4 |
  // E4 H4" the bad note is token 3, counting from 0. Two variants that name each other must each
  // get a message instead of sending the parser round in circles. In the last row, column 34,
  // counting from 1, is the brace after the trailing comma.
  const BadRecipe cases[] = {
      {R"({"clips": {"beep": {"duration": 0.1, "layers": [{"wave": "sine", "frq": 440}]}}})",
       {"test.json: clip 'beep': layers[0].frq: unknown field"}},
      {R"({"clips": {"beep": {"duration": 0.1, "layers": [{"wave": "sawtooth", "freq": 440}]}}})",
       {"clip 'beep': layers[0].wave: expected one of sine, square, saw, triangle, noise"}},
      {R"({"clips": {"beep": {"duration": 0.1, "layers": [{"freq": 440}]}}})",
       {"clip 'beep': layers[0].wave: missing"}},
      {R"({"clips": {"hum": {"duration": 0.1, "layers": [{"wave": "sine", "freq": 440, "adsr": {"sustain": 2}}]}}})",
       {"clip 'hum': layers[0].adsr.sustain: expected a number from 0 to 1"}},
      {R"({"clips": {"hum": {"duration": 0.1, "layers": [{"wave": "sine", "freq": 440, "adsr": {"atack": 0.1}}]}}})",
       {"clip 'hum': layers[0].adsr.atack: unknown field"}},
      {R"({"clips": {"hum": {"duration": 0.1, "layers": [{"wave": "sine", "freq": "high"}]}}})",
       {"clip 'hum': layers[0].freq: expected a number above 0"}},
      {R"({"clips": {"hum": {"duration": 0.1, "layers": [{"wave": "sine"}]}}})",
       {"clip 'hum': layers[0].freq: missing"}},
      {R"({"clips": {"hiss": {"duration": 0.1, "layers": [{"wave": "noise", "freq": 100}]}}})",
       {"clip 'hiss': layers[0].freq: noise has no frequency"}},
      {R"({"clips": {"hum": {"layers": [{"wave": "sine", "freq": 440}]}}})", {"clip 'hum': duration: missing"}},
      {R"({"clips": {"hum": {"duration": -1, "layers": [{"wave": "sine", "freq": 440}]}}})",
       {"clip 'hum': duration: expected a number from 0 (exclusive) to 60"}},
      {R"({"clips": {"hum": {"duration": 0.1}}})", {"clip 'hum': layers: a clip needs at least one layer or track"}},
      {R"({"clips": {"hum": {"duration": 50, "stretch": 2, "layers": [{"wave": "sine", "freq": 440}]}}})",
       {"clip 'hum': duration: longer than 60 s"}},
      {R"({"clips": {"hum": {"duration": 1, "layers": [{"wave": "sine", "freq": 440, "gain": 1e300}]}}})",
       {"clip 'hum': layers[0].gain: expected a number from 0 to 100"}},
      {R"({"clips": {"hum": {"duration": 0.1, "channels": 3, "layers": [{"wave": "sine", "freq": 440}]}}})",
       {"clip 'hum': channels: expected 1 or 2"}},
      {R"({"clips": {"hum": {"duration": 0.1, "layers": [{"wave": "sine", "freq": 440, "pan": 0.5}]}}})",
       {"clip 'hum': layers[0].pan: only for stereo clips"}},
      {R"({"clips": {"hum": {"duration": 0.1, "layers": [{"wave": "sine", "freq": 440, "start": 0.2}]}}})",
       {"clip 'hum': layers[0].start: at or after the clip's end"}},
      {R"({"clips": {"hum": {"duration": 1, "layers": [{"wave": "sine", "freq": 440,
             "filter": {"type": "lowpass", "cutoff": [[0, 800], [0.5, 900], [0.4, 100]]}}]}}})",
       {"clip 'hum': layers[0].filter.cutoff[2]: times must rise from 0"}},
      {R"({"clips": {"hum": {"duration": 1, "layers": [{"wave": "sine", "freq": 440, "filter": {"cutoff": 800}}]}}})",
       {"clip 'hum': layers[0].filter.type: missing"}},
      {R"({"clips": {"hum": {"duration": 1, "layers": [{"wave": "sine", "freq": 440, "tremolo": {"rate": 5}}]}}})",
       {"clip 'hum': layers[0].tremolo.depth: missing"}},
      {R"({"clips": {"hum": {"duration": 1, "loop": true, "layers": [{"wave": "sine", "freq": 440, "adsr": {"attack": 0.1}}]}}})",
       {"clip 'hum': layers[0].adsr: a layer that sounds throughout a loop has none"}},
      {R"({"clips": {"tune": {"layers": [], "tracks": [{"wave": "square", "notes": "C4 E4"}]}}})",
       {"clip 'tune': tempo: missing"}},
      {R"({"clips": {"tune": {"tempo": 120, "tracks": [{"wave": "square", "notes": "C4 | E4 H4"}]}}})",
       {"clip 'tune': tracks[0].notes: token 3 'H4': expected a note"}},
      {R"({"clips": {"tune": {"tempo": 120, "tracks": [{"wave": "square", "notes": ". - C4"}]}}})",
       {"clip 'tune': tracks[0].notes: token 1 '-': nothing to hold"}},
      {R"({"clips": {"tune": {"tempo": 120, "tracks": [{"wave": "square", "notes": "C4+ E4"}]}}})",
       {"clip 'tune': tracks[0].notes: token 0 'C4+'"}},
      {R"({"clips": {"tune": {"tempo": 120, "tracks": [{"wave": "sine", "notes": "x . x"}]}}})",
       {"clip 'tune': tracks[0].notes: token 0 'x': a hit needs the track's freq"}},
      {R"({"clips": {"tune": {"tempo": 120, "tracks": [{"wave": "sine", "notes": 5}]}}})",
       {"clip 'tune': tracks[0].notes: missing; expected a string of notes"}},
      {R"({"clips": {"tune": {"duration": 1, "tempo": 120, "layers": [{"wave": "sine", "freq": 440}]}}})",
       {"clip 'tune': tempo: only for clips with tracks"}},
      {R"({"clips": {"crash2": {"from": "crsh", "seed": 3}}})", {"clip 'crash2': from: no clip named 'crsh'"}},
      {R"({"clips": {"a": {"from": "b"}, "b": {"from": "a"}}})",
       {"clip 'a': from: 'a' leads back to itself", "clip 'b': from: 'b' leads back to itself"}},
      {R"({"clips": {"hum": 5}})", {"test.json: clip 'hum': expected an object"}},
      {R"({"clips": {"hum": {"duration": 1, "seed": -2, "layers": [{"wave": "sine", "freq": 440}]}}})",
       {"clip 'hum': seed: expected a whole number"}},
      {R"({"clip": {}})", {"test.json: "}},
      {R"({"clips": {}, "extra": 1})", {"test.json: extra: unknown field"}},
      {R"({"clips": {"hum": {"duration": 1,}}})", {"test.json: line 1, column 34: bad JSON (parse error"}},
  };
  for (const BadRecipe& c : cases) {
    // Fresh for each row, so that no clip or message from an earlier row can satisfy the checks.
    std::vector<ClipRecipe> out;
    std::string error;
    EXPECT_FALSE(parseRecipes(c.text, "test.json", out, error)) << c.text;
    // No row contains a valid clip, so nothing may be delivered.
    EXPECT_TRUE(out.empty()) << c.text;
    for (const char* part : c.expected) EXPECT_NE(error.find(part), std::string::npos) << error;
  }
}

TEST(ClipRecipe, GoodClipsLoadBesideABadOne) {
  const std::string text = R"({"clips": {
        "good": {"duration": 0.5, "layers": [{"wave": "sine", "freq": 440}]},
        "bad": {"duration": 0.5, "layers": [{"wave": "sine", "freq": 440, "gian": 2}]},
        "alsoGood": {"duration": 0.25, "layers": [{"wave": "noise"}]}}})";
  std::vector<ClipRecipe> out;
  std::string error;
  EXPECT_FALSE(parseRecipes(text, "mixed.json", out, error));
  EXPECT_EQ(error, "mixed.json: clip 'bad': layers[0].gian: unknown field");
  ASSERT_EQ(out.size(), 2u);
  // "alsoGood" is last in the text but first here, because the output is ordered by name.
  EXPECT_EQ(out[0].name, "alsoGood");
  EXPECT_EQ(out[1].name, "good");
}

TEST(ClipRecipe, NoteNames) {
  // Equal temperament around A4 = 440 Hz, a factor of 2^(1/12) per semitone. C4 is 9 semitones
  // below A4: 440 * 2^(-9/12) = 261.6256. F#3 is 15 below: 440 * 2^(-15/12) = 184.9972.
  const std::pair<const char*, double> good[] = {{"A4", 440.0},     {"C4", 261.6256}, {"F#3", 184.9972},
                                                 {"Bb2", 116.5409}, {"A0", 27.5},     {"C8", 4186.009}};
  for (const auto& [name, hz] : good) {
    ASSERT_TRUE(noteFrequency(name)) << name;
    EXPECT_NEAR(*noteFrequency(name), hz, 1e-3) << name;
  }
  // Rejected are an unknown letter, a missing octave, an octave of two digits, a lower-case
  // letter, the empty string and "x", which is a hit in a track but not a note name.
  for (const char* bad : {"H4", "A", "A10", "Cb", "c4", "", "A#", "x"}) EXPECT_FALSE(noteFrequency(bad)) << bad;
}

TEST(ClipRecipe, CurvesInterpolateAndHold) {
  Curve c;
  c.points = {{0.1, 100.0}, {0.3, 300.0}, {0.5, 100.0}};
  // Before the first point the curve holds that point's value; it does not extend the slope
  // backwards.
  EXPECT_DOUBLE_EQ(c.at(0.0), 100.0);
  // Halfway from 0.1 to 0.3, so 100 + 0.5 * (300 - 100) = 200.
  EXPECT_DOUBLE_EQ(c.at(0.2), 200.0);
  EXPECT_DOUBLE_EQ(c.at(0.4), 200.0);
  EXPECT_DOUBLE_EQ(c.at(9.0), 100.0);
  // The first and last values are equal, so comparing just the ends would wrongly call this curve
  // constant.
  EXPECT_FALSE(c.constant());
}

TEST(ClipRecipe, TracksResolveBeatsToSeconds) {
  // At 120 beats a minute a beat lasts 0.5 s and a step, a quarter of it, 0.125 s. C4 starts at
  // step 0, "-" holds it through step 1 and "." rests at step 2. The bar sign takes no time, so
  // the chord falls on step 3 at 0.375 s and the hit on step 4 at 0.5 s.
  const std::string text = clipsWith("tune", R"({"tempo": 120, "tracks": [
        {"wave": "square", "adsr": {"release": 0.1}, "notes": "C4 - . | A4+C5 x", "freq": 50}]})");
  std::vector<ClipRecipe> out;
  std::string error;
  ASSERT_TRUE(parseRecipes(text, "t", out, error)) << error;
  const ClipRecipe& clip = out.at(0);
  // 5 steps of a sixteenth at 120 bpm, plus the release of the last note.
  EXPECT_NEAR(clip.duration, 5 * 0.125 + 0.1, 1e-4);
  const std::vector<Note>& notes = clip.parts.at(0).notes;
  // C4, the two chord notes and the hit. A hold lengthens the note before it and a rest leaves a
  // gap; neither adds an entry.
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_DOUBLE_EQ(notes[0].start, 0.0);
  EXPECT_DOUBLE_EQ(notes[0].length, 0.25);  // held for a second step
  EXPECT_NEAR(notes[0].freq, 261.6256, 1e-3);
  EXPECT_DOUBLE_EQ(notes[1].start, 0.375);
  EXPECT_DOUBLE_EQ(notes[2].start, 0.375);  // a chord sounds together
  EXPECT_NEAR(notes[2].freq, 523.2511, 1e-3);
  EXPECT_DOUBLE_EQ(notes[3].start, 0.5);
  // A hit has no pitch of its own and takes the track's freq.
  EXPECT_DOUBLE_EQ(notes[3].freq, 50.0);
}

TEST(ClipRecipe, VariantsInheritAndScale) {
  const std::string text = R"({"clips": {
        "base": {"duration": 0.5, "seed": 4, "layers": [{"wave": "sine", "freq": 200, "adsr": {"decay": 0.2, "sustain": 0},
                 "filter": {"type": "lowpass", "cutoff": [[0, 1000], [0.4, 500]]}}]},
        "low": {"from": "base", "pitch": 0.5, "stretch": 2},
        "other": {"from": "low", "seed": 9, "normalize": 0.5}}})";
  std::vector<ClipRecipe> out;
  std::string error;
  ASSERT_TRUE(parseRecipes(text, "t", out, error)) << error;
  ASSERT_EQ(out.size(), 3u);
  const ClipRecipe& low = out[1];
  ASSERT_EQ(low.name, "low");
  // Stretch multiplies times: 0.5 s * 2 = 1 s.
  EXPECT_DOUBLE_EQ(low.duration, 1.0);
  EXPECT_EQ(low.seed, 4u);
  const Part& part = low.parts.at(0);
  // Pitch multiplies frequencies: 200 Hz * 0.5 = 100 Hz.
  EXPECT_DOUBLE_EQ(part.notes.at(0).freq, 100.0);
  // Envelope times stretch with the clip, 0.2 s * 2 = 0.4 s; otherwise the decay would end too
  // early in the longer sound.
  EXPECT_DOUBLE_EQ(part.voice.adsr.decay, 0.4);
  // Both factors act on the cutoff curve: its point at 0.4 s and 500 Hz moves to 0.8 s and 250 Hz.
  EXPECT_DOUBLE_EQ(part.voice.filter.cutoff.at(0.8), 250.0);
  // A variant of a variant takes both; its own fields win.
  const ClipRecipe& other = out[2];
  EXPECT_EQ(other.seed, 9u);
  // The stretch inherited through "low" counts once: applying it again would give 2 s.
  EXPECT_DOUBLE_EQ(other.duration, 1.0);
  // An unset value reads as 0 here and fails the check, instead of being dereferenced.
  EXPECT_DOUBLE_EQ(other.normalize.value_or(0.0), 0.5);
}

TEST(ClipRecipe, LoopDronesSnapToWholeCycles) {
  // The first layer has neither start nor length, so it sounds across the loop point and must meet
  // itself there. The second runs from 0.1 s for 0.2 s, within the 0.5 s clip, and has no such
  // need.
  const std::string text = clipsWith("hum", R"({"duration": 0.5, "loop": true, "layers": [
        {"wave": "saw", "freq": 55.3, "tremolo": {"rate": 7.3, "depth": 0.5}},
        {"wave": "sine", "freq": 55.3, "start": 0.1, "length": 0.2}]})");
  std::vector<ClipRecipe> out;
  std::string error;
  ASSERT_TRUE(parseRecipes(text, "t", out, error)) << error;
  const ClipRecipe& clip = out.at(0);
  const Part& drone = clip.parts.at(0);
  // 55.3 Hz for 0.5 s is 27.65 cycles, rounded to 28, so the pitch becomes 56 Hz. With a whole
  // number of cycles the wave ends at the phase it began with.
  EXPECT_DOUBLE_EQ(drone.notes.at(0).freq * clip.duration, 28.0);
  // The tremolo is rounded the same way, from 3.65 cycles to 4; otherwise the loudness would jump
  // at the seam.
  EXPECT_DOUBLE_EQ(drone.voice.tremoloRate * clip.duration, 4.0);
  EXPECT_DOUBLE_EQ(drone.notes.at(0).length, clip.duration);
  // An attack would fade the drone in again on each repeat.
  EXPECT_DOUBLE_EQ(drone.voice.adsr.attack, 0.0);
  // A note with its own length keeps its pitch and envelope.
  EXPECT_DOUBLE_EQ(clip.parts.at(1).notes.at(0).freq, 55.3);
}
