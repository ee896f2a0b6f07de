// Synthesises the game's sound effects and music loops into <assets>/Sound as mono 16-bit WAV.
//   tessera-soundgen --out <assets dir>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<double>;

int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Adds a voice to `out` starting at `start` seconds; with `wrap`, what runs past the end comes
// back at the start, so a loop has no seam.
template <class Voice>
void Add(Buffer& out, double start, double length, Voice voice, bool wrap = false) {
  const int s0 = Samples(start), n = Samples(length);
  for (int i = 0; i < n; ++i) {
    int at = s0 + i;
    if (at >= static_cast<int>(out.size())) {
      if (!wrap) break;
      at %= static_cast<int>(out.size());
    }
    out[static_cast<std::size_t>(at)] += voice(static_cast<double>(i) / kRate);
  }
}

// A plucked, bell-ish tone: a sine with a soft overtone and an exponential decay.
auto Pluck(double freq, double gain, double decay) {
  return [=](double t) {
    const double attack = std::min(1.0, t / 0.004);
    const double env = attack * std::exp(-t / decay);
    return gain * env *
           (std::sin(2 * kPi * freq * t) + 0.3 * std::sin(4 * kPi * freq * t) * std::exp(-t / (decay * 0.4)));
  };
}

// A soft pad: slow swell and fade over `length`.
auto Pad(double freq, double gain, double length) {
  return [=](double t) {
    const double env = std::sin(kPi * std::clamp(t / length, 0.0, 1.0));
    const double vibrato = 1 + 0.002 * std::sin(2 * kPi * 5 * t);
    return gain * env * env * (std::sin(2 * kPi * freq * vibrato * t) + 0.15 * std::sin(6 * kPi * freq * t));
  };
}

void LowPass(Buffer& b, double cutoff) {
  const double rc = 1.0 / (2 * kPi * cutoff), dt = 1.0 / kRate, a = dt / (rc + dt);
  double y = b.empty() ? 0 : b.back();  // start from the end: loops stay continuous
  for (double& x : b) {
    y += a * (x - y);
    x = y;
  }
}

void Normalise(Buffer& b, double peak) {
  double m = 0;
  for (double x : b) m = std::max(m, std::abs(x));
  if (m > 0) {
    for (double& x : b) x *= peak / m;
  }
}

bool WriteWav(const fs::path& file, const Buffer& b) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const std::uint32_t bytes = static_cast<std::uint32_t>(b.size() * 2);
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (double x : b)
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0, 1.0) * 32767))));
  return static_cast<bool>(out);
}

// Fades the first and last few milliseconds so an effect starts and stops without a click.
void Edges(Buffer& b, double seconds = 0.003) {
  const int n = std::min(Samples(seconds), static_cast<int>(b.size() / 2));
  for (int i = 0; i < n; ++i) {
    const double k = static_cast<double>(i) / n;
    b[static_cast<std::size_t>(i)] *= k;
    b[b.size() - 1 - static_cast<std::size_t>(i)] *= k;
  }
}

Buffer Click() {
  Buffer b(static_cast<std::size_t>(Samples(0.07)));
  Add(b, 0, 0.07, [](double t) {
    const double f = 800 + 700 * std::exp(-t / 0.01);
    return std::exp(-t / 0.018) * std::sin(2 * kPi * f * t);
  });
  Normalise(b, 0.7);
  Edges(b);
  return b;
}

Buffer BlockUp() {
  Buffer b(static_cast<std::size_t>(Samples(0.16)));
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += 2 * kPi * (480 + 2600 * t) / kRate;  // a quick rising sweep
    b[i] = std::min(1.0, t / 0.01) * std::exp(-t / 0.06) * (std::sin(phase) + 0.25 * std::sin(2 * phase));
  }
  LowPass(b, 4000);
  Normalise(b, 0.6);
  Edges(b);
  return b;
}

Buffer BlockDown() {
  Buffer b(static_cast<std::size_t>(Samples(0.18)));
  Add(b, 0, 0.18, [](double t) {
    const double f = 150 + 120 * std::exp(-t / 0.02);
    return std::exp(-t / 0.05) * std::sin(2 * kPi * f * t);
  });
  Add(b, 0, 0.05, Pluck(Midi(84), 0.35, 0.012));
  Normalise(b, 0.8);
  Edges(b);
  return b;
}

Buffer BlockWrong() {
  Buffer b(static_cast<std::size_t>(Samples(0.3)));
  for (auto [start, note] : {std::pair{0.0, 52.0}, std::pair{0.12, 48.0}}) {
    Add(b, start, 0.17, [f = Midi(note)](double t) {
      const double env = std::min(1.0, t / 0.006) * std::exp(-t / 0.08);
      double s = 0;
      for (int k = 1; k <= 7; k += 2) s += std::sin(2 * kPi * f * k * t) / k;  // a soft square
      return env * s;
    });
  }
  LowPass(b, 1800);
  Normalise(b, 0.6);
  Edges(b);
  return b;
}

Buffer BlockAni() {
  Buffer b(static_cast<std::size_t>(Samples(0.7)));
  const double notes[] = {84, 88, 91, 96};  // C E G C, rising
  for (int i = 0; i < 4; ++i) Add(b, i * 0.07, 0.5, Pluck(Midi(notes[i]), 1.0, 0.14));
  Add(b, 0.28, 0.4, [f = Midi(96) * 2.76](double t) { return 0.2 * std::exp(-t / 0.1) * std::sin(2 * kPi * f * t); });
  LowPass(b, 7000);
  Normalise(b, 0.55);
  Edges(b);
  return b;
}

struct Chord {
  double root;  // bass note
  std::vector<double> tones;
};

// Four bars of four beats: pad chords, a plucked arpeggio in eighths and a soft bass.
Buffer Loop(double bpm, const std::vector<Chord>& bars, const std::vector<int>& pattern, double padGain, double decay) {
  const double beat = 60.0 / bpm, bar = 4 * beat;
  Buffer b(static_cast<std::size_t>(Samples(bar * bars.size())));
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const double t0 = i * bar;
    for (double tone : bars[i].tones) Add(b, t0, bar * 1.1, Pad(Midi(tone), padGain, bar * 1.1), true);
    Add(b, t0, bar, Pluck(Midi(bars[i].root), 0.5, 0.5), true);
    Add(b, t0 + 2 * beat, bar / 2, Pluck(Midi(bars[i].root + 7), 0.3, 0.35), true);
    for (int e = 0; e < 8; ++e) {
      const int step = pattern[static_cast<std::size_t>(e) % pattern.size()];
      if (step < 0) continue;
      const std::size_t k = static_cast<std::size_t>(step) % bars[i].tones.size();
      const double note = bars[i].tones[k] + 12 * (static_cast<std::size_t>(step) / bars[i].tones.size());
      Add(b, t0 + e * beat / 2, beat * 2, Pluck(Midi(note + 12), 0.32, decay), true);
    }
  }
  LowPass(b, 5000);
  Normalise(b, 0.45);
  return b;
}

Buffer MenuMusic() {
  // C - Am - F - G, unhurried.
  return Loop(96, {{36, {60, 64, 67}}, {33, {57, 60, 64}}, {29, {53, 57, 60}}, {31, {55, 59, 62}}},
              {0, 1, 2, 3, 4, 2, 1, 2}, 0.12, 0.28);
}

Buffer PlayMusic() {
  // F - G - Em - Am, lighter and a little busier, so thinking is not disturbed.
  return Loop(112, {{29, {53, 57, 60}}, {31, {55, 59, 62}}, {28, {52, 55, 59}}, {33, {57, 60, 64}}},
              {0, 2, 1, 3, -1, 2, 4, 1}, 0.09, 0.2);
}

}  // namespace

int main(int argc, char** argv) {
  fs::path out = "assets";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::string(argv[i]) == "--out") out = argv[i + 1];
  }
  const std::pair<const char*, Buffer> clips[] = {
      {"se_btnclick", Click()},        {"se_blockup", BlockUp()},   {"se_blockdown", BlockDown()},
      {"se_blockwrong", BlockWrong()}, {"se_blockani", BlockAni()}, {"bgm_menu", MenuMusic()},
      {"bgm_play", PlayMusic()},
  };
  for (const auto& [name, buffer] : clips) {
    const fs::path file = out / "Sound" / (std::string(name) + ".wav");
    if (!WriteWav(file, buffer)) {
      std::fprintf(stderr, "soundgen: cannot write %s\n", file.string().c_str());
      return 1;
    }
    std::printf("soundgen: %s %.2f s\n", file.string().c_str(), static_cast<double>(buffer.size()) / kRate);
  }
  return 0;
}
