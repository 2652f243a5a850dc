#include "EffectsTestSupport.h"

namespace myr::testing
{
namespace
{
using EffectsModulation = EffectsChain;

TEST_F (EffectsModulation, ChorusAtDepthZeroAveragesThe12And18MillisecondTaps)
{
    prepare (48000.0); // 576 and 864 samples (the latter 863.99994 in single precision)
    values.chorusOn = 1.0f;
    values.chorusDepth = 0.0f;
    values.chorusMix = 1.0f;
    const auto out = impulseResponse (1024);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 1024; ++i)
            ASSERT_NEAR (out.getSample (c, i), i == 576 || i == 864 ? 0.5f : 0.0f, 1.0e-4f) << "sample " << i;
}

TEST_F (EffectsModulation, ChorusDepthSweepsBothTapsAroundTheirCentres)
{
    // At phase 0 (sine 0, cosine 1) tap A sits at 12 ms and tap B at 18 + 5 ms.
    values.chorusOn = 1.0f;
    values.chorusDepth = 1.0f;
    values.chorusRate = 0.0f; // frozen at phase 0
    values.chorusMix = 1.0f;
    const auto out = impulseResponse (2048);
    EXPECT_NEAR (out.getSample (0, 529), 0.4f, 1.0e-4f);   // 12 ms = 529.2 samples
    EXPECT_NEAR (out.getSample (0, 1014), 0.35f, 1.0e-3f); // 23 ms = 1014.3 samples
}

TEST_F (EffectsModulation, FlangerWithFeedbackRingsAsACombNear333Hz)
{
    values.flangerOn = 1.0f;
    values.flangerDepth = 0.0f;
    values.flangerFeedback = 0.9f;
    values.flangerMix = 1.0f;
    const int length = 44100;
    const auto out = impulseResponse (length);
    const float* h = out.getReadPointer (0);

    double bestFrequency = 0.0, best = 0.0;
    for (double f = 200.0; f <= 450.0; f += 1.0)
        if (const auto m = magnitudeAt (h, length, f); m > best)
            best = m, bestFrequency = f;

    EXPECT_NEAR (bestFrequency, 333.0, 3.0);
    EXPECT_GT (toDb (best / magnitudeAt (h, length, 500.0)), 20.0); // 10 at the peak, 1/1.9 between
}

// At mix 0 the chorus passes its input unchanged while its lines keep filling: once the mix opens, the tail is
// the one a chorus heard all along would have.
TEST_F (EffectsModulation, ChorusAtMixZeroPassesTheInputAndKeepsFillingItsLines)
{
    values.chorusOn = 1.0f;
    values.chorusDepth = 1.0f;
    values.chorusRate = 3.0f;
    const auto input = noise (2, 1500);
    const auto tailAfter = [this, &input] (float mixMeanwhile)
    {
        fx = std::make_unique<MasterEffects>(); // the LFO phase starts at 0 again too
        prepare (44100.0);
        values.chorusMix = mixMeanwhile;
        auto meanwhile = input;
        run (meanwhile);
        if (juce::exactlyEqual (mixMeanwhile, 0.0f))
            expectBuffersEqual (meanwhile, input);
        values.chorusMix = 1.0f;
        juce::AudioBuffer<float> tail (2, 1200);
        tail.clear();
        run (tail);
        return tail;
    };

    const auto heard = tailAfter (1.0f);
    EXPECT_GT (heard.getRMSLevel (0, 0, 1200), 1.0e-2f);
    expectBuffersEqual (tailAfter (0.0f), heard);
}

TEST_F (EffectsModulation, LfoPhasesRunWhileTheEffectsAreOff)
{
    values.chorusRate = 1.0f;
    values.flangerRate = 0.5f;
    juce::AudioBuffer<float> quarterSecond (2, 11025);
    quarterSecond.clear();
    run (quarterSecond);
    EXPECT_NEAR (fx->chorusPhase, juce::MathConstants<float>::halfPi, 1.0e-3f);
    EXPECT_NEAR (fx->flangerPhase, juce::MathConstants<float>::halfPi / 2.0f, 1.0e-3f);

    // And they wrap within 0..2 pi.
    values.chorusRate = 8.0f;
    juce::AudioBuffer<float> second (2, 44100);
    second.clear();
    run (second);
    EXPECT_GE (fx->chorusPhase, 0.0f);
    EXPECT_LE (fx->chorusPhase, juce::MathConstants<float>::twoPi);
}
} // namespace
} // namespace myr::testing
