/*
 * Tests the patch bay's effect on one voice and the eight monitor taps the voice writes. A cable
 * is one bit of a 64-bit mask placed by patchBit from a source and target index; masks are ORed
 * and passed to VoiceRig::render together with an optional LFO 1 buffer and monitor buffers to
 * read from or write to. The Taps helper owns eight buffers and the VoiceMonitorBuffers view onto
 * them, pre-filled so unwritten samples stand out.
 */
#include "VoiceTestFixture.h"

#include "Engine/PatchBay.h"

using namespace myr;
using namespace myr::test;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kLfo1 = 0, kEnvOut = 2, kOsc1 = 4, kKybd = 11;
constexpr int kPitch1 = 0, kVca = 3, kMixIn = 4;

// Masks from several calls can be ORed to patch more than one cable.
uint64_t cable (int source, int target)
{
    return uint64_t { 1 } << patchBit (source, target);
}

// The eight monitor buffers of one block.
struct Taps
{
    explicit Taps (int n, float fill = 123.0f)
    {
        for (auto& b : buffers)
            b.assign ((size_t) n, fill);
        view = { buffers[0].data(), buffers[1].data(), buffers[2].data(), buffers[3].data(),
                 buffers[4].data(), buffers[5].data(), buffers[6].data(), buffers[7].data() };
    }
    std::array<std::vector<float>, 8> buffers;
    VoiceMonitorBuffers view;
};
} // namespace

TEST (VoicePatchBay, AmplifierSumScalesAndNeverInverts)
{
    auto level = [] (uint64_t mask, float lfo)
    {
        VoiceRig rig (kRate);
        rig.patch.steady();
        rig.noteOn (69);
        const std::vector<float> lfo1 (9600, lfo);
        // Level is taken from sample 4800 on, past the attack.
        return rms (rig.render (9600, mask, lfo1.data()), 4800);
    };
    // An LFO value of -10 without a cable must leave the level untouched.
    const double plain = level (0, -10.0f);
    EXPECT_GT (plain, 0.1);
    // A constant 1 on the amplifier input gives 1.3 times the plain level, while -10 gives silence
    // rather than an inverted signal.
    EXPECT_NEAR (level (cable (kLfo1, kVca), 1.0f) / plain, 1.3, 1e-4);
    EXPECT_EQ (level (cable (kLfo1, kVca), -10.0f), 0.0);
}

TEST (VoicePatchBay, PitchCableMovesOscillatorOneByEightHzPerUnit)
{
    VoiceRig rig (kRate);
    rig.patch.steady();
    rig.patch.mixOsc1 = 5.0f;
    rig.patch.mixOsc2 = 5.0f;
    rig.patch.osc2Tune = 12.0f;
    rig.noteOn (69);
    const std::vector<float> lfo1 (24000, 1.0f);
    const auto out = rig.render (24000, cable (kLfo1, kPitch1), lfo1.data());
    EXPECT_NEAR (peakFrequencyNear (out, kRate, 448.0, 5.0, 2400), 448.0, 0.02);
    EXPECT_NEAR (peakFrequencyNear (out, kRate, 880.0, 5.0, 2400), 880.0, 0.02); // oscillator 2 stays
}

TEST (VoicePatchBay, EnvelopeSourceIsTheValueBeforeTheAdvance)
{
    VoiceRig rig (kRate);
    rig.patch.steady();
    rig.patch.mixOsc1 = 0.0f;
    rig.noteOn (69);
    const auto out = rig.render (300, cable (kEnvOut, kMixIn));
    // With a 144-sample linear attack, sample 1 is the cable's value before the advance (1/144)
    // times the amplifier's 2/144; by sample 299 both are at sustain 1.
    const float a0 = 1.0f / 144.0f, a1 = 2.0f / 144.0f;
    EXPECT_EQ (out[0], 0.0f);
    EXPECT_NEAR (out[1], a0 * a1, 1e-6f);
    EXPECT_FLOAT_EQ (out[299], 1.0f);
}

TEST (VoicePatchBay, IdleVoiceFillsTheTaps)
{
    VoiceRig rig (kRate);
    Taps taps (64);
    rig.blockSize = 64;
    rig.render (64, 0, nullptr, nullptr, &taps.view);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (taps.buffers[(size_t) i][63], 0.0f) << i;
    EXPECT_EQ (taps.buffers[6][0], 0.0f);
    // Without a note the keyboard tap reads (-1 - 60) / 24 = -61/24, and velocity reads 0.
    EXPECT_FLOAT_EQ (taps.buffers[7][0], -61.0f / 24.0f);

    rig.noteOn (72, 0.5f);
    rig.render (64);
    rig.voice.kill(); // keeps its velocity, forgets its note
    rig.render (64, 0, nullptr, nullptr, &taps.view);
    // After kill the velocity tap keeps 0.5 while the keyboard tap returns to the no-note value.
    EXPECT_EQ (taps.buffers[6][10], 0.5f);
    EXPECT_FLOAT_EQ (taps.buffers[7][10], -61.0f / 24.0f);
}

TEST (VoicePatchBay, ActiveVoiceFillsTheTaps)
{
    VoiceRig rig (kRate);
    rig.patch.steady();
    rig.patch.mixOsc1 = 0.0f;
    rig.patch.mixNoise = 10.0f;
    rig.patch.noiseColor = 2.0f;
    rig.blockSize = 4800;
    Taps taps (4800);
    rig.noteOn (84, 0.75f);
    const auto out = rig.render (4800, 0, nullptr, nullptr, &taps.view);

    const auto& [osc1, osc2, sub, noise, gate, trig, vel, kybd] = taps.buffers;
    // Only noise is mixed in, so the output equals the noise tap times velocity exactly.
    EXPECT_EQ (noise[1000] * 0.75f, out[1000]); // red noise alone at the velocity
    // 0.577 ≈ 1/sqrt(3), the RMS of a unit saw; a unit square's is 1.
    EXPECT_NEAR (rms (osc1), 0.577, 0.03);      // the saw, heard or not
    EXPECT_NEAR (rms (osc2), 0.577, 0.03);
    EXPECT_NEAR (rms (sub), 1.0, 0.02); // square
    EXPECT_EQ (gate[4799], 1.0f);
    EXPECT_EQ (trig[0], 1.0f);
    // The trigger falls linearly from 1 and is at 0 after 2400 samples (50 ms); note 84 gives a
    // keyboard tap of (84 - 60) / 24 = 1.
    EXPECT_NEAR (trig[1200], 0.5f, 1e-3f); // falls to 0 in 50 ms
    EXPECT_GT (trig[2398], 0.0f);
    EXPECT_EQ (trig[2401], 0.0f);
    EXPECT_EQ (vel[0], 0.75f);
    EXPECT_EQ (kybd[0], 1.0f);
}

TEST (VoicePatchBay, OtherVoicesReadVoiceZerosTapsAndTheirOwnForMissingOnes)
{
    VoiceRig rig (kRate);
    rig.patch.steady();
    rig.patch.mixOsc1 = 0.0f;
    rig.blockSize = 960;
    Taps taps (960, 0.25f);
    VoiceMonitorBuffers in = taps.view;
    in.kybd = nullptr; // falls back to this voice's own note: (72 - 60) / 24
    rig.noteOn (72);
    const auto out = rig.render (960, cable (kOsc1, kMixIn) | cable (kKybd, kMixIn), nullptr, &in);
    // The oscillator 1 tap is read from the 0.25 fill and the keyboard from the voice's own 0.5,
    // giving 0.75 at the mix input.
    EXPECT_FLOAT_EQ (out[500], 0.75f);
}
