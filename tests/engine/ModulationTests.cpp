/*
 * Tests the modulation pieces: tempo divisions turned into seconds, the LFOs' synced rates,
 * shapes, depth, mod-wheel link and random hold, unread LFOs that keep their phase and random
 * draws, and LFO phases that run on through modulation off, panic and reset. It also tests how the
 * patch bay maps source and target names, with their aliases, onto bits of a 64-bit mask, and how
 * the processor lists those cables back.
 */
#include "Engine/Lfos.h"
#include "Engine/PatchBay.h"
#include "Effects/TempoDivisions.h"
#include "Plugin/PluginProcessor.h"

#include <gtest/gtest.h>

TEST (TempoDivisions, LengthsByNameWithOneBeatForUnknown)
{
    struct Case
    {
        float index, bpm;
        double seconds;
    };
    // At 120 bpm a beat is 0.5 s, so index 0 is four beats (2.0 s) and each later index halves it
    // down to index 4; indexes 5 and 6 give 1/6 and 1/3 s. Index 0 at 40 bpm is four beats of 1.5
    // s, 6.0 s. Index 2.9 gives what 2 gives, and the out-of-range 7 and -1 fall back to one beat:
    // 0.5 s at 120 bpm, 1.0 s at 60.
    const Case cases[] = { { 0, 120, 2.0 },    { 1, 120, 1.0 },     { 2, 120, 0.5 },     { 3, 120, 0.25 },
                           { 4, 120, 0.125 },  { 5, 120, 1.0 / 6 }, { 6, 120, 1.0 / 3 }, { 0, 40, 6.0 },
                           { 2.9f, 120, 0.5 }, { 7, 120, 0.5 },     { -1, 60, 1.0 } };
    for (const auto& c : cases)
        EXPECT_NEAR (myr::divisionSeconds (c.index, c.bpm), c.seconds, 1.0e-12) << c.index << " at " << c.bpm;
}

namespace
{
// Frequency of an LFO buffer measured from its rising zero crossings.
double measureRate (myr::Lfos& lfos, const myr::Lfos::Settings& s, double sampleRate, double seconds)
{
    int crossings = 0;
    float previous = 0.0f;
    const int block = 480;
    long first = -1, last = -1, pos = 0;
    // Only whole 480-sample blocks run, so the measured span is the requested seconds rounded down
    // to whole blocks.
    for (int b = 0; b < (int) (seconds * sampleRate / block); ++b)
    {
        lfos.process (s, sampleRate, block);
        for (float v : lfos.buffer[0])
        {
            // A rising crossing steps from below zero to zero or above; previous starts at 0, so
            // the first sample can never count.
            if (previous < 0.0f && v >= 0.0f)
            {
                if (first < 0)
                    first = pos;
                last = pos;
                ++crossings;
            }
            previous = v;
            ++pos;
        }
    }
    // N crossings bound N-1 periods, so 9 crossings 24000 samples apart at 48 kHz give 8 * 48000 /
    // 24000 = 16 Hz. With fewer than two crossings there is no period, and 0 is returned.
    return crossings > 1 ? (crossings - 1) * sampleRate / (double) (last - first) : 0.0;
}
} // namespace

TEST (Lfos, SyncedRatesFollowTheTempo)
{
    struct Case
    {
        float division, bpm;
        double hz;
    };
    // The expected rate is the inverse of the division's length: division 2 at 120 bpm lasts 0.5
    // s, hence 2 Hz; division 0 at 40 bpm lasts 6 s, hence 1/6 Hz, measured over 20 s so that
    // about three cycles fit.
    for (const auto& c : { Case { 2, 120, 2.0 }, Case { 5, 120, 6.0 }, Case { 6, 120, 3.0 }, Case { 0, 40, 1.0 / 6 } })
    {
        myr::Lfos lfos;
        lfos.prepare (480);
        myr::Lfos::Settings s;
        s.sync = true;
        s.shape[0] = myr::Lfos::square;
        s.division[0] = c.division;
        s.bpm = c.bpm;
        s.rate[0] = 33.0f; // ignored while synced
        // The phase runs in single precision, so a very slow LFO drifts a little from its exact rate.
        EXPECT_NEAR (measureRate (lfos, s, 48000.0, c.hz < 1 ? 20.0 : 4.0), c.hz, c.hz * (c.hz < 1 ? 1.0e-2 : 1.0e-3));
    }
}

TEST (Lfos, ShapesDepthAndModWheelLink)
{
    myr::Lfos lfos;
    lfos.prepare (64);
    myr::Lfos::Settings s;
    s.rate[0] = 1.0f;
    s.shape[0] = myr::Lfos::triangle;
    s.amount[0] = 20.0f; // depth 2
    s.rate[1] = 0.5f;
    s.modWheelLink[1] = true;
    s.modWheel = 0.0f;
    lfos.process (s, 4.0, 4); // four samples per cycle
    // Exact equality pins the starting phase as well as the shape: the triangle starts at its
    // trough at phase 0.
    EXPECT_EQ (lfos.buffer[0], (std::vector<float> { -2.0f, 0.0f, 2.0f, 0.0f }));
    // Linked to a wheel at 0, LFO 2 is silent yet keeps running.
    for (float v : lfos.buffer[1])
        EXPECT_EQ (v, 0.0f);
    // Four samples at 0.5 Hz and a sample rate of 4 move its phase by half a cycle.
    EXPECT_NE (lfos.phase[1], 0.0f);
}

TEST (Lfos, RandomHoldsItsLevelForACycle)
{
    myr::Lfos lfos;
    lfos.prepare (48000);
    myr::Lfos::Settings s;
    s.rate[0] = 2.0f;
    s.shape[0] = myr::Lfos::randomLevel;
    lfos.process (s, 48000.0, 48000);
    const auto& b = lfos.buffer[0];
    // A new level at each wrap of the single-precision phase, about every 24000 samples, held in between.
    std::vector<size_t> jumps;
    for (size_t i = 1; i < b.size(); ++i)
        if (b[i] != b[i - 1])
            jumps.push_back (i);
    // Only one jump: the second wrap falls at the very end, beyond the last pair compared.
    ASSERT_EQ (jumps.size(), 1u);
    EXPECT_NEAR ((double) jumps[0], 24000.0, 4.0);
}

TEST (Lfos, UnreadLfosMoveOnAsIfRead)
{
    // With no cable from them the LFOs skip their values but not their phases or random draws: once a cable
    // reads them they give exactly what they would have given had they been read all along.
    myr::Lfos read, unread;
    for (auto* lfos : { &read, &unread })
    {
        lfos->prepare (512);
        // Same seed, so the random draws agree only if skipping blocks consume exactly the draws
        // that reading blocks do.
        lfos->random.setSeed (7);
    }
    myr::Lfos::Settings s;
    s.rate[0] = 5.0f;
    s.rate[1] = 30.0f;
    s.shape[1] = myr::Lfos::randomLevel;
    for (int block = 0; block < 20; ++block)
    {
        auto skipping = s;
        // The unread copy is read only in the last block. Over the 19 skipped blocks (9728
        // samples) the 30 Hz random LFO wraps about six times, and each wrap must still take its
        // draw.
        skipping.read[0] = skipping.read[1] = block == 19;
        read.process (s, 48000.0, 512);
        unread.process (skipping, 48000.0, 512);
    }
    EXPECT_EQ (unread.buffer[0], read.buffer[0]);
    EXPECT_EQ (unread.buffer[1], read.buffer[1]);
}

TEST (Lfos, PhasesRunOnWhileModulationIsOffAndThroughPanic)
{
    MyrtoneAudioProcessor proc;
    proc.prepareToPlay (48000.0, 480);
    auto* modOn = proc.getValueTreeState().getParameter ("modOn");
    // Modulation off, yet the LFO phase must keep advancing block by block.
    modOn->setValueNotifyingHost (0.0f);
    juce::AudioBuffer<float> buffer (2, 480);
    juce::MidiBuffer midi;
    for (int i = 0; i < 10; ++i)
        proc.processBlock (buffer, midi);
    proc.requestPanic();
    // The panic is acted on in the next block and the reset comes before it; neither may rewind
    // the phase, which after 11 blocks stands at 0.22 of a cycle.
    proc.reset();
    proc.processBlock (buffer, midi);
    // 11 blocks of 480 samples at LFO 1's default 2 Hz.
    EXPECT_NEAR (proc.getSynth().getLfos().phase[0], std::fmod (11 * 480 * 2.0 / 48000.0, 1.0), 1.0e-3);
}

TEST (PatchBay, NamesAliasesAndMaskBits)
{
    struct Case
    {
        const char *source, *target;
        int bit;
    };
    // One bit per source and target pair; LPF_IN, HPF_IN and MOD3 are aliases that all give bit 2
    // from LFO1_OUT.
    const Case cases[] = { { "LFO1_OUT", "LPF_IN", 2 }, { "LFO1_OUT", "HPF_IN", 2 }, { "LFO1_OUT", "MOD3", 2 },
                           { "KYBD", "MIX_IN", 59 },    { "ENV_OUT", "VCA_IN", 13 }, { "OSC1", "PITCH2", 21 } };
    for (const auto& c : cases)
    {
        std::atomic<int64_t> mask { 0 };
        EXPECT_TRUE (myr::connectPatch (mask, c.source, c.target));
        EXPECT_EQ (mask.load(), int64_t (1) << c.bit) << c.source << ":" << c.target;
        EXPECT_TRUE (myr::disconnectPatch (mask, c.source, c.target));
        EXPECT_EQ (mask.load(), 0);
    }

    std::atomic<int64_t> mask { 5 };
    int index = 77;
    // Names match only in their exact case, and an empty source or an unknown target fails. A
    // failed call leaves the mask at 5.
    for (auto [s, t] : { std::pair { "lfo1_out", "MOD3" }, std::pair { "LFO1_OUT", "mod3" }, std::pair { "", "MOD3" },
                         std::pair { "LFO1_OUT", "PITCH3" } })
    {
        EXPECT_FALSE (myr::connectPatch (mask, s, t));
        EXPECT_FALSE (myr::disconnectPatch (mask, s, t));
    }
    EXPECT_EQ (mask.load(), 5);
    // A wrongly cased source name fails and leaves the output index as it was, hence the check
    // against 77.
    EXPECT_FALSE (myr::patchSourceIndex ("Osc1", index));
    EXPECT_EQ (index, 77);
}

TEST (PatchBay, ListReportsCanonicalNamesInOrderAndIgnoresHighBits)
{
    MyrtoneAudioProcessor proc;
    proc.connectPatch ("KYBD", "MIX_IN");
    proc.connectPatch ("LFO2_OUT", "VCA_IN");
    proc.connectPatch ("LFO1_OUT", "HPF_IN");
    // Bits 60 to 63 lie above the highest cable bit (59, KYBD to MIX_IN), and the list must skip
    // them.
    proc.setPatchMask (proc.getPatchMask() | ((int64_t) 0xf << 60));
    // Cables come back in bit order, not in the order they were connected, with aliases reported
    // by their canonical names: HPF_IN as MOD3 and VCA_IN as MOD4.
    const auto cables = proc.getPatchConnections();
    ASSERT_EQ (cables.size(), 3);
    EXPECT_EQ (cables[0].source + ":" + cables[0].target, "LFO1_OUT:MOD3");
    EXPECT_EQ (cables[1].source + ":" + cables[1].target, "LFO2_OUT:MOD4");
    EXPECT_EQ (cables[2].source + ":" + cables[2].target, "KYBD:MIX_IN");
    proc.clearPatches();
    EXPECT_EQ (proc.getPatchMask(), 0);
}
