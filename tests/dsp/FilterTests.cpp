/*
 * Tests the voice filter. It checks how resonance maps to Q, the measured sine gains of each mode
 * around a 1 kHz cutoff, and that the output stays finite at high resonance near Nyquist. It also
 * covers the reach of the filter envelope, the amplifier's exact gain, and whether the
 * lane-parallel filter path matches per-voice processing. sineGain runs a single filter on a quiet
 * sine and measures the output with magnitudeAt. The voice-level tests run through VoiceRig with a
 * steady patch.
 */
#include "VoiceTestFixture.h"

#include "DSP/Simd/LaneWidth.h"
#include "DSP/VoiceFilter.h"
#include "DSP/VoiceFilterLanes.h"

using namespace myr;
using namespace myr::test;

namespace
{
constexpr double kRate = 48000.0;

// Gain of the filter for a quiet sine (the low-pass's clipper is then linear, slope 1.4 * 0.85).
double sineGain (int mode, float resonance, double cutoff, double frequency)
{
    VoiceFilter filter;
    filter.prepare (kRate);
    filter.setup (mode, resonance);
    // An amplitude of 0.001 keeps the low-pass clipper in its linear region, so the measured ratio
    // is the filter gain times the clipper slope.
    const float amplitude = 0.001f;
    std::vector<float> out (48000);
    for (size_t i = 0; i < out.size(); ++i)
    {
        const float x =
            amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * (double) i / kRate);
        out[i] = filter.process (x, (float) cutoff);
    }
    // Dividing the measured magnitude by the input amplitude turns it into a gain.
    return magnitudeAt (out, kRate, frequency, 24000) / amplitude;
}
} // namespace

TEST (VoiceFilter, ResonanceMapsToQ)
{
    EXPECT_FLOAT_EQ (filterQ (0.0f), 0.7071f);
    EXPECT_NEAR (filterQ (5.0f), 7.53f, 0.01f);
    EXPECT_FLOAT_EQ (filterQ (10.0f), 28.0f);
}

TEST (VoiceFilter, GainsAtAndAroundTheCutoff)
{
    struct Case
    {
        const char* name;
        int mode;
        float resonance;
        double frequency; // probe, with the cutoff at 1 kHz
        double gain;
        double tolerance;
    };
    // The slope 1.4 × 0.85 = 1.19 multiplies every low-pass gain.
    const double clipperSlope = 1.4 * 0.85;
    // At the cutoff, the band-pass gain is 1 at any Q, the high-pass gain equals Q, and the
    // low-pass gain is half of Q times the slope; for r 10 that is 0.5 × 28 × 1.19 = 16.66. 10 kHz
    // lies about 3.3 octaves above the cutoff, so 24 dB per octave is about 80 dB down (1e-4).
    const Case cases[] = {
        { "band-pass is unity at the centre, r 0", 1, 0.0f, 1000.0, 1.0, 0.01 },
        { "band-pass is unity at the centre, r 5", 1, 5.0f, 1000.0, 1.0, 0.01 },
        { "band-pass is unity at the centre, r 10", 1, 10.0f, 1000.0, 1.0, 0.01 },
        { "band-pass falls away from the centre", 1, 10.0f, 2000.0, 0.024, 0.005 },
        { "high-pass peaks at Q, r 0", 2, 0.0f, 1000.0, 0.7071, 0.01 },
        { "high-pass peaks at Q, r 5", 2, 5.0f, 1000.0, 7.5303, 0.08 },
        { "high-pass peaks at Q, r 10", 2, 10.0f, 1000.0, 28.0, 0.3 },
        { "high-pass stops the lows", 9, 0.0f, 100.0, 0.01, 0.001 },
        { "low-pass at the cutoff, r 0", 0, 0.0f, 1000.0, 0.5 * 0.7071 * clipperSlope, 0.01 },
        { "low-pass at the cutoff, r 10", 0, 10.0f, 1000.0, 0.5 * 28.0 * clipperSlope, 0.3 },
        { "low-pass passes the lows", 0, 0.0f, 50.0, clipperSlope, 0.01 },
        { "low-pass falls at least 24 dB per octave", 0, 0.0f, 10000.0, 0.6e-4, 0.6e-4 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (sineGain (c.mode, c.resonance, 1000.0, c.frequency), c.gain, c.tolerance) << c.name;
}

TEST (VoiceFilter, StaysFiniteNearNyquistAtEverySampleRate)
{
    // Resonance 10 with cutoffs up to 20 kHz, above Nyquist at the lower rates (4 kHz at 8 kHz),
    // must keep output finite and its peak under 100 for input in ±1.
    for (double rate : { 8000.0, 11025.0, 22050.0, 32000.0, 44100.0, 96000.0, 384000.0 })
        for (int mode : { 0, 1, 2 })
            for (float cutoff : { 3900.0f, 15000.0f, 20000.0f })
            {
                VoiceFilter filter;
                filter.prepare (rate);
                filter.setup (mode, 10.0f);
                juce::Random random (1);
                float peak = 0.0f;
                bool finite = true;
                for (int i = 0; i < 20000; ++i)
                {
                    const float y = filter.process (2.0f * random.nextFloat() - 1.0f, cutoff);
                    finite = finite && std::isfinite (y);
                    peak = std::max (peak, std::abs (y));
                }
                EXPECT_TRUE (finite) << rate << " " << mode << " " << cutoff;
                EXPECT_LT (peak, 100.0f) << rate << " " << mode << " " << cutoff;
            }
}

TEST (VoiceFilter, EnvelopeReachFadesInOverTheLowest480Hz)
{
    // Filter envelope held fully open: at the bottom of the knob it cannot open the filter.
    auto level = [] (float cutoff, float filterOn)
    {
        VoiceRig rig (kRate);
        rig.patch.steady();
        // filterOn 0 renders unfiltered to give the reference level.
        rig.patch.filterOn = filterOn;
        rig.patch.filterCutoff = cutoff;
        // Sustain knob 10 holds the filter envelope fully open, so its reach alone moves the
        // cutoff above the knob.
        rig.patch.filterEnvSustain = 10.0f;
        rig.noteOn (69);
        const auto out = rig.render (9600);
        return std::make_pair (rms (out, 4800), magnitudeAt (out, kRate, 4400.0, 4800)); // level, 10th harmonic
    };
    const double open = level (20000.0f, 0.0f).first;
    // At a cutoff of 20 the envelope opens nothing, so the 440 Hz note ends up more than 60 dB
    // below the open level.
    EXPECT_LT (level (20.0f, 1.0f).first, open * 1e-3);
    EXPECT_GT (level (500.0f, 1.0f).first, open * 0.5); // 500 + 6000 Hz
    // Half the reach: the 10th harmonic lies above 260 + 3000 Hz but below 500 + 6000 Hz.
    EXPECT_LT (level (260.0f, 1.0f).second, level (500.0f, 1.0f).second * 0.5);
}

TEST (VoiceAmplifier, MasterVolumeAndFilterOff)
{
    // With the filter off the output is the mix times the envelope and the master gain, exactly.
    auto render = [] (float volume)
    {
        VoiceRig rig (kRate);
        rig.patch.steady();
        rig.patch.mixOsc1 = 10.0f;
        rig.patch.masterVolume = volume;
        VoiceMonitorBuffers taps;
        std::vector<float> osc1 (4800);
        // The osc1 tap receives the oscillator's own samples, for comparison with the output.
        taps.osc1 = osc1.data();
        rig.blockSize = 4800;
        rig.noteOn (69);
        auto out = rig.render (4800, 0, nullptr, nullptr, &taps);
        return std::make_pair (out, osc1);
    };
    // Volume 0 is unity gain: from sample 200, past the 144-sample attack, the output equals the
    // tap bit for bit.
    const auto [unity, osc1] = render (0.0f);
    for (size_t i = 200; i < unity.size(); ++i)
        ASSERT_EQ (unity[i], osc1[i]) << i;

    const auto loud = render (6.0f).first;
    // +6 dB is a factor of 10^(6/20) ≈ 1.995.
    EXPECT_NEAR (rms (loud, 200) / rms (unity, 200), 1.995, 0.001);
    // −24 dB is the bottom of the knob and must give exact silence, not just a quiet signal.
    EXPECT_EQ (rms (render (-24.0f).first), 0.0);
}

// Eight voices' filters side by side give each voice's own samples, through every region of the clipper: tiny
// inputs (returned as they are), ordinary levels, and inputs loud enough to hold it at its limit; with a
// moving cutoff and with one that stands still.
TEST (VoiceFilter, LanesEqualOneByOneThroughTheClipper)
{
    // Samples are interleaved by voice: sample j of voice k is at j × kVoices + k.
    constexpr int kVoices = 8, kRun = 64;
    const float levels[kVoices] = { 1.0e-9f, 3.0e-8f, 0.01f, 0.5f, 1.0f, 4.0f, 30.0f, 200.0f };
    // Four lanes (two registers) and, where the processor has them, eight.
    for (const int width : { 4, 8 })
        for (const bool steady : { true, false })
        {
            // Caps the lane width for this scope; voiceLaneWidth reports the width actually used,
            // which stays at 4 where the processor lacks eight-wide registers.
            const ScopedVoiceLaneWidth limit (width);
            const int laneWidth = voiceLaneWidth();
            std::vector<VoiceFilter> lanes (kVoices), alone (kVoices);
            VoiceFilter* filters[kVoices];
            for (int k = 0; k < kVoices; ++k)
            {
                for (auto* f : { &lanes[(size_t) k], &alone[(size_t) k] })
                {
                    f->prepare (kRate);
                    // Resonance cycles through 0, 2.5, 5, 7.5 and 10 across the voices, and each
                    // lane filter has an identical twin that is run on its own.
                    f->setup (0, 2.5f * (float) (k % 5));
                }
                filters[k] = &lanes[(size_t) k];
            }
            juce::Random random (7);
            alignas (16) float x[kRun * kVoices], g1[kRun * kVoices], h1[kRun * kVoices], g2[kRun * kVoices],
                h2[kRun * kVoices], y[kRun * kVoices];
            for (int run = 0; run < 20; ++run)
            {
                float cutoff[kVoices][kRun];
                for (int k = 0; k < kVoices; ++k)
                    for (int j = 0; j < kRun; ++j)
                    {
                        // In steady mode each voice keeps a fixed cutoff; otherwise the cutoff
                        // rises 40 Hz per sample, carrying on from one run to the next.
                        cutoff[k][j] =
                            steady ? 300.0f + 2000.0f * (float) k : 200.0f + 40.0f * (float) (run * kRun + j);
                        x[j * kVoices + k] = levels[k] * (2.0f * random.nextFloat() - 1.0f);
                    }
                // A steady cutoff needs a single row of coefficients; a moving one needs a row for
                // every sample.
                const int rows = steady ? 1 : kRun;
                for (int k = 0; k < kVoices; ++k)
                    lanes[(size_t) k].coefficients (cutoff[k], rows, g1 + k, h1 + k, g2 + k, h2 + k, kVoices);
                processFilterLanes (filters, kVoices, { x, g1, h1, g2, h2, y, steady }, kRun, laneWidth);
                for (int k = 0; k < kVoices; ++k)
                    for (int j = 0; j < kRun; ++j)
                        ASSERT_EQ (y[j * kVoices + k], alone[(size_t) k].process (x[j * kVoices + k], cutoff[k][j]))
                            << "voice " << k << ", run " << run << ", sample " << j << (steady ? ", steady" : "")
                            << ", " << laneWidth << " lanes";
            }
        }
}
