// Recipes that describe how to synthesise clips, and their parser from JSON text.
// Depends on nlohmann-json (inside the .cpp only).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Recipe file: {"clips": {"<name>": <clip>, ...}}. Unknown fields are errors, so typos show.
//
// clip:   channels 1|2 (1), duration s (needed unless it has tracks), tempo bpm (needed with
//         tracks), beats (clip length in beats; default: the longest track), loop bool (false;
//         true makes the clip repeat seamlessly: tails past the end wrap onto the start, and a
//         layer without length is a drone that sounds throughout, with no start or adsr, its
//         rates snapped to whole cycles), seed int (1, noise), gain (1), normalize (peak),
//         pitch (1, scales every frequency), stretch (1, scales every time), layers [], tracks [],
//         from "<clip>" (start from that clip's recipe; fields given here replace its fields).
// voice (the sound of a layer or of a track's notes):
//         wave sine|square|saw|triangle|noise, gain (1), pan -1..1 (0, stereo clips only),
//         adsr {attack, decay, sustain 0..1, release} (0.005, 0, 1, 0.01), pitch curve (ratio
//         over the note's time, 1), tremolo {rate Hz, depth 0..1}, filter {type
//         lowpass|highpass|bandpass, cutoff curve Hz over clip time, q (0.707)}.
// layer:  a voice plus freq Hz (not for noise), start s (0), length s (gate; default: until the
//         clip ends less the release).
// track:  a voice plus notes: tokens of `step` beats each (0.25): a note such as C4, F#3, Bb2,
//         chords joined by '+' (C4+E4+G4), x (a hit at the track's freq Hz; any for noise),
//         '.' rest, '-' hold the previous note, '|' ignored.
// curve:  a number, or [[time, value], ...] with rising times; linear between, held outside.
namespace engine::audio {

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

struct Curve {
  std::vector<std::pair<double, double>> points{{0.0, 1.0}};

  double at(double t) const;
  bool constant() const;
  void scale(double timeFactor, double valueFactor);
};

struct Adsr {
  double attack = 0.005;
  double decay = 0.0;
  double sustain = 1.0;
  double release = 0.01;
};

struct Filter {
  FilterType type = FilterType::None;
  Curve cutoff;
  double q = 0.707;
};

struct Voice {
  Wave wave = Wave::Sine;
  double gain = 1.0;
  double pan = 0.0;
  Adsr adsr;
  Curve pitch;
  double tremoloRate = 0.0;
  double tremoloDepth = 0.0;
  Filter filter;
};

// One sounding note: seconds from the clip start, gate length in seconds, frequency in Hz.
struct Note {
  double start = 0.0;
  double length = 0.0;
  double freq = 0.0;
};

// A layer is a part with a single note; a track is a part with a sequence of them.
struct Part {
  Voice voice;
  std::vector<Note> notes;
};

// Fully resolved: times in seconds, frequencies in Hz, pitch and stretch already applied.
struct ClipRecipe {
  std::string name;
  int channels = 1;
  double duration = 0.0;
  bool loop = false;
  std::uint32_t seed = 1;
  double gain = 1.0;
  std::optional<double> normalize;
  std::vector<Part> parts;
};

// Parses a recipe file's text. Every valid clip lands in `out`, even when others fail; each
// failure adds a line to `error` naming the origin, the clip and the field. True when none failed.
bool parseRecipes(const std::string& text, const std::string& origin, std::vector<ClipRecipe>& out, std::string& error);

// Frequency of a note name such as "A4" (440), "F#3" or "Bb2"; nullopt when it is not one.
std::optional<double> noteFrequency(const std::string& name);

}  // namespace engine::audio
