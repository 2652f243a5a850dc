/*
 * Checks that rendering allocates no heap memory once the processor is prepared. makeHeavy puts
 * the processor in its most expensive setting, and allocationsWhileRendering builds all its MIDI
 * beforehand, then counts allocations across many blocks with a ScopedAllocationCount. During that
 * run it also requests a panic and moves smoothed parameters. The tests cover block sizes from 1
 * to 4096, and a first block larger than the one prepared.
 */
#include "AllocationCounter.h"
#include "Plugin/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Sets a raw value through the same normalised path a host uses.
void set (MyrtoneAudioProcessor& proc, const char* id, float value)
{
    auto* p = proc.getValueTreeState().getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

// Everything that costs: 16 + 16 units, resonant filter, FM, sync, pitch envelope, noise, every cable,
// every effect with oversampled distortion and the steepest equaliser.
void makeHeavy (MyrtoneAudioProcessor& proc, bool arp)
{
    // Raw values; each is converted to normalised form by set.
    const std::pair<const char*, float> values[] = {
        { "voiceMode", 0 },
        { "osc1Voices", 16 },
        { "osc2Voices", 16 },
        { "filterResonance", 10 },
        { "filterCutoff", 800 },
        { "fmAmount", 5 },
        { "osc2Sync", 1 },
        { "pitchEnvOn", 1 },
        { "mixOsc2", 6 },
        { "mixSub", 4 },
        { "mixNoise", 3 },
        { "ringModMix", 3 },
        { "distDrive", 6 },
        { "distMix", 0.5f },
        { "distOversample", 1 },
        { "distFilterOn", 1 },
        { "distStereo", 1 },
        { "delayMix", 0.4f },
        { "chorusMix", 0.5f },
        { "flangerMix", 0.5f },
        { "reverbMix", 0.4f },
        { "reverbPreDelay", 80 },
        { "eqLowType", 1 },
        { "eqHighType", 1 },
        { "eqLowSlope", 3 },
        { "eqHighSlope", 3 },
        { "eqLowMidGain", 6 },
        { "delaySync", 1 },
        { "arpOn", arp ? 1.0f : 0.0f },
        { "arpOctaves", 2 },
        { "arpRate", 20 },
        { "arpGate", 50 },
        { "lfo1Shape", 3 },
        { "modSync", 1 },
    };
    for (auto [id, v] : values)
        set (proc, id, v);
    // Sets bits 0 to 59 of the patch mask, turning on every cable.
    proc.setPatchMask ((int64_t (1) << 60) - 1);
}

// Returns how many allocations happened while blocks rendered; building the MIDI and the buffer is
// not counted.
size_t allocationsWhileRendering (MyrtoneAudioProcessor& proc, int blockSize, int blocks, int keys)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    // One MIDI buffer per block, so no buffer is refilled while counting.
    std::vector<juce::MidiBuffer> midi ((size_t) blocks);
    for (size_t b = 0; b < midi.size(); ++b)
    {
        // Reserves capacity up front, so that a MIDI buffer growing during the counted blocks
        // cannot add to the count.
        midi[b].ensureSize (4096);
        // Block 0 holds keys note-ons two semitones apart; with 8 keys that is 48, 50, up to 62.
        if (b == 0)
            for (int k = 0; k < keys; ++k)
                midi[b].addEvent (juce::MidiMessage::noteOn (1, 48 + k * 2, (juce::uint8) 100), 0);
        // At the halfway block, every third key is released; with 8 keys that is notes 48, 54 and
        // 60.
        if (b == midi.size() / 2)
            for (int k = 0; k < keys; k += 3)
                midi[b].addEvent (juce::MidiMessage::noteOff (1, 48 + k * 2), 0);
    }
    // Page notes and a panic arrive from the message thread through their own paths.
    proc.getSynth().getKeyboardState().noteOn (1, 90, 0.7f);

    myr::test::ScopedAllocationCount counter;
    for (auto& m : midi)
    {
        proc.processBlock (buffer, m);
        // The panic is requested between blocks, so the following block handles it while
        // allocations are counted.
        if (&m == &midi[midi.size() / 3])
            proc.requestPanic();
        // Knobs that glide, moved as a host's automation moves them: the engine then renders in steps.
        if (&m == &midi[midi.size() / 4])
        {
            // The moves are stored straight into the raw atomics, with no call to
            // setValueNotifyingHost.
            const std::pair<const char*, float> moves[] = { { "filterCutoff", 3000.0f },
                                                            { "masterVolume", -6.0f },
                                                            { "delayMix", 0.7f } };
            for (auto [id, v] : moves)
                proc.getValueTreeState().getRawParameterValue (id)->store (v);
        }
    }
    return counter.count();
}
} // namespace

TEST (Realtime, NoAllocationOnTheAudioThread)
{
    // Without counting, the test cannot check anything, so it is skipped rather than passed.
    if (! myr::test::ScopedAllocationCount::available())
        GTEST_SKIP() << "allocations cannot be counted in this build";
    struct Case
    {
        bool arp;
        int keys;
    };
    for (const auto& c : { Case { false, 8 }, Case { true, 12 } })
    {
        for (int blockSize : { 1, 17, 512, 4096 })
        {
            SCOPED_TRACE (juce::String (c.arp ? "arpeggiator, " : "poly chord, ") + juce::String (blockSize));
            MyrtoneAudioProcessor proc;
            makeHeavy (proc, c.arp);
            // Prepares for 4096, the largest block size tried below.
            proc.prepareToPlay (48000.0, 4096);
            juce::AudioBuffer<float> warmUp (2, blockSize);
            juce::MidiBuffer none;
            // One block rendered outside the count, so any one-time setup on the first render is
            // not counted.
            proc.processBlock (warmUp, none);

            // Roughly one second of audio, kept to 8..600 blocks: a block size of 1 gives 600, 512
            // gives 93, and 4096 gives 11.
            const int blocks = juce::jlimit (8, 600, 48000 / blockSize);
            EXPECT_EQ (allocationsWhileRendering (proc, blockSize, blocks, c.keys), 0u);
        }
    }
}

TEST (Realtime, ABlockLargerThanPreparedGrowsOnceOnly)
{
    if (! myr::test::ScopedAllocationCount::available())
        GTEST_SKIP() << "allocations cannot be counted in this build";
    MyrtoneAudioProcessor proc;
    makeHeavy (proc, true);
    // Prepared for 256 samples, but every block below is 1024.
    proc.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> big (2, 1024);
    juce::MidiBuffer none;
    proc.processBlock (big, none); // may grow its buffers: the host broke its promise
    // Once the first oversized block is done, 40 more blocks of the same size must allocate
    // nothing.
    EXPECT_EQ (allocationsWhileRendering (proc, 1024, 40, 12), 0u);
}
