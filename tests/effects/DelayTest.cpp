/*
 * Tests the delay through the shared effects fixture: an impulse's echoes land on exact samples
 * and fall off by the feedback, synced times follow the division and tempo and are capped, and a
 * free time has a floor. Each test sets the fixture's values before it runs or reads them.
 */
#include "EffectsTestSupport.h"

namespace myr::testing
{
namespace
{
using EffectsDelay = EffectsChain;

TEST_F (EffectsDelay, EchoesArriveOnTheSampleAndDecayByTheFeedback)
{
    values.delayOn = 1.0f;
    values.delayTime = 0.25f;
    values.delayFeedback = 0.95f;
    values.delayMix = 1.0f;
    const auto out = impulseResponse (4 * 11025 + 10);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < out.getNumSamples(); ++i)
        {
            // The n-th echo sits at n × 11025 samples with 0.95^(n−1). For example, sample 22050
            // expects 0.95 and 33075 expects 0.9025. Sample 0 expects 0, so mix 1 leaves no dry
            // signal.
            const float expected = i > 0 && i % 11025 == 0 ? std::pow (0.95f, (float) (i / 11025 - 1)) : 0.0f;
            ASSERT_NEAR (out.getSample (c, i), expected, 1.0e-6f) << "sample " << i;
        }
}

TEST_F (EffectsDelay, SyncedTimesFollowTheDivisionAtTheBpmAndAreLimited)
{
    struct Case
    {
        float division, bpm;
        double seconds;
    };
    const Case cases[] = {
        { 2, 120, 0.5 },       // "1/4"
        { 5, 120, 1.0 / 6.0 }, // "1/8t"
        { 0, 120, 1.99 },      // "1/1" is 2 s, limited
        { 1, 40, 1.99 },       // "1/2" at 40 bpm is 3 s, limited
        { 3, 240, 0.125 },     // "1/8"
        { 9, 120, 0.5 },       // outside the list: one beat
    };
    values.delaySync = 1.0f;
    values.delayTime = 1.0f; // ignored while synced
    for (const auto& c : cases)
    {
        values.delayDivision = c.division;
        values.bpm = c.bpm;
        // read takes the rate itself, so a quarter at 120 bpm is 0.5 × 48000 = 24000 samples.
        const auto s = DelaySettings::read (values.record, 48000.0);
        EXPECT_FLOAT_EQ (s.delaySamples, (float) (48000.0 * c.seconds)) << c.division << " at " << c.bpm;
    }

    values.delaySync = 0.0f;
    values.delayTime = 0.0f;
    // A free time of 0 is raised to 48 samples, one millisecond at 48 kHz.
    EXPECT_FLOAT_EQ (DelaySettings::read (values.record, 48000.0).delaySamples, 48.0f); // 1 ms at least
}

TEST_F (EffectsDelay, ASyncedQuarterAt120BpmEchoesHalfASecondLater)
{
    values.delayOn = 1.0f;
    values.delaySync = 1.0f;
    values.delayDivision = 2.0f;
    values.bpm = 120.0f;
    values.delayFeedback = 0.0f;
    values.delayMix = 1.0f;
    const auto out = impulseResponse (22100);
    // With feedback 0 this is the only echo, and the zero RMS before it shows nothing else sounds.
    EXPECT_EQ (out.getSample (0, 22050), 1.0f);
    EXPECT_EQ (out.getSample (1, 22050), 1.0f);
    EXPECT_EQ (out.getRMSLevel (0, 0, 22050), 0.0f);
}
} // namespace
} // namespace myr::testing
