#include "Effects/ChorusFlanger.h"
#include "Effects/Delay.h"
#include "Effects/FeedbackLineRun.h"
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

// A feedback line's run over a stretch of samples gives exactly the samples, and leaves exactly the lines, of the
// delay's and flanger's steps one sample at a time: fixed delays at 0, 1, under and over four samples and at the
// line's end, and per-sample delays sweeping across whole samples, below 0 and beyond the end, on lines short enough
// to wrap within a block and a long one, in blocks of many lengths.
TEST (LinearDelayLine, FeedbackRunsMatchTheStepsOneSampleAtATime)
{
    const struct
    {
        const char* name;
        int maximumDelay;
        float delay; // fixed, when sweep is 0
        float sweep; // each sample's delay: delay + sweep * sin (0.05 i)
    } cases[] = {
        { "fixed at 0", 40, 0.0f, 0.0f },
        { "fixed at 1.5", 40, 1.5f, 0.0f },
        { "fixed at 3.25", 40, 3.25f, 0.0f },
        { "fixed at 4", 40, 4.0f, 0.0f },
        { "fixed at 37.7", 40, 37.7f, 0.0f },
        { "fixed at the end", 40, 40.0f, 0.0f },
        { "fixed, long line", 5000, 480.3f, 0.0f },
        { "swept within the line", 40, 20.0f, 19.0f },
        { "swept beyond both ends", 40, 20.0f, 26.0f },
        { "swept, long line", 5000, 300.0f, 250.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const bool fixedDelay = juce::exactlyEqual (c.sweep, 0.0f);
        LinearDelayLine runLines[2], stepLines[2];
        for (auto* lines : { runLines, stepLines })
            for (int ch = 0; ch < 2; ++ch)
                lines[ch].setMaximumDelayInSamples (c.maximumDelay);
        std::mt19937 random (7);
        std::uniform_real_distribution<float> sample (-1.0f, 1.0f);
        const float feedback = 0.6f, mix = 0.35f;
        int at = 0, mismatches = 0;
        for (const int length : { 1, 3, 64, 17, 200, 4, 131, 64, 9, 300 })
        {
            std::vector<float> left ((size_t) length), right ((size_t) length), delays ((size_t) length);
            for (int i = 0; i < length; ++i)
            {
                left[(size_t) i] = sample (random);
                right[(size_t) i] = sample (random);
                delays[(size_t) i] = c.delay + c.sweep * std::sin (0.05f * (float) (at + i));
            }
            auto runLeft = left, runRight = right;
            auto run = LinearDelayLine::stereoCursor (runLines[0], runLines[1]);
            auto step = LinearDelayLine::stereoCursor (stepLines[0], stepLines[1]);
            const DelaySettings fixed { true, c.delay, feedback, mix };
            if (fixedDelay)
            {
                run.setDelay (c.delay);
                step.setDelay (c.delay);
            }
            runFeedbackLine (run, runLeft.data(), runRight.data(), length, fixedDelay ? nullptr : delays.data(),
                             feedback, mix);
            for (int i = 0; i < length; ++i)
            {
                const StereoSample x { left[(size_t) i], right[(size_t) i] };
                const StereoSample y = fixedDelay ? processDelaySample (step, x, fixed)
                                                  : processFlangerSample (step, x, delays[(size_t) i], feedback, mix);
                mismatches += (juce::exactlyEqual (y.l, runLeft[(size_t) i]) ? 0 : 1)
                              + (juce::exactlyEqual (y.r, runRight[(size_t) i]) ? 0 : 1);
            }
            LinearDelayLine::setStereoCursor (runLines[0], runLines[1], run);
            LinearDelayLine::setStereoCursor (stepLines[0], stepLines[1], step);
            ASSERT_TRUE (LinearDelayLine::movesWith (runLines[0], stepLines[0])) << "after " << at + length;
            at += length;
        }
        EXPECT_EQ (mismatches, 0);
    }
}
} // namespace
} // namespace myr::testing
