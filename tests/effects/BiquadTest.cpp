#include "EffectsTestSupport.h"

#include <random>

namespace myr::testing
{
namespace
{
using FrameworkFilter = juce::dsp::IIR::Filter<float>;

// Runs one channel through framework filters in slices, each slice through every stage in turn.
void runFramework (std::vector<FrameworkFilter>& stages, float* data, int numSamples, int slice)
{
    for (int start = 0; start < numSamples; start += slice)
    {
        const int len = std::min (slice, numSamples - start);
        for (auto& f : stages)
        {
            float* channels[] = { data + start };
            juce::dsp::AudioBlock<float> block (channels, 1, (size_t) len);
            f.process (juce::dsp::ProcessContextReplacing<float> (block));
        }
    }
}

// Our cascade must give exactly the framework filters' samples: stereo and mono (whose right states stay
// put), slices shorter and longer than the block (and than the cascade), inputs that decay into the range where
// states snap to zero, and coefficient changes between blocks.
template <int stages>
void checkCascadeAgainstFramework()
{
    for (const bool stereo : { true, false })
    {
        SCOPED_TRACE ((stereo ? "stereo, " : "mono, ") + std::to_string (stages) + " stages");
        std::vector<FrameworkFilter> theirs[2] = { std::vector<FrameworkFilter> (stages),
                                                   std::vector<FrameworkFilter> (stages) };
        BiquadCoefficients coefficients[(size_t) stages];
        BiquadState left[(size_t) stages], right[(size_t) stages];
        std::mt19937 random (99);
        std::uniform_real_distribution<float> sample (-1.0f, 1.0f);

        for (int block = 0; block < 12; ++block)
        {
            const double rate = 48000.0;
            const std::array<float, 6> sets[] = {
                juce::dsp::IIR::ArrayCoefficients<float>::makeHighPass (rate, 30.0f + 20.0f * (float) block),
                juce::dsp::IIR::ArrayCoefficients<float>::makePeakFilter (rate, 900.0f, 2.0f,
                                                                          1.0f + 0.3f * (float) block),
                juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass (rate, 9000.0f - 300.0f * (float) block),
            };
            for (int k = 0; k < stages; ++k)
            {
                coefficients[k] = BiquadCoefficients::fromArray (sets[k % 3]);
                for (auto& chain : theirs)
                    *chain[(size_t) k].coefficients = sets[k % 3];
            }

            const int n = block % 3 == 0 ? 1000 : 317;
            const int slice = block % 4 == 0 ? 7 : block % 2 == 0 ? 32 : n;
            // Every third block is silent after one tiny value: the states fall below the snapping threshold.
            std::vector<float> ours[2], expected[2];
            for (int c = 0; c < 2; ++c)
            {
                ours[c].resize ((size_t) n);
                for (int i = 0; i < n; ++i)
                    ours[c][(size_t) i] = block % 3 == 2 ? (i == 0 ? 1.0e-7f : 0.0f) : sample (random);
                expected[c] = ours[c];
            }

            runStereoCascade<stages> (coefficients, left, stereo ? right : nullptr, stages, ours[0].data(),
                                      stereo ? ours[1].data() : nullptr, n, slice);
            runFramework (theirs[0], expected[0].data(), n, slice);
            if (stereo)
                runFramework (theirs[1], expected[1].data(), n, slice);

            for (int c = 0; c < (stereo ? 2 : 1); ++c)
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ (ours[c][(size_t) i], expected[c][(size_t) i])
                        << "block " << block << ", channel " << c << ", sample " << i;
            if (! stereo)
            {
                for (const auto& s : right)
                    EXPECT_TRUE (s.isClear());
            }
        }
    }
}

// One or two stages run in one register; three and more as a wavefront across registers, odd counts with one
// lane pair idle.
TEST (StereoBiquadCascade, MatchesTheFrameworkFiltersSampleForSample)
{
    checkCascadeAgainstFramework<1>();
    checkCascadeAgainstFramework<2>();
    checkCascadeAgainstFramework<3>();
    checkCascadeAgainstFramework<4>();
    checkCascadeAgainstFramework<10>();
}

// The per-sample call is the framework's per-sample call.
TEST (StereoBiquadCascade, PerSampleStateMatchesTheFrameworkPerSampleCall)
{
    const auto set = juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass (44100.0, 3000.0f);
    FrameworkFilter theirs;
    *theirs.coefficients = set;
    const auto c = BiquadCoefficients::fromArray (set);
    BiquadState ours;
    juce::Random random (3);
    for (int i = 0; i < 4000; ++i)
    {
        const float x = i < 2000 ? 2.0f * random.nextFloat() - 1.0f : 0.0f;
        ASSERT_EQ (ours.process (c, x), theirs.processSample (x)) << i;
    }
}
} // namespace
} // namespace myr::testing
