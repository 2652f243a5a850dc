#include "DSP/ExpLanes.h"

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
} // namespace
} // namespace myr
#endif
