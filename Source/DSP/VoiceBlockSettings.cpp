/*
 * Turns the parameter tree's knob values into the per-block settings a voice renders with.
 * VoiceBlockInputs::read copies every knob once into plain floats, VoiceBlockSettings::from works
 * the ratios, unison increments, gains and levels out of that copy, and read chains the two.
 * VoiceBlockSettingsCache keeps the last copy, its sample rate and the settings made from them,
 * and calls from again only when one of those bytes differs.
 */
#include "DSP/VoiceBlockSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace myr
{
namespace
{
// Only the four pitch values go through here with a fallback; every other knob pointer is
// dereferenced directly, so those must be set.
float load (const std::atomic<float>* p, float fallback) noexcept
{
    return p != nullptr ? p->load() : fallback;
}

// Unison size: the knob to the nearest whole number (halves away from zero), 1..16.
int unitCount (float knob) noexcept
{
    // For example, 2.5 rounds to 3, 0 rises to 1 and 20 falls to 16.
    return (int) std::clamp (std::round (knob), 1.0f, 16.0f);
}

// Copies spread evenly from -spread to +spread cents; a single copy sits at the pitch itself.
void fillIncrements (float* incrementPerHz, int units, float spreadCents, double sampleRate) noexcept
{
    // With 3 units and 10 cents of spread, k = 0, 1, 2 give (k / 2 - 0.5) * 2 * 10 = -10, 0 and
    // +10 cents.
    for (int k = 0; k < units; ++k)
    {
        const float detune =
            units >= 2 ? maths::exp2 ((((float) k / (float) (units - 1)) - 0.5f) * 2.0f * spreadCents / 1200.0f) : 1.0f;
        // Dividing by the rate lets the voice get each unit's phase increment with one multiply by
        // its frequency.
        incrementPerHz[k] = (float) (detune / sampleRate);
    }
}
} // namespace

VoiceBlockInputs VoiceBlockInputs::read (const VoiceParams& p) noexcept
{
    return { p.osc1Wave->load(),
             p.osc2Wave->load(),
             p.subWave->load(),
             p.noiseColor->load(),
             load (p.pitchWheel, 0.0f),
             load (p.midiPitchBend, 0.0f),
             load (p.pitchBendRange, 2.0f),
             load (p.masterTune, 0.0f),
             p.osc1Detune->load(),
             p.osc1Tune->load(),
             p.osc1Octave->load(),
             p.osc2Detune->load(),
             p.osc2Tune->load(),
             p.osc2Octave->load(),
             p.subOctave->load(),
             p.osc1Voices->load(),
             p.osc2Voices->load(),
             p.osc1Spread->load(),
             p.osc2Spread->load(),
             p.osc1On->load(),
             p.mixOsc1->load(),
             p.osc2On->load(),
             p.mixOsc2->load(),
             p.subNoiseOn->load(),
             p.mixSub->load(),
             p.mixNoise->load(),
             p.filterOn->load(),
             p.filterMode->load(),
             p.filterResonance->load(),
             p.masterVolume->load() };
}

VoiceBlockSettings VoiceBlockSettings::read (const VoiceParams& params, double sampleRate) noexcept
{
    return from (VoiceBlockInputs::read (params), sampleRate);
}

VoiceBlockSettings VoiceBlockSettings::from (const VoiceBlockInputs& p, double sampleRate) noexcept
{
    // A switch is on from half way up.
    const auto on = [] (float x) { return x >= 0.5f; };
    VoiceBlockSettings s;
    s.osc1Shape = std::clamp ((int) p.osc1Wave, 0, 3);
    s.osc2Shape = std::clamp ((int) p.osc2Wave, 0, 3);
    s.subShape = subShapeForChoice[std::clamp ((int) p.subWave, 0, 2)];
    s.noiseColour = (int) p.noiseColor;

    // The wheel and the MIDI bend add before clamping: 0.5 + 0.7 gives 1.2, held to 1, a full
    // bend.
    const float bend = std::clamp (p.pitchWheel + p.midiPitchBend, -1.0f, 1.0f);
    const float bendRange = (float) std::clamp ((int) p.pitchBendRange, 0, 24);
    // Tune and bend are shared by both oscillators, so their exponentials are worked once.
    const float common = maths::exp2 (p.masterTune / 12.0f) * maths::exp2 (bendRange * bend / 12.0f);
    s.osc1Ratio =
        maths::exp2 (p.osc1Detune / 1200.0f) * maths::exp2 (p.osc1Tune / 12.0f) * maths::exp2 (p.osc1Octave) * common;
    s.osc2Ratio =
        maths::exp2 (p.osc2Detune / 1200.0f) * maths::exp2 (p.osc2Tune / 12.0f) * maths::exp2 (p.osc2Octave) * common;
    // The sub follows only its octave, not tune or bend: an octave of -1 gives half the pitch.
    s.subRatio = maths::exp2 (p.subOctave);

    s.osc1Units = unitCount (p.osc1Voices);
    s.osc2Units = unitCount (p.osc2Voices);
    // Four units give 1 / 2, so the unison sum keeps roughly the same power as one.
    s.osc1Gain = 1.0f / std::sqrt ((float) s.osc1Units);
    s.osc2Gain = 1.0f / std::sqrt ((float) s.osc2Units);
    fillIncrements (s.osc1IncrementPerHz, s.osc1Units, p.osc1Spread, sampleRate);
    fillIncrements (s.osc2IncrementPerHz, s.osc2Units, p.osc2Spread, sampleRate);

    // A switched-off source still runs (it stays a patch source); only its level is 0.
    s.osc1Level = on (p.osc1On) ? p.mixOsc1 / 10.0f : 0.0f;
    s.osc2Level = on (p.osc2On) ? p.mixOsc2 / 10.0f : 0.0f;
    const bool subNoiseOn = on (p.subNoiseOn);
    // One switch governs both the sub and the noise.
    s.subLevel = subNoiseOn ? p.mixSub / 10.0f : 0.0f;
    s.noiseLevel = subNoiseOn ? p.mixNoise / 10.0f : 0.0f;

    s.filterOn = on (p.filterOn);
    s.filterMode = (int) p.filterMode;
    s.filterResonance = p.filterResonance;
    s.masterGain = myr::masterGain (p.masterVolume);
    return s;
}

const VoiceBlockSettings& VoiceBlockSettingsCache::read (const VoiceParams& params, double sampleRate) noexcept
{
    // The knobs are copied every call; only the exponentials and increments are skipped when
    // nothing moved.
    const auto now = VoiceBlockInputs::read (params);
    // Compared as bytes: a value that moved in any way (a NaN included) is worked out again.
    if (std::memcmp (&rate, &sampleRate, sizeof rate) != 0 || std::memcmp (&now, &inputs, sizeof now) != 0)
    {
        // The rate is compared too, because the increments are divided by it.
        inputs = now;
        rate = sampleRate;
        settings = VoiceBlockSettings::from (now, sampleRate);
    }
    return settings;
}
} // namespace myr
