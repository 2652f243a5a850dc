#include "EffectsTestSupport.h"

#include <bit>
#include <cstdint>

namespace myr::testing
{
namespace
{
using EffectsFrame = EffectsChain;

// Sets every effect to a setting that audibly changes the signal.
void makeEveryEffectAudible (EffectParamValues& v)
{
    v.distMix = 1.0f;
    v.distDrive = 6.0f;
    v.delayMix = 0.5f;
    v.chorusMix = 0.5f;
    v.flangerMix = 0.5f;
    v.reverbMix = 0.5f;
    v.eqLowMidGain = -12.0f;
}

TEST_F (EffectsFrame, EverySwitchOffLeavesTheBufferBitForBit)
{
    // Some history first, so that running lines would show.
    values.setAllSwitches (true);
    makeEveryEffectAudible (values);
    auto warmUp = noise (2, 4096);
    run (warmUp);

    values.setAllSwitches (false);
    const auto input = noise (2, 8192, 0.9f, 7);
    auto buffer = input;
    run (buffer, 333);
    expectBuffersEqual (buffer, input);
}

TEST_F (EffectsFrame, EverySwitchOnWithMixesAtZeroAndAFlatEqualiserIsTransparent)
{
    values.setAllSwitches (true);
    values.distDrive = 10.0f; // a hot shaper behind a closed mix is still inaudible
    values.distOversample = 1.0f;
    values.distFilterOn = 1.0f;
    values.delayFeedback = 0.95f;
    const auto input = noise (2, 44100, 0.9f, 3);
    auto buffer = input;
    run (buffer);
    expectBuffersEqual (buffer, input, 1.0e-6f);
}

TEST_F (EffectsFrame, PrepareSizesTheLinesFromTheSampleRate)
{
    // Default capacities until prepared, then from the rate.
    MasterEffects fresh;
    EXPECT_EQ (fresh.delayLines[0].getMaximumDelayInSamples(), 96000);
    EXPECT_EQ (fresh.chorusLinesB[1].getMaximumDelayInSamples(), 4800);
    EXPECT_EQ (fresh.flangerLines[0].getMaximumDelayInSamples(), 2400);
    EXPECT_EQ (fresh.preDelayLines[1].getMaximumDelayInSamples(), 48000);

    fresh.prepare (96000.0, 256);
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ (fresh.delayLines[c].getMaximumDelayInSamples(), 192004);
        EXPECT_EQ (fresh.chorusLinesA[c].getMaximumDelayInSamples(), 4804);
        EXPECT_EQ (fresh.chorusLinesB[c].getMaximumDelayInSamples(), 4804);
        EXPECT_EQ (fresh.flangerLines[c].getMaximumDelayInSamples(), 1924);
        EXPECT_EQ (fresh.preDelayLines[c].getMaximumDelayInSamples(), 24004);
    }
    EXPECT_EQ (fresh.dryBuffer.getNumChannels(), 2);
    EXPECT_EQ (fresh.dryBuffer.getNumSamples(), 256);
    EXPECT_EQ (fresh.eq.sampleRate, 96000.0);
}

TEST_F (EffectsFrame, MonoBufferIsOneChannelAndFurtherChannelsAreUntouched)
{
    values.delayOn = 1.0f;
    values.delayMix = 1.0f;
    values.delayFeedback = 0.0f;
    values.delayTime = 0.01f; // 441 samples

    juce::AudioBuffer<float> mono (1, 2048);
    mono.clear();
    mono.setSample (0, 0, 1.0f);
    run (mono);
    EXPECT_EQ (mono.getSample (0, 0), 0.0f);
    EXPECT_EQ (mono.getSample (0, 441), 1.0f);

    values.reverbOn = 1.0f;
    values.reverbMix = 1.0f;
    mono.clear();
    mono.setSample (0, 0, 1.0f);
    run (mono);
    EXPECT_GT (mono.getRMSLevel (0, 0, 2048), 1.0e-3f); // the reverb runs in mono too

    auto wide = noise (3, 2048);
    const auto input = wide;
    run (wide);
    for (int i = 0; i < 2048; ++i)
        ASSERT_EQ (wide.getSample (2, i), input.getSample (2, i));
    EXPECT_NE (wide.getSample (1, 1000), input.getSample (1, 1000));
}

TEST_F (EffectsFrame, BlockLargerThanPreparedIsProcessedCompletely)
{
    values.reverbOn = 1.0f;
    values.reverbMix = 1.0f;
    values.reverbPreDelay = 10.0f;

    auto big = noise (2, 4 * blockSize);
    auto reference = big;
    run (big, 4 * blockSize);

    fx = std::make_unique<MasterEffects>();
    fx->prepare (44100.0, 4 * blockSize);
    run (reference, 4 * blockSize);

    EXPECT_GE (fx->dryBuffer.getNumSamples(), 4 * blockSize);
    expectBuffersEqual (big, reference);
}

// One effect on alone, set so that it leaves a tail after its input stops.
struct ResumeCase
{
    const char* name;
    void (*setUp) (EffectParamValues&);
};

const ResumeCase resumeCases[] = {
    { "distortion",
      [] (EffectParamValues& v)
      {
          v.distOn = 1.0f;
          v.distMix = 1.0f;
          v.distTone = 0.0f;
          v.distFilterOn = 1.0f;
          v.distFilterRes = 9.0f;
      } },
    { "delay",
      [] (EffectParamValues& v)
      {
          v.delayOn = 1.0f;
          v.delayMix = 1.0f;
          v.delayFeedback = 0.8f;
          v.delayTime = 0.05f;
      } },
    { "chorus",
      [] (EffectParamValues& v)
      {
          v.chorusOn = 1.0f;
          v.chorusMix = 1.0f;
          v.chorusDepth = 0.0f; // the phase moves on while off; the lines must not
      } },
    { "flanger",
      [] (EffectParamValues& v)
      {
          v.flangerOn = 1.0f;
          v.flangerMix = 1.0f;
          v.flangerDepth = 0.0f;
          v.flangerFeedback = 0.9f;
      } },
    { "reverb",
      [] (EffectParamValues& v)
      {
          v.reverbOn = 1.0f;
          v.reverbMix = 1.0f;
          v.reverbPreDelay = 20.0f;
      } },
    { "equaliser",
      [] (EffectParamValues& v)
      {
          v.eqOn = 1.0f;
          v.eqLowMidGain = 18.0f;
          v.eqLowMidQ = 20.0f;
      } },
};

TEST_F (EffectsFrame, AnEffectSwitchedOffAndOnResumesItsOldState)
{
    for (const auto& rc : resumeCases)
    {
        SCOPED_TRACE (rc.name);
        const auto burst = noise (2, 1024, 0.5f, 11);

        // Reference: the burst, then straight on to the tail.
        values.setAllSwitches (false);
        rc.setUp (values);
        prepare (44100.0);
        auto a = burst;
        run (a);
        juce::AudioBuffer<float> expected (2, 2048);
        expected.clear();
        run (expected);

        // The same, with a stretch switched off in between that carries other sound.
        values.setAllSwitches (false);
        rc.setUp (values);
        prepare (44100.0);
        auto b = burst;
        run (b);
        values.setAllSwitches (false);
        auto meanwhile = noise (2, 4096, 0.5f, 12);
        run (meanwhile);
        rc.setUp (values);
        juce::AudioBuffer<float> resumed (2, 2048);
        resumed.clear();
        run (resumed);

        EXPECT_GT (expected.getRMSLevel (0, 0, 2048), 1.0e-4f);
        expectBuffersEqual (resumed, expected);
    }
}

TEST_F (EffectsFrame, TheEqualiserComesAfterTheDistortion)
{
    // The shaper limits to +-1; a boost after it takes the sine beyond that.
    values.distOn = 1.0f;
    values.distType = 1.0f; // Hard
    values.distDrive = 10.0f;
    values.distTone = 10.0f;
    values.distMix = 1.0f;
    values.eqOn = 1.0f;
    values.eqLowMidGain = 12.0f;
    auto buffer = sine (400.0, 8192, 0.5f);
    run (buffer);
    EXPECT_GT (buffer.getMagnitude (0, 4096, 4096), 2.0f);
}
} // namespace
} // namespace myr::testing

namespace myr::testing
{
namespace
{
// Left and right lines share their positions only while they have moved together. After a mono block the right
// delay line lags the left one by that block, and the right channel must still read its own line: it then sounds
// as a mono chain that was given only the right channel's blocks.
TEST_F (EffectsChain, AChannelWhoseLineFellBehindStillReadsItsOwnLine)
{
    values.delayOn = 1.0f;
    values.delayMix = 0.5f;
    values.delayFeedback = 0.6f;
    values.delayTime = 0.013f;

    MasterEffects rightOnly;
    rightOnly.prepare (sampleRate, blockSize);
    const auto processRight = [&] (juce::AudioBuffer<float>& stereo, juce::AudioBuffer<float>& right)
    {
        right.setSize (1, stereo.getNumSamples());
        right.copyFrom (0, 0, stereo, 1, 0, stereo.getNumSamples());
        run (stereo);
        for (int start = 0; start < right.getNumSamples(); start += blockSize)
        {
            juce::AudioBuffer<float> view (right.getArrayOfWritePointers(), 1, start, blockSize);
            rightOnly.process (view, values.record);
        }
    };

    auto before = noise (2, 2 * blockSize, 0.5f, 1);
    juce::AudioBuffer<float> right;
    processRight (before, right);

    auto leftAlone = noise (1, blockSize, 0.5f, 2);
    run (leftAlone);

    auto after = noise (2, 4 * blockSize, 0.5f, 3);
    processRight (after, right);
    for (int i = 0; i < right.getNumSamples(); ++i)
        ASSERT_EQ (after.getSample (1, i), right.getSample (0, i)) << i;
}
} // namespace
} // namespace myr::testing

namespace myr::testing
{
namespace
{
// The chain works its block settings out again only when a parameter value moved. A move of any kind of setting
// must then sound exactly as a chain that works them out every block: in the first block with the new value, and
// again when the value goes back.
TEST_F (EffectsChain, SettingsHeldBetweenBlocksFollowEveryMove)
{
    struct Move
    {
        const char* name;
        std::atomic<float> EffectParamValues::*param;
        float to;
    };
    const Move moves[] = {
        { "eqOn", &EffectParamValues::eqOn, 0.0f },
        { "eqLowGain", &EffectParamValues::eqLowGain, 9.0f },
        { "eqHighType", &EffectParamValues::eqHighType, 1.0f },
        { "distDrive", &EffectParamValues::distDrive, 9.0f },
        { "distTone", &EffectParamValues::distTone, 2.0f },
        { "distType", &EffectParamValues::distType, 3.0f },
        { "distStereo", &EffectParamValues::distStereo, 1.0f },
        { "distFilterType", &EffectParamValues::distFilterType, 1.0f },
        { "distFilterFreq", &EffectParamValues::distFilterFreq, 500.0f },
        { "delayTime", &EffectParamValues::delayTime, 0.02f },
        { "delayMix", &EffectParamValues::delayMix, 1.0f },
        { "chorusRate", &EffectParamValues::chorusRate, 4.0f },
        { "flangerDepth", &EffectParamValues::flangerDepth, 1.0f },
        { "reverbDecay", &EffectParamValues::reverbDecay, 6.0f },
        { "reverbSize", &EffectParamValues::reverbSize, 1.0f },
        { "reverbMix", &EffectParamValues::reverbMix, 1.0f },
        { "reverbLowCut", &EffectParamValues::reverbLowCut, 600.0f },
        { "reverbHighCut", &EffectParamValues::reverbHighCut, 1500.0f },
        { "reverbWidth", &EffectParamValues::reverbWidth, 0.0f },
        { "reverbFreeze", &EffectParamValues::reverbFreeze, 1.0f },
    };

    // 40 blocks of history (so the delay has something to read at 20 ms), 8 with the moved value, 32 back (the
    // reverb's combs give out what a move changed after 1116 samples or more); one of them mono. 67 samples is no
    // divisor of any chunk inside the chain.
    constexpr int block = 67, movedFrom = 40, movedTo = 48, monoBlock = 50, numBlocks = 80;
    const auto input = noise (2, block * numBlocks, 0.5f, 21);
    const auto render = [&] (const Move& move, float to, bool holdSettings)
    {
        values.setAllSwitches (true);
        makeEveryEffectAudible (values);
        values.distFilterOn = 1.0f;
        values.distFilterFreq = 5000.0f;
        const float from = (values.*move.param).load();
        fx = std::make_unique<MasterEffects>();
        fx->holdSettings = holdSettings;
        prepare (44100.0);
        auto buffer = input;
        for (int b = 0; b < numBlocks; ++b)
        {
            (values.*move.param).store (b >= movedFrom && b < movedTo ? to : from);
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), b == monoBlock ? 1 : 2, b * block, block);
            fx->process (view, values.record);
        }
        return buffer;
    };
    const auto sameBits = [] (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int from)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = from; i < a.getNumSamples(); ++i)
                if (std::bit_cast<std::uint32_t> (a.getSample (c, i))
                    != std::bit_cast<std::uint32_t> (b.getSample (c, i)))
                    return false;
        return true;
    };

    for (const auto& move : moves)
    {
        SCOPED_TRACE (move.name);
        const auto held = render (move, move.to, true);
        EXPECT_TRUE (sameBits (held, render (move, move.to, false), 0));
        // The move is heard, so a chain that kept the old settings would fail the comparison above.
        const float unmoved = (values.*move.param).load();
        EXPECT_FALSE (sameBits (held, render (move, unmoved, true), movedFrom * block));
    }
}
} // namespace
} // namespace myr::testing
