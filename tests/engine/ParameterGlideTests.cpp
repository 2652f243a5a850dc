// A knob that a host moves in one step (automation, one value per block) glides to its new place: no click, and
// the new value reached in the stated time.

#include "Engine/Parameters.h"
#include "Engine/Synth.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
const int kGlideSamples = (int) std::lround (myr::ParameterGlides::glideSeconds * kRate);

// The engine on plain values, as a host holds them; blocks split where a value changes, as hosts split them.
struct Engine
{
    std::array<std::atomic<float>, myr::numParameters> values;
    myr::Synth synth;

    Engine()
    {
        for (int i = 0; i < myr::numParameters; ++i)
            values[(size_t) i].store (myr::parameterTable[i].defaultValue);
        synth.attachParameters ([this] (const char* id) { return &value (id); });
        synth.seedRandomGenerators (1);
    }

    std::atomic<float>& value (const char* id)
    {
        return values[(size_t) (myr::findParameter (id) - myr::parameterTable)];
    }

    // One held note from the start; `id` moves to `to` at sample `at`. The left channel.
    std::vector<float> render (int note, int numSamples, const char* id, float to, int at)
    {
        synth.prepare (kRate, kBlock);
        juce::AudioBuffer<float> out (2, numSamples);
        for (int pos = 0; pos < numSamples;)
        {
            if (pos == at)
                value (id).store (to);
            const int n = std::min ({ kBlock, numSamples - pos, pos < at ? at - pos : kBlock });
            juce::AudioBuffer<float> block (out.getArrayOfWritePointers(), 2, pos, n);
            juce::MidiBuffer midi;
            if (pos == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
            synth.process (block, midi);
            pos += n;
        }
        const float* left = out.getReadPointer (0);
        return { left, left + numSamples };
    }
};

// The largest change from sample to sample over [from, to), of the signal itself (order 1) or of its slope
// (order 2: a cutoff that jumps leaves the filter's output whole but bends it at once).
float largestChange (const std::vector<float>& x, int order, int from, int to)
{
    float largest = 0.0f;
    for (int i = std::max (from, 2); i < to; ++i)
    {
        const float d = x[(size_t) i] - x[(size_t) (i - 1)];
        const float change = order == 1 ? d : d - (x[(size_t) (i - 1)] - x[(size_t) (i - 2)]);
        largest = std::max (largest, std::abs (change));
    }
    return largest;
}
} // namespace

// A sine alone (the sub), so that a click cannot hide among a waveform's own edges, the step landing away from a
// zero crossing; the steady sound before and after the step bounds the change at it.
// - The master volume: the sample-to-sample jump stays within the steady sine's largest; unsmoothed it is 13 to
//   70 times that.
// - The cutoff: a jump bends the output at once, and the bend (the change of slope) is the click. Sweeping the
//   cutoff a decade past the sine in 10 ms bends it a little too, up to 3.2 times the steady sine's own bend;
//   unsmoothed the bend is 50 to 300 times it. The bound is 4 times.
TEST (ParameterGlides, AStepMakesNoClickAndArrivesInTime)
{
    struct Case
    {
        const char* id;
        float from, to;
        int note; // the sub sounds an octave below
        std::vector<std::pair<const char*, float>> patch;
        int order;
        float bound;
    };
    // The sub's sine alone, held at full level.
    const std::pair<const char*, float> subSineAlone[] = {
        { "mixOsc1", 0.0f }, { "mixSub", 10.0f }, { "subWave", 1.0f }, { "envDecay", 0.0f }, { "envSustain", 10.0f }
    };
    const Case cases[] = {
        { "masterVolume", -20.0f, 6.0f, 57, { { "filterOn", 0.0f } }, 1, 1.0f },
        { "masterVolume", 6.0f, -24.0f, 57, { { "filterOn", 0.0f } }, 1, 1.0f },
        { "filterCutoff", 40.0f, 400.0f, 45, {}, 2, 4.0f },
        { "filterCutoff", 60.0f, 400.0f, 57, { { "filterResonance", 3.0f } }, 2, 4.0f },
    };
    for (const int at : { 24327, 24450 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.from) + " to " + juce::String (c.to) + " at "
                          + juce::String (at));
            Engine e;
            for (auto [id, v] : subSineAlone)
                e.value (id).store (v);
            for (auto [id, v] : c.patch)
                e.value (id).store (v);
            e.value (c.id).store (c.from);
            const auto x = e.render (c.note, at + 14400, c.id, c.to, at);

            const float steady =
                std::max (largestChange (x, c.order, at - 9600, at), largestChange (x, c.order, at + 4800, at + 14400));
            EXPECT_LE (largestChange (x, c.order, at, at + 4800), steady * c.bound);
        }
}

TEST (ParameterGlides, TheNewValueArrivesAfterTheGlideTime)
{
    // The cutoff the voices read: on its way one step before the end, the host's value bit for bit at it.
    Engine e;
    e.value ("filterCutoff").store (200.0f);
    for (int length : { 1000 + kGlideSamples - myr::ParameterGlides::stepSamples, 1000 + kGlideSamples })
    {
        e.value ("filterCutoff").store (200.0f);
        e.render (48, length, "filterCutoff", 3000.0f, 1000);
        const float reached = e.synth.getVoiceParams().filterCutoff->load();
        const bool arrived = length == 1000 + kGlideSamples;
        EXPECT_EQ (arrived, juce::exactlyEqual (reached, 3000.0f)) << reached;
        EXPECT_TRUE (reached > 200.0f && reached <= 3000.0f) << reached;
    }

    // The master volume's sound: with the effects off, a render whose volume steps equals, from the end of the
    // glide on, one that had the new volume all along.
    const char* effects[] = { "eqOn", "distOn", "delayOn", "chorusOn", "flangerOn", "reverbOn" };
    std::vector<float> rendered[2];
    for (int k = 0; k < 2; ++k)
    {
        Engine v;
        for (auto* id : effects)
            v.value (id).store (0.0f);
        v.value ("masterVolume").store (k == 0 ? -12.0f : 3.0f);
        rendered[k] = v.render (60, 4000, "masterVolume", 3.0f, 1000);
    }
    EXPECT_NE (rendered[0][(size_t) (1000 + kGlideSamples / 2)], rendered[1][(size_t) (1000 + kGlideSamples / 2)]);
    EXPECT_TRUE (std::equal (rendered[0].begin() + 1000 + kGlideSamples, rendered[0].end(),
                             rendered[1].begin() + 1000 + kGlideSamples));
}

TEST (ParameterGlides, OnlyContinuousParametersGlide)
{
    for (int i = 0; i < myr::numParameters; ++i)
    {
        const auto& row = myr::parameterTable[i];
        const bool glides = myr::ParameterGlides::findGlider (row.id) != nullptr;
        EXPECT_TRUE (! glides || row.kind == myr::ParamKind::continuous) << row.id;
    }
    // Every glider names a parameter (a misspelt one would never glide).
    for (const auto& g : myr::ParameterGlides::gliders())
        EXPECT_NE (myr::findParameter (g.id), nullptr) << g.id;
}
