#include "DSP/VoiceBlockSettings.h"

#include <algorithm>
#include <cmath>

namespace myr
{
namespace
{
float load (const std::atomic<float>* p, float fallback) noexcept
{
    return p != nullptr ? p->load() : fallback;
}

// Unison size: the knob to the nearest whole number (halves away from zero), 1..16.
int unitCount (float knob) noexcept
{
    return (int) std::clamp (std::round (knob), 1.0f, 16.0f);
}

// Copies spread evenly from -spread to +spread cents; a single copy sits at the pitch itself.
void fillIncrements (float* incrementPerHz, int units, float spreadCents, double sampleRate) noexcept
{
    for (int k = 0; k < units; ++k)
    {
        const float detune =
            units >= 2 ? maths::exp2 ((((float) k / (float) (units - 1)) - 0.5f) * 2.0f * spreadCents / 1200.0f) : 1.0f;
        incrementPerHz[k] = (float) (detune / sampleRate);
    }
}
} // namespace

VoiceBlockSettings VoiceBlockSettings::read (const VoiceParams& p, double sampleRate) noexcept
{
    VoiceBlockSettings s;
    s.osc1Shape = std::clamp ((int) p.osc1Wave->load(), 0, 3);
    s.osc2Shape = std::clamp ((int) p.osc2Wave->load(), 0, 3);
    s.subShape = subShapeForChoice[std::clamp ((int) p.subWave->load(), 0, 2)];
    s.noiseColour = (int) p.noiseColor->load();

    const float bend = std::clamp (load (p.pitchWheel, 0.0f) + load (p.midiPitchBend, 0.0f), -1.0f, 1.0f);
    const float bendRange = (float) std::clamp ((int) load (p.pitchBendRange, 2.0f), 0, 24);
    const float common = maths::exp2 (load (p.masterTune, 0.0f) / 12.0f) * maths::exp2 (bendRange * bend / 12.0f);
    s.osc1Ratio = maths::exp2 (p.osc1Detune->load() / 1200.0f) * maths::exp2 (p.osc1Tune->load() / 12.0f)
                  * maths::exp2 (p.osc1Octave->load()) * common;
    s.osc2Ratio = maths::exp2 (p.osc2Detune->load() / 1200.0f) * maths::exp2 (p.osc2Tune->load() / 12.0f)
                  * maths::exp2 (p.osc2Octave->load()) * common;
    s.subRatio = maths::exp2 (p.subOctave->load());

    s.osc1Units = unitCount (p.osc1Voices->load());
    s.osc2Units = unitCount (p.osc2Voices->load());
    s.osc1Gain = 1.0f / std::sqrt ((float) s.osc1Units);
    s.osc2Gain = 1.0f / std::sqrt ((float) s.osc2Units);
    fillIncrements (s.osc1IncrementPerHz, s.osc1Units, p.osc1Spread->load(), sampleRate);
    fillIncrements (s.osc2IncrementPerHz, s.osc2Units, p.osc2Spread->load(), sampleRate);

    // A switched-off source still runs (it stays a patch source); only its level is 0.
    s.osc1Level = isOn (p.osc1On) ? p.mixOsc1->load() / 10.0f : 0.0f;
    s.osc2Level = isOn (p.osc2On) ? p.mixOsc2->load() / 10.0f : 0.0f;
    const bool subNoiseOn = isOn (p.subNoiseOn);
    s.subLevel = subNoiseOn ? p.mixSub->load() / 10.0f : 0.0f;
    s.noiseLevel = subNoiseOn ? p.mixNoise->load() / 10.0f : 0.0f;

    s.filterOn = isOn (p.filterOn);
    s.filterMode = (int) p.filterMode->load();
    s.filterResonance = p.filterResonance->load();
    s.masterGain = myr::masterGain (p.masterVolume->load());
    return s;
}
} // namespace myr
