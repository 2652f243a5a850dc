/*
 * Tests the wet equaliser through the effects chain and on its own: how many stages it runs, its
 * response measured from impulse responses and a sine, the 0.45 × sample-rate ceiling on upper
 * frequencies, and that only shape changes rebuild its coefficients. The EffectsEqualiser fixture
 * turns the equaliser on and caches one rendered impulse response, so every responseDb call within
 * a test reads the same response.
 */
#include "EffectsTestSupport.h"

namespace myr::testing
{
namespace
{
class EffectsEqualiser : public EffectsChain
{
protected:
    void SetUp() override
    {
        EffectsChain::SetUp();
        values.eqOn = 1.0f;
    }

    // The equaliser's gain in dB at a frequency, measured from a rendered impulse response.
    double responseDb (double frequency)
    {
        // The response is rendered only on the first call; parameters changed after that need a
        // new render through impulseResponse, since responseDb would return the cache.
        if (response.getNumSamples() == 0)
            response = impulseResponse (32768);
        return toDb (magnitudeAt (response.getReadPointer (0), response.getNumSamples(), frequency));
    }

    juce::AudioBuffer<float> response;
};

TEST_F (EffectsEqualiser, FlatGainsWithShelvesAreTransparent)
{
    const auto input = noise (2, 8192);
    auto buffer = input;
    run (buffer);
    // Four stages by default: the low shelf, the two peaks and the high shelf.
    EXPECT_EQ (fx->eq.activeStages, 4);
    expectBuffersEqual (buffer, input, 1.0e-6f);
}

TEST_F (EffectsEqualiser, LowMidCutOf24DbDipsBy24DbAt400Hz)
{
    values.eqLowMidGain = -24.0f;
    EXPECT_NEAR (responseDb (400.0), -24.0, 0.05);
    EXPECT_NEAR (responseDb (20.0), 0.0, 0.3);
    EXPECT_NEAR (responseDb (16000.0), 0.0, 0.3);

    // Measured on a sine as well.
    prepare (44100.0);
    auto tone = sine (400.0, 44100);
    run (tone);
    EXPECT_NEAR (toDb (tone.getRMSLevel (0, 22050, 22050) / (0.5 / std::sqrt (2.0))), -24.0, 0.1);
}

TEST_F (EffectsEqualiser, FortyEightDbHighPassIsAnEighthOrderButterworth)
{
    values.eqLowType = 1.0f;  // "High Pass"
    values.eqLowSlope = 3.0f; // "48"
    values.eqLowFreq = 200.0f;
    values.eqLowQ = 0.707f;
    EXPECT_NEAR (responseDb (200.0), -3.0, 0.1);
    // An eighth-order Butterworth one octave below its corner loses 10·log10(1 + 2^16) ≈ 48.2 dB.
    EXPECT_NEAR (responseDb (100.0), -48.2, 0.5);
    EXPECT_NEAR (responseDb (2000.0), 0.0, 0.05);
    EXPECT_EQ (fx->eq.activeStages, 7); // four pass stages, two peaks, the high shelf

    // In pass mode the band's gain does nothing.
    const auto before = response;
    // before holds the cached response, so the new render comes from impulseResponse after
    // re-preparing.
    values.eqLowGain = 12.0f;
    prepare (44100.0);
    expectBuffersEqual (impulseResponse (32768), before);
}

TEST_F (EffectsEqualiser, SlopesSetTheNumberOfPassStages)
{
    values.eqHighType = 1.0f; // "Low Pass"
    for (int slope = 0; slope < 4; ++slope)
    {
        values.eqHighSlope = (float) slope;
        juce::AudioBuffer<float> block (2, 16);
        run (block);
        // Slope index s uses s + 1 low-pass stages in place of the high shelf: index 0 gives 4
        // stages, index 3 gives 7.
        EXPECT_EQ (fx->eq.activeStages, 4 + slope) << "slope index " << slope;
    }

    // Both outer bands at 48 dB/oct fill the cascade.
    values.eqLowType = 1.0f;
    values.eqLowSlope = 3.0f;
    juce::AudioBuffer<float> block (2, 16);
    run (block);
    // Four pass stages for each outer band plus the two peaks.
    EXPECT_EQ (fx->eq.activeStages, WetEQ::maxStages);
}

TEST_F (EffectsEqualiser, UpperFrequenciesStopAt045TimesTheSampleRate)
{
    for (float type : { 0.0f, 1.0f }) // shelf, low-pass
    {
        values.eqHighType = type;
        values.eqHighGain = -6.0f;
        values.eqHighFreq = 20000.0f;
        prepare (44100.0);
        const auto atTop = impulseResponse (4096);
        // 0.45 × 44100 = 19845 Hz, so 20000 Hz and 19845 Hz must give identical responses, while
        // 19000 Hz must already differ at the second sample.
        values.eqHighFreq = 19845.0f;
        prepare (44100.0);
        expectBuffersEqual (impulseResponse (4096), atTop);
        values.eqHighFreq = 19000.0f;
        prepare (44100.0);
        EXPECT_NE (impulseResponse (4096).getSample (0, 1), atTop.getSample (0, 1));
    }
}

TEST_F (EffectsEqualiser, OnlyShapeChangesRebuildTheFilters)
{
    WetEQ eq;
    eq.prepare (44100.0);
    auto settings = eq.current;

    // Mark a coefficient; a rebuild would overwrite it.
    const auto mark = [&] { eq.coefficients[1].b0 = 42.0f; };
    const auto marked = [&] { return juce::exactlyEqual (eq.coefficients[1].b0, 42.0f); };

    // Switching enabled off and on leaves the mark in place, so nothing was rebuilt; changing a Q
    // overwrites it.
    mark();
    settings.enabled = false;
    eq.setSettings (settings);
    settings.enabled = true;
    eq.setSettings (settings);
    EXPECT_TRUE (marked());

    settings.lowMidQ = 1.5f;
    eq.setSettings (settings);
    EXPECT_FALSE (marked());
}
} // namespace
} // namespace myr::testing
