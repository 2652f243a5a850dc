#include "Plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Renders one block and checks that every sample is finite and below +40 dBFS.
::testing::AssertionResult renderIsSane (MyrtoneAudioProcessor& proc, juce::AudioBuffer<float>& buffer,
                                         juce::MidiBuffer& midi)
{
    proc.processBlock (buffer, midi);
    midi.clear();
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const float* d = buffer.getReadPointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (d[i]) || std::abs (d[i]) > 100.0f)
                return ::testing::AssertionFailure() << "sample " << i << " of channel " << ch << " is " << d[i];
    }
    return ::testing::AssertionSuccess();
}

void setNormalised (MyrtoneAudioProcessor& proc, int index, float normalised)
{
    proc.getParameters()[index]->setValueNotifyingHost (normalised);
}
} // namespace

// Every parameter at its extremes and at random values, at every sample rate, with notes, chords, panic,
// mode changes and state reloads between blocks: the output stays finite and bounded.
TEST (Robustness, ParameterSweepStaysFiniteAtEveryRate)
{
    juce::Random random (1234);
    for (double rate : { 8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (rate);
        MyrtoneAudioProcessor proc;
        juce::MemoryBlock defaults;
        proc.getStateInformation (defaults);
        proc.prepareToPlay (rate, 256);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        const int numParams = proc.getParameters().size();

        for (int round = 0; round < 24; ++round)
        {
            // Rounds alternate minimum, maximum and random values for every parameter.
            for (int p = 0; p < numParams; ++p)
            {
                const float v = round % 3 == 0 ? 0.0f : round % 3 == 1 ? 1.0f : random.nextFloat();
                setNormalised (proc, p, v);
            }
            proc.setPatchMask (random.nextInt64());
            for (int k = 0; k < 1 + round % 8; ++k)
                midi.addEvent (
                    juce::MidiMessage::noteOn (1, random.nextInt (128), (juce::uint8) (1 + random.nextInt (127))), 0);
            if (round % 5 == 4)
                proc.requestPanic();
            if (round % 7 == 6)
                proc.setStateInformation (defaults.getData(), (int) defaults.getSize());

            for (int b = 0; b < 24; ++b)
            {
                if (b == 12)
                    midi.addEvent (juce::MidiMessage::pitchWheel (1, random.nextInt (16384)), 0);
                ASSERT_TRUE (renderIsSane (proc, buffer, midi)) << "round " << round << ", block " << b;
            }
        }
    }
}

// After the notes end, the feedback paths ring out to silence instead of holding a denormal or a NaN.
TEST (Robustness, SilenceDecaysToZeroThroughEveryFeedbackPath)
{
    MyrtoneAudioProcessor proc;
    const std::pair<const char*, float> values[] = { { "voiceMode", 0 },     { "envRelease", 0 },
                                                     { "delayMix", 0.5f },   { "delayFeedback", 0.95f },
                                                     { "flangerMix", 0.5f }, { "flangerFeedback", 0.9f },
                                                     { "reverbMix", 0.5f },  { "filterResonance", 10 },
                                                     { "chorusMix", 0.5f },  { "delayTime", 0.05f } };
    for (auto [id, v] : values)
    {
        auto* p = proc.getValueTreeState().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    }
    proc.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0);
    ASSERT_TRUE (renderIsSane (proc, buffer, midi));
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);

    // 60 s of tail: the 0.95 feedback delay at 50 ms falls by far more than the float range.
    float peak = 0.0f;
    for (int b = 0; b < 60 * 48000 / 512; ++b)
    {
        ASSERT_TRUE (renderIsSane (proc, buffer, midi));
        peak = buffer.getMagnitude (0, buffer.getNumSamples());
    }
    EXPECT_TRUE (peak == 0.0f || peak > std::numeric_limits<float>::min()) << "denormal tail " << peak;
    EXPECT_LT (peak, 1.0e-6f);
}
