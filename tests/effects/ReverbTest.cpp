/*
 * Tests the reverb in three layers: how ReverbSettings maps the decay and size parameters onto
 * room size and damping, how the reverb behaves inside the effects chain, and whether
 * ReverbNetwork reproduces juce::dsp::Reverb exactly. The chain tests cover pre-delay, freeze,
 * clamped cut filters, and a zero mix that still builds a tail. They share the EffectsReverb
 * fixture, which switches the reverb on at full mix after the base fixture's setup, so each test
 * hears the wet signal unless it lowers the mix itself.
 */
#include "EffectsTestSupport.h"

#include "DSP/Simd/LaneWidth.h"

namespace myr::testing
{
namespace
{
// Decays of 8 and 12 give the same room size, as do 0.59 and 0, so the mapping is clamped at both
// ends; the largest size gives no damping and size 0 full damping.
TEST (EffectsReverbSettings, DecayMapsToRoomSizeAndSizeToDamping)
{
    struct Case
    {
        float decay, roomSize;
    };
    for (const auto& c : { Case { 1.72f, 0.670f }, Case { 1.0f, 0.409f }, Case { 8.0f, 0.981f }, Case { 12.0f, 0.981f },
                           Case { 0.59f, 0.0371f }, Case { 0.0f, 0.0371f } })
        EXPECT_NEAR (ReverbSettings::roomSizeForDecay (c.decay), c.roomSize, 1.0e-3f) << "decay " << c.decay;

    EffectParamValues values;
    values.reverbSize = 10.0f;
    EXPECT_EQ (ReverbSettings::read (values.record).reverb.damping, 0.0f);
    values.reverbSize = 0.0f;
    EXPECT_EQ (ReverbSettings::read (values.record).reverb.damping, 1.0f);
}

class EffectsReverb : public EffectsChain
{
protected:
    void SetUp() override
    {
        EffectsChain::SetUp();
        values.reverbOn = 1.0f;
        values.reverbMix = 1.0f;
    }
};

// 200 ms at 44100 Hz is 8820 samples; those must be exactly zero on both channels, while the
// remaining 0.8 s must carry the tail.
TEST_F (EffectsReverb, FullPreDelayKeepsTheFirst200MillisecondsSilent)
{
    values.reverbPreDelay = 200.0f;
    const auto out = impulseResponse (44100);
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ (out.getMagnitude (c, 0, 8820), 0.0f);
        EXPECT_GT (out.getRMSLevel (c, 8820, 44100 - 8820), 1.0e-3f);
    }
}

TEST_F (EffectsReverb, FreezeHoldsTheTailAfterTheInputStops)
{
    // Each pass re-prepares the chain, feeds half a second of noise unfrozen, then sets freeze and
    // runs four seconds of silence; it returns the RMS over 0.25 to 0.5 s and over 3 to 4 s of
    // that silence.
    const auto tailLevels = [this] (bool freeze)
    {
        prepare (44100.0);
        values.reverbFreeze = 0.0f;
        auto burst = noise (2, 22050);
        run (burst);
        values.reverbFreeze = freeze ? 1.0f : 0.0f;
        juce::AudioBuffer<float> tail (2, 4 * 44100);
        tail.clear();
        run (tail);
        return std::pair { tail.getRMSLevel (0, 11025, 11025), tail.getRMSLevel (0, 3 * 44100, 44100) };
    };

    const auto [frozenEarly, frozenLate] = tailLevels (true);
    EXPECT_GT (frozenEarly, 1.0e-2f);
    // Frozen, the late level stays within 1.5 dB of the early one; unfrozen, it must fall by more
    // than 40 dB.
    EXPECT_NEAR (toDb (frozenLate / frozenEarly), 0.0, 1.5);

    const auto [freeEarly, freeLate] = tailLevels (false);
    EXPECT_LT (toDb (freeLate / freeEarly), -40.0);
}

TEST_F (EffectsReverb, CutFiltersStayInTheirRanges)
{
    // A high cut of 20000 Hz acts at 0.45 x 44100 = 19845 Hz; a low cut below 20 Hz acts at 20 Hz.
    struct Case
    {
        std::atomic<float> EffectParamValues::*field;
        float requested, acting;
    };
    for (const auto& c : { Case { &EffectParamValues::reverbHighCut, 20000.0f, 19845.0f },
                           Case { &EffectParamValues::reverbLowCut, 5.0f, 20.0f },
                           Case { &EffectParamValues::reverbHighCut, 500.0f, 1000.0f } })
    {
        (values.*c.field) = c.requested;
        // A fresh chain for each render, so no filter state or smoothing from the previous render
        // reaches the comparison.
        fx = std::make_unique<MasterEffects>();
        prepare (44100.0);
        const auto requested = impulseResponse (8192);
        (values.*c.field) = c.acting;
        fx = std::make_unique<MasterEffects>();
        prepare (44100.0);
        expectBuffersEqual (impulseResponse (8192), requested);
        // Both cuts go back to their defaults so the next case moves only its own field.
        values.reverbHighCut = 20000.0f;
        values.reverbLowCut = 20.0f;
    }
}

TEST_F (EffectsReverb, DefaultsAreInaudibleWhileTheReverbRuns)
{
    values.reverbMix = 0.0f;
    const auto input = noise (2, 8192);
    auto buffer = input;
    run (buffer);
    // At mix 0 the output matches the input, but the reverb still runs, as the next block shows.
    expectBuffersEqual (buffer, input);

    // The tail built up meanwhile is there once the mix opens.
    values.reverbMix = 1.0f;
    juce::AudioBuffer<float> after (2, 2048);
    after.clear();
    run (after);
    EXPECT_GT (after.getRMSLevel (0, 0, 2048), 1.0e-3f);
}
} // namespace
} // namespace myr::testing

namespace myr::testing
{
namespace
{
// Our network must give exactly the framework reverb's samples: stereo and mono, blocks shorter and longer
// than every comb, parameter changes while the smoothing runs, freeze in and out, and a new rate midway; with
// the combs four to a register and, where the processor has AVX2, eight.
TEST (ReverbNetwork, MatchesTheFrameworkReverbSampleForSample)
{
    // Each lane width runs in stereo and in mono with newly built networks, and the width set by
    // ScopedVoiceLaneWidth is in force when ours is prepared.
    for (const int width : { 4, 8 })
        for (const int channels : { 2, 1 })
        {
            const ScopedVoiceLaneWidth limit (width);
            SCOPED_TRACE (::testing::Message() << channels << " channels, " << voiceLaneWidth() << " lanes");
            ReverbNetwork ours;
            juce::dsp::Reverb theirs;
            const auto prepareBoth = [&] (double rate)
            {
                const juce::dsp::ProcessSpec setup { rate, 512, (juce::uint32) channels };
                ours.prepare (setup);
                theirs.prepare (setup);
            };
            prepareBoth (44100.0);

            juce::Random random (7);
            juce::AudioBuffer<float> a (channels, 5000), b (channels, 5000);
            const int blockSizes[] = { 512, 1, 5000, 37, 2048, 700 };
            // Rounds cycle through the six block sizes; round 16 re-prepares both at 96 kHz, every
            // third round is fully wet with no dry signal, every fifth from round 4 freezes, and
            // every fourth from round 3 feeds silence.
            for (int round = 0; round < 24; ++round)
            {
                if (round == 16)
                    prepareBoth (96000.0);

                juce::Reverb::Parameters p;
                p.roomSize = random.nextFloat();
                p.damping = random.nextFloat();
                p.wetLevel = round % 3 == 0 ? 1.0f : random.nextFloat();
                p.dryLevel = round % 3 == 0 ? 0.0f : random.nextFloat();
                p.width = random.nextFloat();
                p.freezeMode = round % 5 == 4 ? 1.0f : 0.0f;
                ours.setParameters (p);
                theirs.setParameters (p);

                const int n = blockSizes[round % 6];
                for (int c = 0; c < channels; ++c)
                    for (int i = 0; i < n; ++i)
                        a.setSample (c, i, round % 4 == 3 ? 0.0f : 2.0f * random.nextFloat() - 1.0f);
                // b copies the input before either reverb runs, so both process identical samples.
                b.makeCopyOf (a, true);

                if (channels == 2)
                    ours.processStereo (a.getWritePointer (0), a.getWritePointer (1), n);
                else
                    ours.processMono (a.getWritePointer (0), n);
                juce::dsp::AudioBlock<float> block (b.getArrayOfWritePointers(), (size_t) channels, (size_t) n);
                theirs.process (juce::dsp::ProcessContextReplacing<float> (block));

                for (int c = 0; c < channels; ++c)
                    for (int i = 0; i < n; ++i)
                        ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << "round " << round << ", sample " << i;
            }
        }
}
} // namespace
} // namespace myr::testing
