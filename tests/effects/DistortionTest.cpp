/*
 * Tests the distortion stage from single shaper curves up to the whole chain. Table cases check
 * each shaper type against expected points, and fixture tests check the chain's output against
 * hand-built references (clip then low-pass, band-pass centre gain, the oversampled midpoint). A
 * last test runs the chunked runDistortion against DistortionChannel::process one sample at a time
 * on two identically prepared states. The EffectsChain fixture supplies the parameter values,
 * prepare and run.
 */
#include "EffectsTestSupport.h"

namespace myr::testing
{
namespace
{
// Each case builds a shaper from the type cast to int and the drive, calls it on the input and
// compares with the expected output within 1e-6.
TEST (EffectsShaper, ShapesMatchTheirCurves)
{
    struct Case
    {
        ShaperType type;
        // output is the value the shaper must return for input at that drive.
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

    // Type 9 is beyond every listed shaper, and make is expected to fall back to the soft shaper.
    EXPECT_EQ (DistortionShaper::make (9, 10.0f).type, ShaperType::soft);
}

using EffectsDistortion = EffectsChain;

// With drive at its default and mix at 1, the chain's channel 0 must equal the input clamped to ±1
// and then filtered by a fresh 8520 Hz low-pass; the reference filter starts from zero state like
// the freshly prepared chain.
TEST_F (EffectsDistortion, FullMixAtDriveZeroLimitsAndLowPassesAt8520Hz)
{
    values.distOn = 1.0f;
    values.distMix = 1.0f;
    // A level of 1.5 puts about a third of the uniform noise beyond ±1, so the limiting is
    // exercised often.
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
    // Settings are read straight from the parameter record, without running the chain, to inspect
    // each channel's shaper.
    const auto settings = DistortionSettings::read (values.record, 44100.0);
    // At drive 5 the left shaper's d is 0.5 and the right one's 0.54; at drive 10 the right one
    // stays at 1.0.
    EXPECT_FLOAT_EQ (settings.shaperFor (0).d, 0.5f);
    EXPECT_FLOAT_EQ (settings.shaperFor (1).d, 0.54f);
    values.distDrive = 10.0f;
    EXPECT_FLOAT_EQ (DistortionSettings::read (values.record, 44100.0).shaperFor (1).d, 1.0f);
}

// A 1 kHz sine through a band-pass at 1 kHz with resonance 10 must keep its level within 0.3 dB,
// while a 4 kHz sine must drop by more than 20 dB.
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
    // The RMS is taken over the second half second so the resonant filter has settled; 0.1 / √2 is
    // the RMS of a sine with peak 0.1.
    EXPECT_NEAR (toDb (centre.getRMSLevel (0, 22050, 22050) / (0.1 / std::sqrt (2.0))), 0.0, 0.3);

    prepare (44100.0);
    auto away = sine (4000.0, 44100, 0.1f);
    run (away);
    EXPECT_LT (toDb (away.getRMSLevel (0, 22050, 22050) / (0.1 / std::sqrt (2.0))), -20.0);
}

// At drive 10 the hard shaper gives 0.005 → 0.5, so it has gain 100 and clips beyond 0.01.
TEST_F (EffectsDistortion, OversamplingAlsoShapesTheMidpointToThePreviousInput)
{
    values.distOn = 1.0f;
    values.distMix = 1.0f;
    values.distTone = 10.0f;
    values.distType = 1.0f; // Hard at full drive: any step beyond 0.01 is full scale
    values.distDrive = 10.0f;
    values.distOversample = 1.0f;

    // Both buffers hold one nonzero sample at index 10 of channel 0; plain is processed later
    // without oversampling, only to show the difference at sample 11.
    juce::AudioBuffer<float> plain (2, 64), oversampled (2, 64);
    plain.clear();
    plain.setSample (0, 10, 0.015f); // the midpoint 0.0075 stays below the clip
    oversampled.makeCopyOf (plain);
    run (oversampled);

    // The chain is prepared again before the plain run.
    values.distOversample = 0.0f;
    prepare (44100.0);
    run (plain);
    // Sample 10 shapes (0.75 + 1) / 2, sample 11 shapes (0.75 + 0) / 2; the tone filter is linear.
    juce::dsp::IIR::Filter<float> tone;
    *tone.coefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass (44100.0, 12000.0f);
    for (int i = 0; i < 64; ++i)
    {
        // Worked values: at 10 the midpoint of 0 and 0.015 is 0.0075 → 0.75 and 0.015 clips to 1,
        // averaging 0.875; at 11 the midpoint of 0.015 and 0 gives 0.75 and 0 gives 0, averaging
        // 0.375.
        const float shaped = i == 10 ? 0.875f : i == 11 ? 0.375f : 0.0f;
        ASSERT_NEAR (oversampled.getSample (0, i), tone.processSample (shaped), 1.0e-6f) << "sample " << i;
    }
    // Without oversampling sample 11's input is 0, so the plain output there must differ from the
    // oversampled one.
    EXPECT_NE (plain.getSample (0, 11), oversampled.getSample (0, 11));
}
} // namespace
} // namespace myr::testing

namespace myr::testing
{
namespace
{
// The chunked distortion (pre-filter over the chunk, shaper four samples at a time, then tone and mix) must give
// exactly what one sample at a time through DistortionChannel gives: every shaper, with and without
// oversampling and pre-filter (its three outputs taking turns), stereo and mono, chunks of odd lengths, inputs beyond
// the exponential's fast range.
TEST (EffectsDistortionChunks, MatchOneSampleAtATime)
{
    // Default parameters only seed the settings; every field the test depends on is overwritten
    // below.
    MasterEffectsParams noParams;
    for (int type = 0; type <= (int) ShaperType::bitcrush; ++type)
        for (const int variant : { 0, 1, 2, 3 })
            for (const bool stereo : { true, false })
            {
                SCOPED_TRACE (::testing::Message()
                              << "type " << type << ", variant " << variant << ", stereo " << stereo);
                auto settings = DistortionSettings::read (noParams, 48000.0);
                settings.tone = juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass (48000.0, 5000.0f);
                settings.type = type;
                settings.drive = 7.0f;
                settings.mix = 0.6f;
                // Bit 0 of the variant switches oversampling and bit 1 the pre-filter, so the four
                // variants cover every combination.
                settings.oversample = (variant & 1) != 0;
                settings.filterOn = (variant & 2) != 0;
                using FilterType = juce::dsp::StateVariableTPTFilterType;
                const FilterType filterTypes[] = { FilterType::lowpass, FilterType::bandpass, FilterType::highpass };
                // Cycling the filter type with the shaper type makes the pre-filter's three
                // outputs take turns across the shaper types.
                settings.filterType = filterTypes[type % 3];
                settings.bandPassGain = 0.5f;
                const auto coefficients = BiquadCoefficients::fromArray (settings.tone);

                struct State
                {
                    FilterSection filters[2];
                    BiquadState tone[2];
                    // Nonzero starting values make the first oversampled midpoint depend on the
                    // stored previous input.
                    float last[2] = { 0.3f, -0.2f };
                };
                // Two states prepared the same way: ours feeds the chunked runner, theirs the
                // one-sample reference.
                State ours, theirs;
                for (auto* s : { &ours, &theirs })
                    for (auto& f : s->filters)
                    {
                        f.prepare (48000.0);
                        settings.applyFilterSettings (f);
                    }
                // Builds the two channels over one state's filters, tone states and previous
                // samples, each with its own channel's shaper.
                const auto channelsOf = [&] (State& s) -> std::array<DistortionChannel, 2>
                {
                    return { DistortionChannel { s.filters[0], s.tone[0], coefficients, s.last[0],
                                                 settings.shaperFor (0), settings },
                             DistortionChannel { s.filters[1], s.tone[1], coefficients, s.last[1],
                                                 settings.shaperFor (1), settings } };
                };

                // The seed depends only on type and variant, so the stereo and mono passes see the
                // same input.
                juce::Random random (type * 8 + variant);
                // Lengths such as 13, 1 and 30 are not multiples of four, and state carries on
                // from one chunk to the next.
                for (const int len : { 64, 13, 1, 64, 30 })
                {
                    std::vector<float> data[2];
                    for (auto& d : data)
                        for (int i = 0; i < len; ++i)
                            d.push_back (random.nextInt (9) == 0 ? 120.0f * (random.nextFloat() - 0.5f)
                                                                 : 2.0f * random.nextFloat() - 1.0f);
                    std::vector<float> expected[2] = { data[0], data[1] };

                    auto oursNow = channelsOf (ours);
                    DistortionChannel oursArray[2] = { oursNow[0], oursNow[1] };
                    // A null right pointer runs mono; then only channel 0 is compared.
                    runDistortion (oursArray, data[0].data(), stereo ? data[1].data() : nullptr, len);
                    auto theirsNow = channelsOf (theirs);
                    for (int c = 0; c < (stereo ? 2 : 1); ++c)
                        for (auto& x : expected[(size_t) c])
                            x = theirsNow[(size_t) c].process (x);

                    // Exact equality is required, not a tolerance.
                    for (int c = 0; c < (stereo ? 2 : 1); ++c)
                        for (int i = 0; i < len; ++i)
                            ASSERT_EQ (data[c][(size_t) i], expected[c][(size_t) i])
                                << "channel " << c << ", sample " << i;
                }
            }
}
} // namespace
} // namespace myr::testing
