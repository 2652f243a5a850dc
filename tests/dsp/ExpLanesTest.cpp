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

// The lanes give the library's float bit for bit, e^x as std::exp and 2^x as std::exp2 (glibc on x86-64 with
// FMA; exp's path without FMA differs in the last place for two floats of the whole range, neither of them sampled
// here; 2^x was also checked against every float below 128 in magnitude): every 1021st float of both signs inside
// the fast range, and the values beyond it, infinities, NaN, zeros and subnormals, which go to the library itself.
TEST (ExpLanes, GivesTheLibrarysExpBitForBit)
{
    struct Case
    {
        const char* name;
        void (*lanes) (float*, int);
        float (*library) (float);
        float limit;
    };
    const Case cases[] = {
        { "exp", expInPlace, [] (float x) { return std::exp (x); }, 88.0f },
        { "exp2", exp2InPlace, [] (float x) { return std::exp2 (x); }, 128.0f },
    };
    for (const auto& c : cases)
    {
        std::vector<float> inputs = { 0.0f,
                                      -0.0f,
                                      c.limit,
                                      -c.limit,
                                      c.limit + 12.0f,
                                      -c.limit - 16.0f,
                                      1.0e-40f,
                                      -1.0e-40f,
                                      std::numeric_limits<float>::infinity(),
                                      -std::numeric_limits<float>::infinity(),
                                      std::numeric_limits<float>::quiet_NaN(),
                                      std::nextafter (c.limit, 0.0f) };
        for (std::uint32_t bits = 0; bits < toBits (c.limit); bits += 1021)
        {
            inputs.push_back (fromBits (bits));
            inputs.push_back (-fromBits (bits));
        }
        while (inputs.size() % 4 != 0)
            inputs.push_back (1.0f);

        // In groups of four: one with a value beyond the fast range goes to the library as a whole.
        for (size_t i = 0; i < inputs.size(); i += 4)
        {
            alignas (16) float out[4];
            std::copy (inputs.begin() + (long) i, inputs.begin() + (long) i + 4, out);
            c.lanes (out, 4);
            for (size_t l = 0; l < 4; ++l)
            {
                const float x = inputs[i + l];
                ASSERT_EQ (toBits (out[l]), toBits (c.library (x))) << c.name << " (" << x << ")";
            }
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
