#include "Effects/ChorusFlanger.h"
#include "Effects/PhaseSteps.h"
#include "Engine/Lfos.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace myr::testing
{
namespace
{
// The loop addSteps stands for.
PhaseSteps addOneByOne (float& phase, float increment, int maxSteps, float limit, bool atLimitCounts)
{
    PhaseSteps result;
    while (result.steps < maxSteps)
    {
        phase += increment;
        ++result.steps;
        if (atLimitCounts ? phase >= limit : phase > limit)
        {
            result.reached = true;
            break;
        }
    }
    return result;
}

// Same float, same count, same stop, over starts and increments of every kind the instrument makes (LFO and chorus
// rates at any sample rate) and the awkward ones: zero, too small to move the phase, exactly halfway between two
// steps of the phase's binade, larger than a binade, starts on a binade's edge, at or past the limit.
TEST (PhaseSteps, EndWhereTheAdditionsOneByOneEnd)
{
    juce::Random random (11);
    for (const bool lfo : { true, false })
    {
        const float limit = lfo ? 1.0f : juce::MathConstants<float>::twoPi;
        for (int trial = 0; trial < 4000; ++trial)
        {
            float start = random.nextFloat() * limit;
            float increment = std::exp2 (-30.0f + 30.0f * random.nextFloat());
            switch (trial % 8)
            {
            case 0:
                increment = 0.0f;
                break;
            case 1:
                start = std::exp2 ((float) -random.nextInt (20)); // a binade's lower edge
                break;
            case 2:
            {
                // Halfway between two steps of the start's binade.
                int exponent;
                std::frexp (start, &exponent);
                increment = std::ldexp ((float) random.nextInt (1000) + 0.5f, exponent - 24);
                break;
            }
            case 3:
                start = trial % 16 == 3 ? limit : 0.0f;
                break;
            case 4:
                increment = std::ldexp (1.0f, -40); // moves nothing but the smallest phases
                break;
            default:
                break;
            }
            const int steps = 1 + random.nextInt (trial % 3 == 0 ? 50000 : 3000);
            const bool atLimitCounts = lfo;

            float fast = start, slow = start;
            const auto a = addSteps (fast, increment, steps, limit, atLimitCounts);
            const auto b = addOneByOne (slow, increment, steps, limit, atLimitCounts);
            ASSERT_EQ (std::bit_cast<std::uint32_t> (fast), std::bit_cast<std::uint32_t> (slow))
                << "start " << start << " increment " << increment << " steps " << steps;
            ASSERT_EQ (a.steps, b.steps);
            ASSERT_EQ (a.reached, b.reached);
        }
    }

    // A chorus phase over ten minutes at 48 kHz, wraps and all.
    float fast = 0.0f, slow = 0.0f;
    const float increment = 0.7f * juce::MathConstants<float>::twoPi / 48000.0f;
    for (int block = 0; block < 600 * 48000 / 4096; ++block)
    {
        advancePhaseBy (fast, increment, 4096);
        for (int i = 0; i < 4096; ++i)
            slow = advancePhase (slow, increment);
        ASSERT_EQ (std::bit_cast<std::uint32_t> (fast), std::bit_cast<std::uint32_t> (slow)) << "block " << block;
    }
}

// Unread LFOs wrap without computing their values; when both wrap in the same sample, LFO 1 still draws its new
// level first, so both held levels (and the generator) match LFOs that were read all along.
TEST (PhaseSteps, UnreadLfosDrawTheirLevelsInTheSampleLoopsOrder)
{
    // Both LFOs at one rate from the same phase: every wrap falls on the same sample for both.
    myr::Lfos::Settings readBoth;
    readBoth.rate[0] = readBoth.rate[1] = 41.0f;
    readBoth.shape[0] = readBoth.shape[1] = myr::Lfos::randomLevel;
    myr::Lfos::Settings readNone = readBoth;
    readNone.read[0] = readNone.read[1] = false;

    myr::Lfos read, unread;
    read.prepare (512);
    unread.prepare (512);
    read.random.setSeed (5);
    unread.random.setSeed (5);
    const auto sameBits = [] (float a, float b)
    { return std::bit_cast<std::uint32_t> (a) == std::bit_cast<std::uint32_t> (b); };
    for (int block = 0; block < 200; ++block)
    {
        const int length = 1 + (block * 37) % 512; // every block length, wraps anywhere in them
        read.process (readBoth, 44100.0, length);
        unread.process (readNone, 44100.0, length);
        for (int k = 0; k < 2; ++k)
            ASSERT_TRUE (sameBits (unread.phase[k], read.phase[k]) && sameBits (unread.heldValue[k], read.heldValue[k]))
                << "block " << block << " LFO " << k + 1;
    }
    EXPECT_EQ (unread.random.nextInt(), read.random.nextInt());
}
} // namespace
} // namespace myr::testing
