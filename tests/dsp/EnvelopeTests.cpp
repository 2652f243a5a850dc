/*
 * Checks how the amplitude envelope maps its knobs to times and levels, and the length and shape
 * of each stage at 48 kHz. It also checks how a voice holds, restarts and ends a note with the
 * envelope. Each test prepares an envelope, or a VoiceRig voice, and triggers it with the attack,
 * decay, sustain and release knobs and a peak level. It then steps the envelope sample by sample
 * and reads its public stage and value fields. The samplesIn helper runs through a stage so that
 * later checks begin at the next one. The last test compares block render and skip calls against
 * single steps.
 */
#include "VoiceTestFixture.h"

#include "DSP/WebEnvelope.h"

using namespace myr;
using namespace myr::test;

namespace
{
// Every sample count below is taken at this rate; for example, a 3 ms attack is 0.003 × 48000 =
// 144 samples.
constexpr double kRate = 48000.0;

// prepare is called before the envelope is returned, so the stage lengths checked below are
// counted at kRate.
WebEnvelope preparedEnvelope()
{
    WebEnvelope env;
    env.prepare (kRate);
    return env;
}

// Calls until the envelope leaves `stage`; the value of the last call is left in env.value.
int samplesIn (WebEnvelope& env, int stage, int limit = 1000000)
{
    // The limit ends the loop if the envelope never leaves the stage, as in sustain before
    // noteOff; the count returned is then the limit itself.
    int n = 0;
    while (env.stage == stage && n < limit)
    {
        env.getNextValue();
        ++n;
    }
    return n;
}
} // namespace

TEST (WebEnvelope, KnobsMapToTimesAndLevels)
{
    // Knob 0 gives the shortest attack and knob 10 adds 2 s to it; a negative knob gives the same
    // result as 0, and a release knob above 10 gives the same result as 10.
    EXPECT_FLOAT_EQ (WebEnvelope::attackSeconds (0.0f), 0.003f);
    EXPECT_NEAR (WebEnvelope::attackSeconds (10.0f), 2.003f, 1e-4f);
    EXPECT_FLOAT_EQ (WebEnvelope::attackSeconds (-1.0f), 0.003f);
    EXPECT_FLOAT_EQ (WebEnvelope::decaySeconds (0.0f), 0.01f);
    EXPECT_NEAR (WebEnvelope::decaySeconds (10.0f), 3.01f, 1e-4f);
    // Mid-range knobs give far shorter times than a straight line between the ends would: 7.49
    // gives about 0.72 s, not 0.01 + 3 × 0.749 ≈ 2.26 s.
    EXPECT_NEAR (WebEnvelope::decaySeconds (7.49f), 0.72f, 0.01f);
    EXPECT_NEAR (WebEnvelope::releaseSeconds (10.0f), 4.01f, 1e-4f);
    EXPECT_NEAR (WebEnvelope::releaseSeconds (6.8f), 0.59f, 0.01f);
    EXPECT_FLOAT_EQ (WebEnvelope::releaseSeconds (12.0f), WebEnvelope::releaseSeconds (10.0f));
    EXPECT_FLOAT_EQ (WebEnvelope::sustainLevel (6.5f), 0.65f);
}

TEST (WebEnvelope, AttackIsLinearAndTakesThreeMilliseconds)
{
    auto env = preparedEnvelope();
    // The last argument, 0.8, is the peak, so the attack rises to 0.8 rather than to 1.
    env.trigger (0.0f, 7.49f, 6.5f, 6.8f, 0.8f);
    std::vector<float> values;
    while (env.stage == WebEnvelope::kAttack)
        values.push_back (env.getNextValue());
    EXPECT_NEAR ((double) values.size(), 144.0, 1.0); // 3 ms at 48 kHz
    EXPECT_FLOAT_EQ (values.back(), 0.8f);
    // values[71] is the 72nd sample, so a straight rise puts it at 72/144 of the peak, which is
    // 0.4.
    EXPECT_NEAR (values[71], 0.8f * 72.0f / 144.0f, 1e-4f);
}

TEST (WebEnvelope, DecayReachesSustainAtTheEndOfItsTime)
{
    auto env = preparedEnvelope();
    env.trigger (0.0f, 7.49f, 6.5f, 6.8f, 1.0f);
    // The attack is run through first, so values holds decay samples only.
    samplesIn (env, WebEnvelope::kAttack);
    // 0.72 s × 48000 is about 34 560 samples.
    const int decaySamples = (int) std::lround (WebEnvelope::decaySeconds (7.49f) * kRate);
    std::vector<float> values;
    while (env.stage == WebEnvelope::kDecay)
        values.push_back (env.getNextValue());
    EXPECT_NEAR ((double) values.size(), decaySamples, decaySamples * 1e-3); // time is summed in floats
    // 60 dB of the way there just before the end, then exactly the sustain level.
    EXPECT_NEAR (values[values.size() - 2], 0.65f + 0.35f * 0.001f, 2e-5f);
    // The last decay sample is exactly the sustain level; it is set there, not merely approached.
    EXPECT_EQ (values.back(), 0.65f);
    // Halfway through the decay, the remaining distance of 0.35 has shrunk by e^(-kEnvCurve/2), so
    // the fall is exponential in time.
    EXPECT_NEAR (values[values.size() / 2], 0.65 + 0.35 * std::exp (-kEnvCurve / 2.0), 1e-3);
    EXPECT_EQ (env.getNextValue(), 0.65f);
    EXPECT_EQ (env.stage, WebEnvelope::kSustain);
}

TEST (WebEnvelope, ReleaseFallsSixtyDecibelsFromTheLevelReached)
{
    // From the sustain level, and from early in a long attack.
    for (bool duringAttack : { false, true })
    {
        SCOPED_TRACE (duringAttack);
        auto env = preparedEnvelope();
        // With attack knob 10 the rise takes 2.003 s, so 480 samples (10 ms) in, the level is
        // 0.01/2.003 of the peak of 1. With attack 0 and decay 0, which take 144 and 480 samples,
        // 4800 samples reach sustain.
        env.trigger (duringAttack ? 10.0f : 0.0f, 0.0f, 6.5f, 6.8f, 1.0f);
        for (int i = 0; i < (duringAttack ? 480 : 4800); ++i) // 10 ms into the attack, or into the sustain
            env.getNextValue();
        const float from = env.value;
        EXPECT_NEAR (from, duringAttack ? 0.01f / 2.003f : 0.65f, 1e-4f);

        // noteOff starts the release from whatever level the envelope has reached, which may not
        // be the sustain level.
        env.noteOff();
        std::vector<float> values;
        while (env.stage == WebEnvelope::kRelease)
            values.push_back (env.getNextValue());
        // The release length follows from the knob alone, about 0.59 s or 28 300 samples, whatever
        // level it starts from.
        EXPECT_NEAR ((double) values.size(), WebEnvelope::releaseSeconds (6.8f) * kRate, 30.0);
        EXPECT_LT (values.front(), from);
        // The second-to-last value is 60 dB (a factor of 0.001) below the starting level; the last
        // value drops to exactly 0 and the envelope becomes idle.
        EXPECT_NEAR (values[values.size() - 2], from * 0.001f, from * 2e-5f);
        EXPECT_EQ (values.back(), 0.0f);
        EXPECT_TRUE (env.isIdle());
    }
}

TEST (WebEnvelope, SustainZeroStaysInSustainUntilReleased)
{
    auto env = preparedEnvelope();
    // With every knob at 0 the sustain level is 0, so decay ends at 0, yet the envelope must stay
    // in kSustain until noteOff instead of going idle.
    env.trigger (0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    samplesIn (env, WebEnvelope::kAttack);
    samplesIn (env, WebEnvelope::kDecay);
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ (env.getNextValue(), 0.0f);
    EXPECT_EQ (env.stage, WebEnvelope::kSustain);
}

TEST (VoiceEnvelopes, RetriggerAndKillContinueFromTheHeldLevel)
{
    for (bool killFirst : { false, true })
    {
        SCOPED_TRACE (killFirst);
        VoiceRig rig (kRate);
        rig.noteOn (69);
        rig.render (48000); // into the sustain at 0.65
        if (killFirst)
        {
            rig.voice.kill();
            // kill silences the output at once, but ampEnv.value still holds the earlier level, as
            // the next check shows.
            EXPECT_EQ (rms (rig.render (512)), 0.0);
        }
        const float held = rig.voice.ampEnv.value;
        EXPECT_FLOAT_EQ (held, 0.65f);

        // Sustain knob 10 sets the new note's level to 1, so the attack below rises toward 1 over
        // 144 samples.
        rig.patch.envSustain = 10.0f;
        rig.noteOn (60, 1.0f);
        juce::AudioBuffer<float> oneSample (2, 1);
        // Renders exactly one sample through the voice, with null extra buffers, so the envelope
        // has taken a single step.
        rig.voice.render (oneSample, 0, 1, rig.patch.params(), nullptr, nullptr, 0, nullptr, nullptr);
        // One sample of a 3 ms rise from the held level, not from 0.
        EXPECT_NEAR (rig.voice.ampEnv.value, held + (1.0f - held) / 144.0f, 1e-3f);
    }
}

TEST (VoiceEnvelopes, VoiceEndsWithTheBlockInWhichItsReleaseFinished)
{
    VoiceRig rig (kRate);
    rig.patch.steady();
    rig.patch.envRelease = 0.0f; // 10 ms = 480 samples
    rig.noteOn (69);
    rig.render (4800);
    rig.voice.release();
    const auto block = rig.render (512);
    // Sample 470 still lies inside the 480-sample release; from sample 482 on, two samples after
    // it ends, every sample must be zero.
    EXPECT_NE (block[470], 0.0f);
    for (size_t i = 482; i < block.size(); ++i)
        ASSERT_EQ (block[i], 0.0f) << i;
    // The voice frees itself within the same block, not in a later one.
    EXPECT_FALSE (rig.voice.active);
    const auto after = rig.render (512);
    EXPECT_EQ (rms (after), 0.0);
}

TEST (VoiceEnvelopes, ChangingAKnobAffectsTheNextNoteOnly)
{
    VoiceRig rig (kRate);
    rig.patch.envRelease = 0.0f;
    rig.noteOn (69);
    rig.render (4800);
    // Raising the knob after noteOn does not change the release of the note already sounding.
    rig.patch.envRelease = 10.0f;
    rig.voice.release();
    rig.render (1024);
    EXPECT_FALSE (rig.voice.active); // released in 10 ms, not 4 s
}

// A run rendered at once gives the values of sample-by-sample stepping through every stage, whatever the run
// lengths (curves go four samples at a time and end mid-group).
TEST (WebEnvelope, RunsGiveTheSameValuesAsSingleSteps)
{
    // Runs, and runs skipped every other time (only their last value kept), against one step at a time.
    for (int runLength : { 1, 3, 4, 7, 64, 100 })
    {
        SCOPED_TRACE (runLength);
        WebEnvelope stepped, run, skipping;
        for (auto* env : { &stepped, &run, &skipping })
        {
            env->prepare (48000.0);
            env->trigger (0.5f, 1.0f, 4.0f, 0.8f, 0.9f); // 4 ms attack, 18 ms decay, 16 ms release
        }
        std::vector<float> values ((size_t) runLength), skipped ((size_t) runLength);
        int differences = 0;
        // The loop runs 6000 samples in steps of runLength. At the first run that starts past
        // 2500, noteOff goes to all three envelopes together, so they all release from the same
        // sample.
        for (int done = 0, runs = 0; done < 6000; done += runLength, ++runs)
        {
            if (done >= 2500 && stepped.stage != WebEnvelope::kRelease && stepped.stage != WebEnvelope::kIdle)
            {
                for (auto* env : { &stepped, &run, &skipping })
                    env->noteOff();
            }
            run.render (values.data(), runLength);
            // Odd runs use skip; only the last value of those runs is compared, but the stage and
            // value after every run must still match.
            const bool skips = runs % 2 == 1;
            if (skips)
                skipping.skip (skipped.data(), runLength);
            else
                skipping.render (skipped.data(), runLength);
            for (int i = 0; i < runLength; ++i)
            {
                const float want = stepped.getNextValue();
                // The comparison uses exact float equality, so block rendering must reproduce
                // single steps bit for bit.
                differences += juce::exactlyEqual (values[(size_t) i], want) ? 0 : 1;
                if (! skips || i == runLength - 1)
                    differences += juce::exactlyEqual (skipped[(size_t) i], want) ? 0 : 1;
            }
            differences += run.stage == stepped.stage ? 0 : 1;
            differences +=
                skipping.stage == stepped.stage && juce::exactlyEqual (skipping.value, stepped.value) ? 0 : 1;
        }
        EXPECT_EQ (differences, 0);
        // 6000 samples cover the attack, decay, sustain and the 16 ms release that begins after
        // 2500 samples, so every envelope must end idle.
        EXPECT_TRUE (run.isIdle());
    }
}
