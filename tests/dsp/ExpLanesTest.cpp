#include "DSP/ExpLanes.h"
#include "DSP/VoiceFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#if MYR_EXP_LANES_SSE2
namespace myr
{
namespace
{
float fromBits (std::uint32_t bits)
{
    float f;
    std::memcpy (&f, &bits, sizeof f);
    return f;
}

std::uint32_t toBits (float f)
{
    std::uint32_t bits;
    std::memcpy (&bits, &f, sizeof bits);
    return bits;
}

// The lanes give std::exp's float bit for bit (glibc on x86-64 with FMA; its path without FMA differs in the
// last place for two floats of the whole range, neither of them sampled here): every 1021st float of both
// signs below 88 in magnitude, and the values from 88 on, infinities, NaN, zeros and subnormals, which go to
// std::exp itself.
TEST (ExpLanes, GivesTheLibrarysExpBitForBit)
{
    std::vector<float> inputs = { 0.0f,
                                  -0.0f,
                                  88.0f,
                                  -88.0f,
                                  100.0f,
                                  -104.0f,
                                  1.0e-40f,
                                  -1.0e-40f,
                                  std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::quiet_NaN(),
                                  std::nextafter (88.0f, 0.0f) };
    for (std::uint32_t bits = 0; bits < 0x42b00000u; bits += 1021)
    {
        inputs.push_back (fromBits (bits));
        inputs.push_back (-fromBits (bits));
    }
    while (inputs.size() % 4 != 0)
        inputs.push_back (1.0f);

    // In groups of four: one with a value beyond the fast range goes to std::exp as a whole.
    for (size_t i = 0; i < inputs.size(); i += 4)
    {
        alignas (16) float out[4];
        std::copy (inputs.begin() + (long) i, inputs.begin() + (long) i + 4, out);
        expInPlace (out, 4);
        for (size_t l = 0; l < 4; ++l)
        {
            const float x = inputs[i + l];
            ASSERT_EQ (toBits (out[l]), toBits (std::exp (x))) << "exp (" << x << ")";
        }
    }
}

// The clipper's double-precision exponential stays within two units in the last place of std::exp over its
// range (|x| <= 40), and the clipper's float output is the library formula's but for the rare value within
// that distance of a float rounding boundary, and then by one unit.
TEST (ExpLanes, ClipperExponentialFollowsTheLibrary)
{
    double worstUlps = 0.0;
    for (int i = -400000; i <= 400000; ++i)
    {
        const double x = i * 1.0e-4 + i * 1.0e-11; // off the grid of round numbers
        const double ours = clipperExp (x), library = std::exp (x);
        const double ulp = std::nextafter (library, HUGE_VAL) - library;
        worstUlps = std::max (worstUlps, std::abs (ours - library) / ulp);
    }
    EXPECT_LE (worstUlps, 2.0);

    const auto libraryClip = [] (float x)
    {
        const double ax = std::abs ((double) x);
        if (ax < 1.0e-8)
            return x;
        if (ax > 20.0)
            return x > 0.0f ? 1.0f : -1.0f;
        const double e = std::exp (2.0 * (double) x);
        return (float) ((e - 1.0) / (e + 1.0));
    };
    int differ = 0, samples = 0;
    // Every 97th float of both signs up to 25 in magnitude, through the tiny, normal and limit regions.
    for (std::uint32_t bits = 0; bits < 0x41c80000u; bits += 97)
        for (const float x : { fromBits (bits), -fromBits (bits) })
        {
            ++samples;
            const float ours = saturate (x), library = libraryClip (x);
            if (toBits (ours) != toBits (library))
            {
                ++differ;
                ASSERT_LE (std::abs (ours - library), std::abs (std::nextafter (library, 2.0f) - library)) << x;
            }
        }
    EXPECT_LE (differ, samples / 100000) << differ << " of " << samples;
}
} // namespace
} // namespace myr
#endif
