// The LFOs' sines and cosines taken a run at a time: the same floats as std::sin and std::cos, bit for bit, over
// every range of phase the four-at-a-time form handles and the values it hands back to the library.

#include "DSP/SineRun.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// Indices of phases whose sine (or cosine) differs in any bit from the library's (NaNs compared by being NaN).
std::vector<size_t> differences (const std::vector<float>& phases, bool cosine)
{
    std::vector<float> out (phases.size(), 0.0f);
    (cosine ? myr::cosineRun : myr::sineRun) (phases.data(), out.data(), (int) phases.size());
    std::vector<size_t> differ;
    for (size_t i = 0; i < phases.size(); ++i)
    {
        const float want = cosine ? std::cos (phases[i]) : std::sin (phases[i]);
        const bool same = std::isnan (want) ? std::isnan (out[i]) : std::memcmp (&want, &out[i], sizeof (float)) == 0;
        if (! same)
            differ.push_back (i);
    }
    return differ;
}

TEST (SineRun, MatchesTheLibraryBitForBit)
{
    // Every 61st float (both signs) from 1e-6 to 128: the LFOs' 0..2 pi, the quadrant edges, the polynomial
    // path's limits at 2^-12 and 119.5 on both sides. The whole range was also compared float by float once.
    std::vector<float> phases;
    for (float x = 1.0e-6f; x < 128.0f;)
    {
        phases.push_back (x);
        phases.push_back (-x);
        for (int k = 0; k < 61; ++k)
            x = std::nextafter (x, 200.0f);
    }
    for (float edge : { 0x1.0p-12f, 119.5f, 0.75f, juce::MathConstants<float>::halfPi, juce::MathConstants<float>::pi,
                        juce::MathConstants<float>::twoPi })
        for (float x : { std::nextafter (edge, 0.0f), edge, std::nextafter (edge, 200.0f) })
        {
            phases.push_back (x);
            phases.push_back (-x);
        }
    for (bool cosine : { false, true })
    {
        const auto differ = differences (phases, cosine);
        EXPECT_TRUE (differ.empty()) << (cosine ? "cos: " : "sin: ") << differ.size() << " of " << phases.size()
                                     << " differ, first at " << (differ.empty() ? 0.0f : phases[differ.front()]);
    }
}

TEST (SineRun, HandsOddValuesAndShortRunsToTheLibrary)
{
    // A group of four with one odd value among ordinary phases, and runs that end part-way through a group.
    const float odd[] = {
        0.0f,    -0.0f,    std::numeric_limits<float>::denorm_min(), 1.0e-30f,
        1000.0f, -1.0e30f, std::numeric_limits<float>::infinity(),   std::numeric_limits<float>::quiet_NaN()
    };
    for (float value : odd)
        for (int length = 1; length <= 7; ++length)
        {
            std::vector<float> phases { 1.0f, 2.5f, 4.0f, 5.5f, 6.0f, 0.3f, 3.3f };
            phases.resize ((size_t) length);
            phases[(size_t) (length / 2)] = value;
            for (bool cosine : { false, true })
                EXPECT_TRUE (differences (phases, cosine).empty())
                    << (cosine ? "cos of " : "sin of ") << value << " in a run of " << length;
        }
}
} // namespace
