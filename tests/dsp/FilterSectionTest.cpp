/*
 * Compares FilterSection against the framework's TPT state-variable filter, sample for sample,
 * using exact float equality. For each rate and output type both filters are prepared and set up
 * alike. A seeded random script then changes the resonance or the cutoff, resets both filters
 * once, and feeds them the same random input.
 */
#include "DSP/FilterSection.h"

#include <gtest/gtest.h>

#include <random>

namespace myr
{
namespace
{
using FrameworkSection = juce::dsp::StateVariableTPTFilter<float>;

// The voice's sections must give exactly the framework section's samples: every output type, cutoffs that
// move every sample or stay put (handed over as a precomputed tangent or not), resonance changes, rates
// from 8 kHz to 192 kHz and a reset in the middle.
TEST (FilterSection, MatchesTheFrameworkSectionSampleForSample)
{
    for (const double rate : { 8000.0, 44100.0, 48000.0, 192000.0 })
        for (const auto type :
             { FilterSection::Type::lowpass, FilterSection::Type::bandpass, FilterSection::Type::highpass })
        {
            SCOPED_TRACE (rate);
            SCOPED_TRACE ((int) type);
            FilterSection ours;
            FrameworkSection theirs;
            ours.prepare (rate);
            theirs.prepare ({ rate, 512, 1 });
            ours.setType (type);
            theirs.setType (type);

            // The seed depends on rate and type, so each combination gets its own reproducible
            // sequence.
            std::mt19937 random (99u + (unsigned) rate + (unsigned) type);
            std::uniform_real_distribution<float> input (-1.5f, 1.5f);
            // Cutoffs stay below 0.49 of the rate, under Nyquist.
            std::uniform_real_distribution<float> cutoff (20.0f, (float) (rate * 0.49));
            std::uniform_real_distribution<float> q (0.5f, 28.0f);
            std::uniform_int_distribution<int> action (0, 9);

            for (int i = 0; i < 20000; ++i)
            {
                // Action 0 changes the resonance; 1 and 2 change the cutoff and pass the tangent
                // from tangentFor; 3 changes the cutoff without a tangent. Actions 4 to 9 change
                // nothing, so the cutoff often stays put for several samples.
                switch (action (random))
                {
                case 0:
                {
                    const float r = q (random);
                    ours.setResonance (r);
                    theirs.setResonance (r);
                    break;
                }
                case 1:
                case 2:
                {
                    const float c = cutoff (random);
                    ours.setCutoffFrequency (c, ours.tangentFor (c));
                    theirs.setCutoffFrequency (c);
                    break;
                }
                case 3:
                {
                    const float c = cutoff (random);
                    ours.setCutoffFrequency (c);
                    theirs.setCutoffFrequency (c);
                    break;
                }
                default:
                    break;
                }
                // Both filters clear their state at the same sample and must still agree
                // afterwards.
                if (i == 15000)
                {
                    ours.reset();
                    theirs.reset();
                }
                const float x = input (random);
                // The framework's processSample takes channel 0 as its first argument; the ASSERT
                // stops at the first mismatch and prints its sample index.
                ASSERT_EQ (ours.processSample (x), theirs.processSample (0, x)) << i;
            }
        }
}
} // namespace
} // namespace myr
