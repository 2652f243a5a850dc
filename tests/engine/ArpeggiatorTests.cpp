/*
 * Tests the arpeggiator's note sequences for each mode and octave count, its held-note list, and
 * its step timing, swing, gate and reset when it drives voice 0 block by block. ArpRun prepares
 * that voice at 48 kHz and records, per block, whether a step started (seen through the velocity
 * noteOn writes) or the gate fell. Events are stamped with the block's first sample, so every
 * timing is a multiple of the block size.
 */
#include "Engine/Arpeggiator.h"
#include "../dsp/VoiceTestFixture.h"

#include <gtest/gtest.h>

namespace
{
// Runs the arpeggiator block by block and records when voice 0 starts and releases notes.
struct ArpRun
{
    ArpRun() { voice.prepare (48000.0); }

    struct Event
    {
        long sample;
        int note; // -1: release
    };

    std::vector<Event> run (int blockSize, long totalSamples)
    {
        std::vector<Event> events;
        for (long pos = 0; pos < totalSamples; pos += blockSize)
        {
            const bool wasGated = voice.gate;
            const float velocityBefore = voice.velocity;
            voice.velocity = 0.0f; // noteOn sets it back to 0.9, which marks a step
            arp.process (settings, 48000.0, blockSize, voice, voiceParams);
            // A step sets velocity 0.9; otherwise the old velocity is put back and a falling gate
            // is logged as a release, so a block that both releases and starts a note logs only
            // the start.
            if (voice.velocity == 0.9f)
                events.push_back ({ pos, voice.note });
            else
            {
                voice.velocity = velocityBefore;
                if (wasGated && ! voice.gate)
                    events.push_back ({ pos, -1 });
            }
        }
        return events;
    }

    // Differences between successive note starts, with releases skipped; n starts give n - 1 gaps.
    static std::vector<long> onsetGaps (const std::vector<Event>& events)
    {
        std::vector<long> gaps;
        long last = -1;
        for (const auto& e : events)
        {
            if (e.note < 0)
                continue;
            if (last >= 0)
                gaps.push_back (e.sample - last);
            last = e.sample;
        }
        return gaps;
    }

    myr::test::VoicePatch patch;
    myr::VoiceParams voiceParams = patch.params();
    myr::Voice voice;
    myr::Arpeggiator arp;
    myr::Arpeggiator::Settings settings;
};
} // namespace

TEST (Arpeggiator, SequencesForEachModeAndOctaveCount)
{
    struct Case
    {
        std::vector<int> held;
        int mode, octaves;
        std::vector<int> expected;
    };
    using A = myr::Arpeggiator;
    // octaves counts extra octaves, hence the + 1 in the message: up over 60, 64, 67 with octaves
    // 1 repeats the notes an octave higher, upDown turns at both ends without repeating them, and
    // randomOrder holds just the sorted held notes.
    const Case cases[] = {
        { { 64, 60, 67 }, A::up, 1, { 60, 64, 67, 72, 76, 79 } },
        { { 64, 60, 67 }, A::down, 1, { 79, 76, 72, 67, 64, 60 } },
        { { 64, 60, 67 }, A::upDown, 1, { 60, 64, 67, 72, 76, 79, 76, 72, 67, 64 } },
        { { 64, 60, 67 }, A::randomOrder, 0, { 60, 64, 67 } },
        { { 50 }, A::upDown, 2, { 50, 62, 74, 62 } },
        { { 50 }, A::upDown, 0, { 50 } },
        { { 62, 60 }, A::upDown, 0, { 60, 62 } },
    };
    for (const auto& c : cases)
    {
        myr::Arpeggiator arp;
        for (int n : c.held)
            arp.addHeldNote (n);
        arp.buildSequence (c.mode, c.octaves);
        EXPECT_EQ (arp.sequence, c.expected) << "mode " << c.mode << ", octaves " << c.octaves + 1;
    }
}

TEST (Arpeggiator, HeldListKeepsEachKeyOnce)
{
    myr::Arpeggiator arp;
    arp.addHeldNote (60);
    arp.addHeldNote (64);
    arp.addHeldNote (60);
    EXPECT_EQ (arp.arpHeldNotes, (std::vector<int> { 60, 64 }));
    arp.removeHeldNote (60);
    EXPECT_EQ (arp.arpHeldNotes, (std::vector<int> { 64 }));
}

TEST (Arpeggiator, StepTimingCarriesTheRemainderAcrossBlocks)
{
    struct Case
    {
        bool sync;
        float rate, division;
        long exactLength;
    };
    // 8 steps per second free, and "1/8" at 120 BPM synced.
    for (const auto& c : { Case { false, 8.0f, 2.0f, 6000 }, Case { true, 1.0f, 3.0f, 12000 } })
    {
        // At 48 kHz, 8 steps per second is 6000 samples and an eighth at 120 BPM is 12000. With
        // 512-sample blocks, 6000 / 512 ≈ 11.7, so each gap is 11 or 12 blocks (5632 or 6144). The
        // mean staying within one block over the gap count shows the remainder is carried across
        // blocks.
        ArpRun r;
        r.settings.sync = c.sync;
        r.settings.rate = c.rate;
        r.settings.division = c.division;
        r.arp.addHeldNote (60);
        r.arp.addHeldNote (62);
        const auto events = r.run (512, 48000 * 6);
        ASSERT_FALSE (events.empty());
        EXPECT_EQ (events.front().sample, 0) << "the first step sounds in the block of the key";
        const auto gaps = ArpRun::onsetGaps (events);
        ASSERT_GT (gaps.size(), 10u);
        long sum = 0;
        for (auto g : gaps)
        {
            EXPECT_EQ (g % 512, 0);
            EXPECT_TRUE (g == (c.exactLength / 512) * 512 || g == (c.exactLength / 512 + 1) * 512) << g;
            sum += g;
        }
        EXPECT_NEAR ((double) sum / (double) gaps.size(), (double) c.exactLength, 512.0 / (double) gaps.size());
    }
}

TEST (Arpeggiator, SwingAlternatesShortAndLongSteps)
{
    ArpRun r;
    r.settings.sync = true;
    r.settings.division = 3.0f; // "1/8" at 120 BPM: 12000 samples
    r.settings.swing = 50.0f;
    r.arp.addHeldNote (60);
    r.arp.addHeldNote (64);
    // The first step sounds in the key's block with its countdown already one block on, so the first
    // gap is one block short; from then on the steps alternate exactly.
    const auto gaps = ArpRun::onsetGaps (r.run (100, 48000 * 2));
    ASSERT_GE (gaps.size(), 4u);
    // Swing 50 splits each 24000-sample pair of eighths into 6000 and 18000; the first gap is 6000
    // less one 100-sample block.
    EXPECT_EQ (gaps[0], 5900);
    for (size_t i = 1; i < gaps.size(); ++i)
        EXPECT_EQ (gaps[i], i % 2 == 0 ? 6000 : 18000);

    // Random order never advances the step index, so every step takes the shortened length.
    ArpRun rnd;
    rnd.settings = r.settings;
    rnd.settings.mode = myr::Arpeggiator::randomOrder;
    rnd.arp.addHeldNote (60);
    const auto randomGaps = ArpRun::onsetGaps (rnd.run (100, 48000));
    ASSERT_GE (randomGaps.size(), 4u);
    for (size_t i = 1; i < randomGaps.size(); ++i)
        EXPECT_EQ (randomGaps[i], 6000);
}

TEST (Arpeggiator, GateReleasesEachNoteAndLongGatesTie)
{
    ArpRun r;
    r.settings.rate = 8.0f;
    r.settings.gate = 50.0f;
    r.arp.addHeldNote (60);
    const auto events = r.run (100, 12000);
    // Steps at 0, 5900 and 11900 (6000 apart after the first); each released 62.5 ms (3000 samples) later.
    ASSERT_EQ (events.size(), 5u);
    const long expected[] = { 0, 3000, 5900, 8900, 11900 };
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ (events[i].sample, expected[i]);
        // Even-indexed events are note starts and odd-indexed ones releases.
        EXPECT_EQ (events[i].note < 0, i % 2 == 1);
    }

    ArpRun tied;
    tied.settings.rate = 8.0f;
    // At gate 98 each note still sounds when the next step starts, so no release is logged.
    tied.settings.gate = 98.0f;
    tied.arp.addHeldNote (60);
    for (const auto& e : tied.run (100, 48000))
        EXPECT_GE (e.note, 0) << "released at " << e.sample;
}

TEST (Arpeggiator, ReleasingTheLastKeyReleasesVoiceZeroAndRestartsThePhrase)
{
    ArpRun r;
    r.arp.addHeldNote (60);
    r.arp.addHeldNote (64);
    r.run (512, 48000);
    EXPECT_GT (r.arp.stepIndex, 0u);
    EXPECT_TRUE (r.voice.gate);

    r.arp.removeHeldNote (60);
    r.arp.removeHeldNote (64);
    // One block after the last key goes, the voice's gate is off and both the step index and the
    // gate countdown are reset.
    r.run (512, 512);
    EXPECT_FALSE (r.voice.gate);
    EXPECT_EQ (r.arp.stepIndex, 0u);
    EXPECT_EQ (r.arp.gateCountdown, -1.0);

    r.arp.addHeldNote (67);
    // A new key sounds in the very next block as the phrase's first step.
    const auto events = r.run (512, 512);
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0].note, 67);
}
