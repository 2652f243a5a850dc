#include "EffectsTestSupport.h"

namespace myr::testing
{
namespace
{
TEST (EffectsShaper, ShapesMatchTheirCurves)
{
    struct Case
    {
        ShaperType type;
        float drive, input, output;
    };
    const Case cases[] = {
        { ShaperType::soft, 0.0f, 0.37f, 0.37f }, // transparent within +-1 at drive 0
        { ShaperType::soft, 0.0f, 1.5f, 1.0f },   // then limited
        { ShaperType::hard, 0.0f, -0.8f, -0.8f },
        { ShaperType::hard, 10.0f, 0.02f, 1.0f }, // beyond 0.01 clips to full scale
        { ShaperType::hard, 10.0f, -0.011f, -1.0f },
        { ShaperType::hard, 10.0f, 0.005f, 0.5f },
        { ShaperType::fold, 0.0f, 1.5f, 0.5f },
        { ShaperType::fold, 0.0f, 0.7f, 0.7f },
        { ShaperType::fold, 10.0f, 0.2f, -0.6f },      // 2.6 wraps to -1.4, folds to -0.6
        { ShaperType::fold, 1.5f, 0.5f, 2.0f - 1.4f }, // t = 1.4 folds to 0.6
        { ShaperType::bitcrush, 10.0f, 0.1f, 0.125f }, // steps of 1/8
        { ShaperType::bitcrush, 10.0f, 0.0625f, 0.125f },
        { ShaperType::bitcrush, 10.0f, -0.0625f, -0.125f }, // halves round away from zero
        { ShaperType::bitcrush, 10.0f, 0.05f, 0.0f },
        { ShaperType::bitcrush, 0.0f, 1.0e-5f, 1.0f / 65536.0f },
        { ShaperType::overdrive, 0.0f, 0.5f, std::tanh (0.65f) },
        { ShaperType::overdrive, 0.0f, -0.5f, std::tanh (-0.375f) },
        { ShaperType::tube, 10.0f, -0.1f, 0.92f * std::tanh (-1.21f) },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (DistortionShaper::make ((int) c.type, c.drive) (c.input), c.output, 1.0e-6f)
            << "type " << (int) c.type << " drive " << c.drive << " input " << c.input;

    EXPECT_EQ (DistortionShaper::make (9, 10.0f).type, ShaperType::soft);
}

using EffectsDistortion = EffectsChain;

TEST_F (EffectsDistortion, FullMixAtDriveZeroLimitsAndLowPassesAt8520Hz)
{
    values.distOn = 1.0f;
    values.distMix = 1.0f;
    const auto input = noise (2, 4096, 1.5f);
    auto buffer = input;
    run (buffer);

    juce::dsp::IIR::Filter<float> reference;
    *reference.coefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass (44100.0, 8520.0f);
    for (int i = 0; i < 4096; ++i)
        ASSERT_NEAR (buffer.getSample (0, i),
                     reference.processSample (juce::jlimit (-1.0f, 1.0f, input.getSample (0, i))), 1.0e-6f);
}

TEST_F (EffectsDistortion, StereoDrivesTheRightChannelHarder)
{
    values.distStereo = 1.0f;
    values.distDrive = 5.0f;
    const auto settings = DistortionSettings::read (values.record, 44100.0);
    EXPECT_FLOAT_EQ (settings.shaperFor (0).d, 0.5f);
    EXPECT_FLOAT_EQ (settings.shaperFor (1).d, 0.54f);
    values.distDrive = 10.0f;
    EXPECT_FLOAT_EQ (DistortionSettings::read (values.record, 44100.0).shaperFor (1).d, 1.0f);
}

TEST_F (EffectsDistortion, ResonantBandPassKeepsItsCentreAtUnity)
{
    values.distOn = 1.0f;
    values.distMix = 1.0f;
    values.distTone = 10.0f;
    values.distFilterOn = 1.0f;
    values.distFilterType = 1.0f; // "Bandpass"
    values.distFilterFreq = 1000.0f;
    values.distFilterRes = 10.0f; // Q 10

    auto centre = sine (1000.0, 44100, 0.1f);
    run (centre);
    EXPECT_NEAR (toDb (centre.getRMSLevel (0, 22050, 22050) / (0.1 / std::sqrt (2.0))), 0.0, 0.3);

    prepare (44100.0);
    auto away = sine (4000.0, 44100, 0.1f);
    run (away);
    EXPECT_LT (toDb (away.getRMSLevel (0, 22050, 22050) / (0.1 / std::sqrt (2.0))), -20.0);
}

TEST_F (EffectsDistortion, OversamplingAlsoShapesTheMidpointToThePreviousInput)
{
    values.distOn = 1.0f;
    values.distMix = 1.0f;
    values.distTone = 10.0f;
    values.distType = 1.0f; // Hard at full drive: any step beyond 0.01 is full scale
    values.distDrive = 10.0f;
    values.distOversample = 1.0f;

    juce::AudioBuffer<float> plain (2, 64), oversampled (2, 64);
    plain.clear();
    plain.setSample (0, 10, 0.015f); // the midpoint 0.0075 stays below the clip
    oversampled.makeCopyOf (plain);
    run (oversampled);

    values.distOversample = 0.0f;
    prepare (44100.0);
    run (plain);
    // Sample 10 shapes (0.75 + 1) / 2, sample 11 shapes (0.75 + 0) / 2; the tone filter is linear.
    juce::dsp::IIR::Filter<float> tone;
    *tone.coefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass (44100.0, 12000.0f);
    for (int i = 0; i < 64; ++i)
    {
        const float shaped = i == 10 ? 0.875f : i == 11 ? 0.375f : 0.0f;
        ASSERT_NEAR (oversampled.getSample (0, i), tone.processSample (shaped), 1.0e-6f) << "sample " << i;
    }
    EXPECT_NE (plain.getSample (0, 11), oversampled.getSample (0, 11));
}
} // namespace
} // namespace myr::testing
