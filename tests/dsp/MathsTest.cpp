// The instrument's own sine and exponentials: how far they are from the library's (computed in double and rounded
// once, so the reference is the correctly rounded float all but never), and that every run of them in lanes gives
// the one-value functions' floats bit for bit, whatever odd values share a group.

#include "DSP/Simd/ExpLanes.h"
#include "DSP/Maths.h"
#include "DSP/Simd/LaneWidth.h"
#include "DSP/SineRun.h"
#include "DSP/VoiceFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace myr
{
namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Function
{
    const char* name;
    float (*ours) (float);
    double (*reference) (double);
    float fastRange; // where the lanes take the value themselves
    float checkedRange;
};

const Function functions[] = {
    { "sin", maths::sin, [] (double x) { return std::sin (x); }, 1048576.0f, 1048576.0f },
    { "cos", maths::cos, [] (double x) { return std::cos (x); }, 1048576.0f, 1048576.0f },
    { "exp", maths::exp, [] (double x) { return std::exp (x); }, 88.0f, 110.0f },
    { "exp2", maths::exp2, [] (double x) { return std::exp2 (x); }, 128.0f, 160.0f },
};

// Distance in floats between two finite floats of the same sign, or 0 / a large number for matching / mismatched
// infinities and NaNs.
std::int64_t floatsApart (float a, float b)
{
    if (std::isnan (a) || std::isnan (b))
        return std::isnan (a) && std::isnan (b) ? 0 : 1 << 30;
    const auto key = [] (float f)
    {
        const auto bits = (std::int64_t) std::bit_cast<std::int32_t> (f);
        return bits < 0 ? (std::int64_t) INT32_MIN - bits : bits;
    };
    return std::abs (key (a) - key (b));
}

// Every stride-th float of both signs below the checked range, plus the edges and odd values.
std::vector<float> inputsFor (const Function& f, std::uint32_t stride)
{
    std::vector<float> inputs = { 0.0f, -0.0f, 1.0e-40f, -1.0e-40f, kInfinity, -kInfinity, kNaN };
    for (float edge : { f.fastRange, juce::MathConstants<float>::halfPi, juce::MathConstants<float>::twoPi })
        for (float x : { std::nextafter (edge, 0.0f), edge, std::nextafter (edge, kInfinity) })
            inputs.insert (inputs.end(), { x, -x });
    for (std::uint32_t bits = 0; bits < std::bit_cast<std::uint32_t> (f.checkedRange); bits += stride)
        inputs.insert (inputs.end(), { std::bit_cast<float> (bits), -std::bit_cast<float> (bits) });
    return inputs;
}

TEST (Maths, StaysWithinOneFloatOfTheLibrary)
{
    for (const auto& f : functions)
    {
        std::int64_t worst = 0;
        int differ = 0, samples = 0;
        for (float x : inputsFor (f, 1021))
        {
            const float ours = f.ours (x), reference = (float) f.reference (x);
            // Below the normal floats the reference is a subnormal that ours may give as 0 (the functions' stated
            // range): only the size of the miss counts there.
            if (std::abs (reference) < std::numeric_limits<float>::min())
            {
                EXPECT_LE (std::abs (ours - reference), std::numeric_limits<float>::min())
                    << f.name << " (" << x << ")";
                continue;
            }
            const auto apart = floatsApart (ours, reference);
            worst = std::max (worst, apart);
            differ += apart != 0;
            ++samples;
        }
        EXPECT_LE (worst, 1) << f.name;
        // The rounded result all but rarely: a miss needs the exact value within ~2^-36 of a rounding boundary.
        EXPECT_LE (differ, samples / 1000) << f.name << ": " << differ << " of " << samples;
    }

    // Beyond 2^20 the sine drops whole turns of the double nearest 2 pi first: off by at most |x| 2^-50 before its
    // rounding to float.
    for (float x = 1048576.0f; x < 1.0e9f; x *= 1.37f)
        for (const auto& f : { functions[0], functions[1] })
            EXPECT_NEAR (f.ours (x), f.reference (x), x * 0x1.0p-50 + 0x1.0p-24) << f.name << " (" << x << ")";
}

// Runs of 1 to 23 values, ending part-way through a group of four or eight, with one odd value (beyond the lanes'
// range, infinite, NaN) among ordinary ones: every lane gives the one-value function's bits, four wide and, where
// the processor has them, eight wide.
TEST (Maths, LanesGiveTheOneValueFunctionsBitForBit)
{
    struct Run
    {
        const char* name;
        float (*one) (float);
        void (*run) (float*, int);
    };
    const Run runs[] = {
        { "sin", maths::sin, [] (float* v, int n) { sineRun (v, v, n); } },
        { "cos", maths::cos, [] (float* v, int n) { cosineRun (v, v, n); } },
#if MYR_SSE2
        // The exponentials' lanes work on whole, aligned groups of four.
        { "exp", maths::exp, [] (float* v, int n) { expInPlace (v, (n + 3) & ~3); } },
        { "exp2", maths::exp2, [] (float* v, int n) { exp2InPlace (v, (n + 3) & ~3); } },
#endif
    };
    constexpr int kMost = 24;
    for (const int width : { 4, 8 })
        for (const auto& r : runs)
        {
            const ScopedVoiceLaneWidth limit (width);
            const Function& f =
                *std::find_if (std::begin (functions), std::end (functions),
                               [&r] (const Function& g) { return std::string_view (g.name) == r.name; });
            std::vector<float> ordinary = inputsFor (f, 4099);
            for (float odd : { 0.0f, f.fastRange, -f.fastRange * 1.5f, kInfinity, -kInfinity, kNaN })
                for (size_t start = 0; start + kMost <= ordinary.size(); start += kMost)
                {
                    const int length = 1 + (int) (start / kMost % (kMost - 1));
                    alignas (32) float values[kMost];
                    std::copy (ordinary.begin() + (long) start, ordinary.begin() + (long) start + kMost, values);
                    values[length / 2] = odd;
                    alignas (32) float out[kMost];
                    std::copy (values, values + kMost, out);
                    r.run (out, length);
                    for (int k = 0; k < length; ++k)
                        ASSERT_EQ (floatsApart (out[k], r.one (values[k])), 0)
                            << r.name << " (" << values[k] << ") in a run of " << length << ", " << voiceLaneWidth()
                            << " wide";
                }
        }
}

// The clipper's double-precision exponential stays within two units in the last place of std::exp over its
// range (|x| <= 40), and the clipper's float output is the library formula's but for the rare value within
// that distance of a float rounding boundary, and then by one unit.
TEST (Maths, ClipperExponentialFollowsTheLibrary)
{
    double worstUlps = 0.0;
    for (int i = -400000; i <= 400000; ++i)
    {
        const double x = i * 1.0e-4 + i * 1.0e-11; // off the grid of round numbers
        const double ours = maths::expDouble (x), library = std::exp (x);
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
        for (const float x : { std::bit_cast<float> (bits), -std::bit_cast<float> (bits) })
        {
            ++samples;
            const float ours = saturate (x), library = libraryClip (x);
            if (ours != library)
            {
                ++differ;
                ASSERT_LE (std::abs (ours - library), std::abs (std::nextafter (library, 2.0f) - library)) << x;
            }
        }
    EXPECT_LE (differ, samples / 100000) << differ << " of " << samples;
}
} // namespace
} // namespace myr
