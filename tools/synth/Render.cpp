#include "synth/Render.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <string>

namespace dulcora::synth {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

std::size_t toSamples(double seconds) { return static_cast<std::size_t>(std::llround(seconds * kSampleRate)); }

// Attack, decay and sustain while the note is held; the release starts from wherever the
// envelope is when the note lets go, so a short note never jumps.
class Envelope {
public:
    explicit Envelope(const Instrument& in)
        : m_attack(std::max(in.attack, kMinAttack)), m_decay(in.sustain < 1 ? std::max(in.decay, kMinDecay) : in.decay),
          m_sustain(in.sustain), m_release(std::max(in.release, kMinRelease)) {}

    [[nodiscard]] double held(double t) const {
        if (t < m_attack) return t / m_attack;
        if (t - m_attack < m_decay) return 1 - (1 - m_sustain) * (t - m_attack) / m_decay;
        return m_sustain;
    }

    [[nodiscard]] double release() const { return m_release; }

private:
    double m_attack, m_decay, m_sustain, m_release;
};

// Smooths a step discontinuity over one sample either side (PolyBLEP), which removes the
// harsh aliasing of naive square and saw waves.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

double onePoleCoefficient(double cutoff) {
    return 1 - std::exp(-kTwoPi * std::min(cutoff, kSampleRate / 2.0) / kSampleRate);
}

class Oscillator {
public:
    Oscillator(Wave wave, std::uint32_t seed) : m_wave(wave), m_noise(seed | 1u) {
        // Every shape starts at a zero crossing: saw from mid-ramp, the others naturally.
        m_phase = wave == Wave::Saw ? 0.5 : 0.0;
    }

    double next(double frequency) {
        const double dt = std::clamp(frequency / kSampleRate, 1e-7, 0.49);
        const double p = m_phase;
        double out = 0;
        switch (m_wave) {
        case Wave::Sine: out = std::sin(kTwoPi * p); break;
        case Wave::Triangle: out = 4 * std::abs(std::fmod(p + 0.25, 1.0) - 0.5) - 1; break;
        case Wave::Saw: out = 2 * p - 1 - polyBlep(p, dt); break;
        case Wave::Square:
            out = (p < 0.5 ? 1.0 : -1.0) + polyBlep(p, dt) - polyBlep(std::fmod(p + 0.5, 1.0), dt);
            break;
        case Wave::Noise: out = noise(frequency); break;
        }
        m_phase += dt;
        if (m_phase >= 1) m_phase -= 1;
        return out;
    }

private:
    // Noise has no pitch; its "pitch" sets how bright it is (a lowpass on white noise),
    // scaled so that dull and bright noise are about equally loud.
    double noise(double brightness) {
        m_noise ^= m_noise << 13;
        m_noise ^= m_noise >> 17;
        m_noise ^= m_noise << 5;
        const double white = static_cast<double>(m_noise) / 2147483648.0 - 1.0;
        const double a = onePoleCoefficient(brightness);
        m_noiseState += a * (white - m_noiseState);
        return m_noiseState * 0.35 / std::sqrt(a / (2 - a) / 3);
    }

    Wave m_wave;
    double m_phase = 0;
    std::uint32_t m_noise;
    double m_noiseState = 0;
};

struct Voice {
    const Note* note;
    const Instrument* instrument;
    double slideFrom = 0; // Hz, 0 when the note starts on its own pitch
    std::uint32_t seed = 0;
};

double pitchAt(const Voice& v, double t) {
    const Note& n = *v.note;
    const Instrument& in = *v.instrument;
    double f = n.f;
    if (n.to) f *= std::exp(std::log(*n.to / n.f) * std::min(t / n.d, 1.0));
    if (v.slideFrom > 0 && in.slide > 0 && t < in.slide)
        f *= std::exp(std::log(v.slideFrom / n.f) * (1 - t / in.slide));
    if (in.vibratoDepth > 0) f *= 1 + in.vibratoDepth * std::sin(kTwoPi * in.vibratoRate * t);
    return f;
}

// Adds one note to the mix. In a loop every sample lands at its position modulo the
// length, which is what wraps a tail that rings past the end round to the start.
void addVoice(const Voice& v, bool loop, std::vector<double>& mix) {
    const Instrument& in = *v.instrument;
    const Envelope envelope(in);
    const std::size_t start = toSamples(v.note->t);
    const std::size_t gate = std::max<std::size_t>(1, toSamples(v.note->d));
    const std::size_t release = std::max<std::size_t>(1, toSamples(envelope.release()));
    const double lowpass = in.lowpass ? onePoleCoefficient(*in.lowpass) : 1.0;
    Oscillator osc(in.wave, v.seed);
    double filtered = 0;
    double letGo = 0;
    for (std::size_t k = 0; k < gate + release; ++k) {
        if (!loop && start + k >= mix.size()) break;
        const double t = static_cast<double>(k) / kSampleRate;
        double level = 0;
        if (k < gate) {
            level = envelope.held(t);
            letGo = level;
        } else {
            level = letGo * (1 - static_cast<double>(k - gate) / release);
        }
        filtered += lowpass * (osc.next(pitchAt(v, t)) - filtered);
        mix[(start + k) % mix.size()] += filtered * level * in.gain;
    }
}

std::vector<Voice> voicesOf(const Recipe& recipe) {
    std::vector<Voice> voices;
    for (std::size_t i = 0; i < recipe.notes.size(); ++i) {
        const Note& n = recipe.notes[i];
        voices.push_back(
            {&n, &recipe.instruments.at(n.instrument), 0, static_cast<std::uint32_t>(0x9E3779B9u * (i + 1)) ^ 0x5EEDu});
    }
    // A sliding instrument starts each note from where its previous note (in time) ended.
    std::vector<std::size_t> order(voices.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return voices[a].note->t < voices[b].note->t; });
    std::map<std::string, double> lastPitch;
    for (std::size_t i : order) {
        const Note& n = *voices[i].note;
        if (const auto it = lastPitch.find(n.instrument); it != lastPitch.end()) voices[i].slideFrom = it->second;
        lastPitch[n.instrument] = n.to ? *n.to : n.f;
    }
    return voices;
}

} // namespace

double softLimit(double x) {
    const double magnitude = std::abs(x);
    if (magnitude <= kLimiterKnee) return x;
    const double room = kLimiterCeiling - kLimiterKnee;
    return std::copysign(kLimiterKnee + room * std::tanh((magnitude - kLimiterKnee) / room), x);
}

std::size_t soundLength(const Recipe& recipe) {
    if (recipe.length) return std::max<std::size_t>(1, toSamples(*recipe.length));
    if (recipe.loop) return std::max<std::size_t>(1, toSamples(recipe.musicEnd));
    double end = 0;
    for (const Note& n : recipe.notes)
        end = std::max(end, n.t + n.d + std::max(recipe.instruments.at(n.instrument).release, kMinRelease));
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(end * kSampleRate)));
}

std::vector<double> render(const Recipe& recipe) {
    std::vector<double> mix(soundLength(recipe), 0.0);
    for (const Voice& v : voicesOf(recipe)) addVoice(v, recipe.loop, mix);
    for (double& s : mix) s = softLimit(s * recipe.gain);
    // A one-shot cut short by `length` would end on a step; fade its last few milliseconds.
    // A loop needs no fade: its end already runs on into its start.
    if (!recipe.loop) {
        const std::size_t fade = std::min(mix.size(), toSamples(kEndFade));
        for (std::size_t k = 0; k < fade; ++k) {
            const double x = static_cast<double>(k + 1) / (fade + 1);
            mix[mix.size() - 1 - k] *= std::sin(x * std::numbers::pi / 2);
        }
    }
    return mix;
}

} // namespace dulcora::synth
