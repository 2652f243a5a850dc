/*
 * Checks one voice's oscillator section by rendering a note through VoiceRig and measuring its
 * output with the fixture's Hann-windowed single-frequency probe. Each test starts from steady()
 * (filter off, amplitude held at the velocity after its attack), moves a few knobs and plays a
 * note. It then checks either the strongest frequency near an expected value, to within a tenth of
 * a cent, or the magnitude at chosen frequencies. The tests cover pitch from note, tune, octave
 * and bend; unison spread and normalisation; sync; ring modulation; noise colours; and white noise
 * matching juce::Random seed for seed.
 */
#include "VoiceTestFixture.h"

#include <functional>

using namespace myr;
using namespace myr::test;

namespace
{
constexpr double kRate = 48000.0;

// setUp runs after steady() and before noteOn, so its knobs are in place from the note's start;
// detuneCents goes to noteOn rather than into the patch.
struct PitchCase
{
    const char* name;
    int note;
    float detuneCents;
    std::function<void (VoicePatch&)> setUp;
    double expectedHz;
};

// Equal-tempered ratio for s semitones, e.g. -9 gives 2^-0.75 ≈ 0.5946, so middle C expects about
// 261.63 Hz.
double semitones (double s)
{
    return std::pow (2.0, s / 12.0);
}
} // namespace

TEST (VoicePitch, NotesTuningAndBendLandWhereExpected)
{
    const PitchCase cases[] = {
        { "A4", 69, 0.0f, [] (VoicePatch&) {}, 440.0 },
        { "middle C", 60, 0.0f, [] (VoicePatch&) {}, 440.0 * semitones (-9) },
        { "tune +7", 69, 0.0f, [] (VoicePatch& p) { p.osc1Tune = 7.0f; }, 440.0 * semitones (7) },
        { "detune -50 cents", 69, 0.0f, [] (VoicePatch& p) { p.osc1Detune = -50.0f; }, 440.0 * semitones (-0.5) },
        { "octave -1", 69, 0.0f, [] (VoicePatch& p) { p.osc1Octave = -1.0f; }, 220.0 },
        { "octave knob is continuous", 69, 0.0f, [] (VoicePatch& p) { p.osc1Octave = 0.5f; }, 440.0 * std::sqrt (2.0) },
        { "master tune +12 and wheel +1 over 2", 69, 0.0f,
          [] (VoicePatch& p)
          {
              // 12 semitones of master tune plus 2 from the full wheel give 14, so full deflection
              // moves two semitones at the default bend range.
              p.masterTune = 12.0f;
              p.pitchWheel = 1.0f;
          },
          440.0 * semitones (14) },
        { "wheel and MIDI bend add before the clamp", 69, 0.0f,
          [] (VoicePatch& p)
          {
              // Both at full would be 4 semitones if each were scaled on its own; the expected 2
              // means their sum is clamped first.
              p.pitchWheel = 1.0f;
              p.midiPitchBend = 1.0f;
          },
          440.0 * semitones (2) },
        { "bend range 12, wheel -0.5", 69, 0.0f,
          [] (VoicePatch& p)
          {
              // A range of 12 times a wheel of -0.5 gives -6 semitones.
              p.pitchBendRange = 12.0f;
              p.pitchWheel = -0.5f;
          },
          440.0 * semitones (-6) },
        { "square", 69, 0.0f, [] (VoicePatch& p) { p.osc1Wave = 1.0f; }, 440.0 },
        { "triangle", 57, 0.0f, [] (VoicePatch& p) { p.osc1Wave = 2.0f; }, 220.0 },
        { "note-on detune +9 cents", 69, 9.0f, [] (VoicePatch&) {}, 440.0 * semitones (0.09) },
        { "oscillator 2 tune +7", 69, 0.0f,
          [] (VoicePatch& p)
          {
              // Oscillator 1 is mixed out so the only peak near the expected frequency is
              // oscillator 2's.
              p.mixOsc1 = 0.0f;
              p.mixOsc2 = 10.0f;
              p.osc2Tune = 7.0f;
          },
          440.0 * semitones (7) },
        { "sine sub an octave below oscillator 1, following its tune", 69, 0.0f,
          [] (VoicePatch& p)
          {
              p.mixOsc1 = 0.0f;
              p.mixSub = 10.0f;
              // The sub sits an octave below oscillator 1 and follows its +7 tune, giving 220 *
              // 2^(7/12) ≈ 329.6 Hz.
              p.subWave = 1.0f;
              p.osc1Tune = 7.0f;
          },
          220.0 * semitones (7) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh rig per case, so no phase or envelope state carries between cases.
        VoiceRig rig (kRate);
        rig.patch.steady();
        c.setUp (rig.patch);
        rig.noteOn (c.note, 1.0f, c.detuneCents);
        const auto out = rig.render (24000);
        // Half a second at 48 kHz, probed from 50 ms on to skip the attack, searching within 3% of
        // the target; 0.1 cent at 440 Hz is about 0.025 Hz.
        const double found = peakFrequencyNear (out, kRate, c.expectedHz, c.expectedHz * 0.03, 2400);
        EXPECT_NEAR (cents (found / c.expectedHz), 0.0, 0.1) << found << " Hz";
    }
}

TEST (VoiceUnison, CopiesSpreadEvenlyAndAreNormalised)
{
    struct Case
    {
        float voices;
        std::vector<double> detunes; // cents
    };
    // 1.4 rounds to one copy, 1.5 to two at the spread's ends, 3 to -15, 0, +15.
    const Case cases[] = { { 1.4f, { 0.0 } }, { 1.5f, { -15.0, 15.0 } }, { 3.0f, { -15.0, 0.0, 15.0 } } };
    // Amplitude of a unit saw's fundamental, about 0.6366.
    const double sawFundamental = 2.0 / juce::MathConstants<double>::pi;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.voices);
        VoiceRig rig (kRate);
        rig.patch.steady();
        rig.patch.mixOsc1 = 10.0f;
        rig.patch.osc1Voices = c.voices;
        rig.noteOn (69);
        // Four seconds, so copies 15 cents apart (about 3.8 Hz at 440 Hz) are resolved by a narrow
        // 1.2 Hz search.
        const auto out = rig.render (96000 * 2);
        // Copies are scaled by 1/sqrt(count): two copies each read about 0.6366 * 0.707 ≈ 0.450.
        const double gain = 1.0 / std::sqrt ((double) c.detunes.size());
        for (double d : c.detunes)
        {
            const double expected = 440.0 * std::pow (2.0, d / 1200.0);
            const double found = peakFrequencyNear (out, kRate, expected, 1.2, 4800);
            EXPECT_NEAR (cents (found / expected), 0.0, 0.1) << d;
            EXPECT_NEAR (magnitudeAt (out, kRate, found, 4800), sawFundamental * gain, 0.02) << d;
        }
    }
}

TEST (VoiceSync, OscillatorTwoRepeatsOscillatorOnesPeriod)
{
    const double fifth = 440.0 * std::pow (2.0, 7.0 / 12.0);
    for (bool sync : { false, true })
    {
        SCOPED_TRACE (sync);
        VoiceRig rig (kRate);
        rig.patch.steady();
        rig.patch.mixOsc1 = 0.0f;
        rig.patch.mixOsc2 = 10.0f;
        rig.patch.osc2Tune = 7.0f;
        rig.patch.osc2Sync = sync ? 1.0f : 0.0f;
        rig.noteOn (69);
        const auto out = rig.render (48000);
        // Oscillator 1 is mixed out, so energy at 440 Hz can only come from oscillator 2
        // restarting on oscillator 1's period.
        const double at440 = magnitudeAt (out, kRate, 440.0, 2400);
        const double atFifth = magnitudeAt (out, kRate, fifth, 2400);
        if (sync)
        {
            EXPECT_GT (at440, 0.1);
            EXPECT_LT (atFifth, 0.01);
            EXPECT_NEAR (cents (peakFrequencyNear (out, kRate, 440.0, 5.0, 2400) / 440.0), 0.0, 0.1);
        }
        else
        {
            EXPECT_LT (at440, 0.01);
            EXPECT_GT (atFifth, 0.5);
        }
    }
}

TEST (VoiceRingModulator, SoundsWithOscillatorOneSwitchedOff)
{
    // 440 + 659.26 ≈ 1099.26 Hz, the sum frequency of oscillator 1 and oscillator 2 a fifth above.
    const double sum = 440.0 * (1.0 + std::pow (2.0, 7.0 / 12.0));
    const double sawFundamental = 2.0 / juce::MathConstants<double>::pi;
    for (float ring : { 0.0f, 10.0f, 5.0f })
    {
        SCOPED_TRACE (ring);
        VoiceRig rig (kRate);
        rig.patch.steady();
        // Both oscillators switched off, yet the ring output is expected to scale linearly with
        // ringModMix; at 5 it reads about 0.4053 / 2 * 0.5 ≈ 0.101.
        rig.patch.osc1On = 0.0f;
        rig.patch.osc2On = 0.0f;
        rig.patch.mixOsc2 = 10.0f;
        rig.patch.osc2Tune = 7.0f;
        rig.patch.ringModMix = ring;
        rig.noteOn (69);
        const auto out = rig.render (48000);
        // Two fundamentals multiplied give half their product at the sum frequency.
        EXPECT_NEAR (magnitudeAt (out, kRate, sum, 2400), sawFundamental * sawFundamental / 2.0 * ring / 10.0, 0.01);
    }
}

TEST (VoiceNoise, ColoursStayInBoundsAndHaveTheirTilt)
{
    struct Case
    {
        int colour;
        float limit;             // largest magnitude allowed
        // r1/r0 is the lag-one autocorrelation: near zero for colour 0, strongly positive for 1
        // and 2, negative for 3.
        double minLag1, maxLag1; // neighbouring-sample correlation
    };
    const Case cases[] = {
        { 0, 1.0f, -0.03, 0.03 }, { 1, 100.0f, 0.2, 0.99 }, { 2, 1.0f, 0.9, 1.0 }, { 3, 1.0f, -0.6, -0.4 }
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.colour);
        VoiceRig rig (kRate);
        rig.patch.steady();
        rig.patch.mixOsc1 = 0.0f;
        rig.patch.mixNoise = 10.0f;
        rig.patch.noiseColor = (float) c.colour;
        rig.noteOn (69);
        const auto out = rig.render (96000);
        double r0 = 0.0, r1 = 0.0, peak = 0.0;
        // Starts at sample 200, past the 144-sample attack at 48 kHz; i - 1 is therefore always
        // valid.
        for (size_t i = 200; i < out.size(); ++i)
        {
            r0 += (double) out[i] * out[i];
            r1 += (double) out[i] * out[i - 1];
            peak = std::max (peak, (double) std::abs (out[i]));
        }
        EXPECT_LE (peak, c.limit);
        EXPECT_GT (peak, 0.1);
        EXPECT_GT (r1 / r0, c.minLag1);
        EXPECT_LT (r1 / r0, c.maxLag1);
        if (c.colour == 0)
        {
            // White noise must stay strictly below 1.0, not merely at most 1.
            EXPECT_LT (*std::max_element (out.begin() + 200, out.end()), 1.0f);
        }
    }
}

// The white noise is the framework generator's sequence, seed for seed (saved seeds and renders rely on it).
TEST (VoiceNoise, WhiteNoiseFollowsTheFrameworkGenerator)
{
    // Includes zero and a negative 64-bit seed.
    for (juce::int64 seed : { (juce::int64) 0, (juce::int64) 12345, (juce::int64) -987654321012LL })
    {
        NoiseGenerator noise;
        noise.setSeed (seed);
        juce::Random random (seed);
        int differences = 0;
        for (int i = 0; i < 100000; ++i)
            differences += juce::exactlyEqual (noise.next (0), 2.0f * random.nextFloat() - 1.0f) ? 0 : 1;
        EXPECT_EQ (differences, 0) << "seed " << seed;
    }
}
