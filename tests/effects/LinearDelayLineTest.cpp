#include "Effects/LinearDelayLine.h"

#include <gtest/gtest.h>

#include <random>

namespace myr::testing
{
namespace
{
using FrameworkLine = juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear>;

// The chain's line must give exactly the framework line's samples whatever the call pattern: write before
// read and read before write, fixed and per-read delays (fractional, 0, the maximum, beyond it), reads that
// keep the read position, runs of writes whose reads are skipped (wrapping, longer than the line), and a resize
// and a prepare in the middle.
TEST (LinearDelayLine, MatchesTheFrameworkLineSampleForSample)
{
    for (const int capacity : { 0, 1, 7, 1924 })
    {
        SCOPED_TRACE (capacity);
        LinearDelayLine ours (capacity);
        FrameworkLine theirs (capacity);
        const juce::dsp::ProcessSpec setup { 48000.0, 512, 1 };
        ours.prepare (setup);
        theirs.prepare (setup);
        ASSERT_EQ (ours.getMaximumDelayInSamples(), theirs.getMaximumDelayInSamples());

        std::mt19937 random (1234u + (unsigned) capacity);
        std::uniform_real_distribution<float> sample (-1.0f, 1.0f);
        std::uniform_real_distribution<float> delay (0.0f, (float) capacity + 3.0f);
        std::uniform_int_distribution<int> action (0, 6);

        for (int i = 0; i < 20000; ++i)
        {
            if (i == 12000)
            {
                // A new capacity clears both lines and starts both positions again.
                ours.setMaximumDelayInSamples (capacity + 5);
                theirs.setMaximumDelayInSamples (capacity + 5);
                delay = std::uniform_real_distribution<float> (0.0f, (float) capacity + 5.0f);
            }
            if (i == 16000)
            {
                ours.prepare (setup);
                theirs.prepare (setup);
            }

            const float x = sample (random);
            const float d = std::min (delay (random), (float) ours.getMaximumDelayInSamples());
            switch (action (random))
            {
            case 0: // write first, then read at the set delay
                ours.pushSample (0, x);
                theirs.pushSample (0, x);
                ASSERT_EQ (ours.popSample (0), theirs.popSample (0)) << i;
                break;
            case 1: // read first with a delay of its own, then write (feedback order)
            {
                const float a = ours.popSample (0, d);
                ASSERT_EQ (a, theirs.popSample (0, d)) << i;
                ours.pushSample (0, x + 0.5f * a);
                theirs.pushSample (0, x + 0.5f * a);
                break;
            }
            case 2: // a whole-sample delay, including 0 and the maximum
            {
                const float whole = std::floor (d);
                ours.setDelay (whole);
                theirs.setDelay (whole);
                ours.pushSample (0, x);
                theirs.pushSample (0, x);
                ASSERT_EQ (ours.popSample (0), theirs.popSample (0)) << i;
                break;
            }
            case 3: // a look without moving the read position
                ASSERT_EQ (ours.popSample (0, d, false), theirs.popSample (0, d, false)) << i;
                break;
            case 4: // only a write: the positions drift apart
                ours.pushSample (0, x);
                theirs.pushSample (0, x);
                break;
            case 5: // a run of writes, each read skipped (an inaudible tap), as one call on a cursor
            {
                float run[40];
                const int length = 1 + (int) (sample (random) * 19.5f + 19.5f);
                for (int j = 0; j < length; ++j)
                    run[j] = sample (random);
                auto cursor = ours.cursor();
                cursor.pushSkippingReads (run, length);
                ours.setCursor (cursor);
                for (int j = 0; j < length; ++j)
                {
                    theirs.pushSample (0, run[j]);
                    theirs.popSample (0);
                }
                break;
            }
            default: // a delay beyond the line is clamped to its end
                ours.setDelay ((float) ours.getMaximumDelayInSamples() + 10.0f);
                theirs.setDelay (std::min ((float) theirs.getMaximumDelayInSamples() + 10.0f,
                                           (float) theirs.getMaximumDelayInSamples()));
                ASSERT_EQ (ours.getDelay(), theirs.getDelay()) << i;
                ASSERT_EQ (ours.popSample (0), theirs.popSample (0)) << i;
                break;
            }
        }
    }
}
} // namespace
} // namespace myr::testing
