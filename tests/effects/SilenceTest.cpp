#include "EffectsTestSupport.h"

#include <cstring>
#include <functional>

namespace myr::testing
{
namespace
{
constexpr double rate = 44100.0;

// A struck note's stand-in: a tone with noise that dies away over 0.4 s.
void addBurst (juce::AudioBuffer<float>& buffer, int start, int seed)
{
    juce::Random random (seed);
    const int length = (int) (0.4 * rate);
    for (int i = 0; i < length; ++i)
    {
        const float envelope = std::exp (-6.0f * (float) i / (float) length);
        const float tone = std::sin (juce::MathConstants<float>::twoPi * 220.0f * (float) i / (float) rate);
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            buffer.setSample (c, start + i,
                              envelope * (0.4f * tone + 0.3f * (2.0f * random.nextFloat() - 1.0f))
                                  * (c == 0 ? 1.0f : 0.8f));
    }
}

// The input in blocks through a chain, as the engine runs it (denormals flushed).
void runChain (MasterEffects& chain, const EffectParamValues& values, juce::AudioBuffer<float>& buffer, int block)
{
    juce::ScopedNoDenormals noDenormals;
    for (int start = 0; start < buffer.getNumSamples(); start += block)
    {
        const int len = juce::jmin (block, buffer.getNumSamples() - start);
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, len);
        chain.process (view, values.record);
    }
}

// The first sample from which a channel stays exactly zero.
int silentFrom (const juce::AudioBuffer<float>& buffer, int channel)
{
    int i = buffer.getNumSamples();
    while (i > 0 && juce::exactlyEqual (buffer.getSample (channel, i - 1), 0.0f))
        --i;
    return i;
}

struct SilenceCase
{
    const char* name;
    int block;
    int channels;
    std::function<void (EffectParamValues&)> set;
};

void PrintTo (const SilenceCase& c, std::ostream* os)
{
    *os << c.name;
}

class EffectsSilence : public ::testing::TestWithParam<SilenceCase>
{
};

// A note, its tails dying to nothing, seconds of silence and another note: the chain that skips the silence gives
// the same samples, bit for bit, as the chain that computes every block, so everything the skip left alone
// (line positions, LFO phases, smoothing, filter states) stood where the computed zeros left it.
TEST_P (EffectsSilence, SkippingSilenceChangesNoSample)
{
    const auto& param = GetParam();
    EffectParamValues values;
    values.setAllSwitches (true);
    values.distMix = 1.0f;
    values.distDrive = 6.0f;
    values.delayTime = 0.05f; // short echoes, so that the delay's tail is gone within the silence
    values.delayMix = 0.5f;
    values.chorusMix = 0.5f;
    values.flangerMix = 0.5f;
    values.reverbMix = 0.5f;
    values.eqLowMidGain = -12.0f;
    param.set (values);

    const int silence = (int) (9.0 * rate), secondNote = (int) (0.4 * rate) + silence;
    juce::AudioBuffer<float> input (param.channels, secondNote + (int) (2.0 * rate));
    input.clear();
    addBurst (input, 0, 1);
    addBurst (input, secondNote, 2);

    MasterEffects skipping, computing;
    computing.skipSilentBlocks = false;
    juce::AudioBuffer<float> outputs[2] = { input, input };
    for (auto* chain : { &skipping, &computing })
    {
        chain->prepare (rate, param.block);
        runChain (*chain, values, outputs[chain == &computing ? 1 : 0], param.block);
    }

    // The skip took over within the silence and did not stay on past the second note.
    EXPECT_GT (skipping.silentBlocksSkipped * param.block, silence / 3);
    EXPECT_EQ (computing.silentBlocksSkipped, 0);
    EXPECT_GT (outputs[0].getRMSLevel (0, secondNote + (int) (0.5 * rate), (int) (0.5 * rate)), 1.0e-4f);

    for (int c = 0; c < param.channels; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (std::memcmp (outputs[0].getReadPointer (c, i), outputs[1].getReadPointer (c, i), sizeof (float)),
                       0)
                << "channel " << c << " sample " << i << ": " << outputs[0].getSample (c, i) << " against "
                << outputs[1].getSample (c, i);
}

INSTANTIATE_TEST_SUITE_P (
    Chain, EffectsSilence,
    ::testing::Values (SilenceCase { "every_effect", 512, 2, [] (EffectParamValues&) {} },
                       // Small blocks; the shaper's oversampling and band-pass pre-filter; a chorus at mix 0 (its taps
                       // unread); the reverb's pre-delay; boosts whose peaks make negative-zero states on the way.
                       SilenceCase { "small_blocks_and_every_path", 64, 2,
                                     [] (EffectParamValues& v)
                                     {
                                         v.distType = 4.0f;
                                         v.distOversample = 1.0f;
                                         v.distFilterOn = 1.0f;
                                         v.distFilterType = 1.0f;
                                         v.chorusMix = 0.0f;
                                         v.reverbPreDelay = 120.0f;
                                         v.eqLowMidGain = 24.0f;
                                         v.eqLowMidQ = 0.2f;
                                         v.eqHiMidGain = 24.0f;
                                         v.eqHiMidQ = 0.2f;
                                     } },
                       // A block length that splits the chain's chunks, on one channel (without the reverb, whose
                       // tail is cleared only in stereo).
                       SilenceCase { "mono_odd_blocks", 333, 1,
                                     [] (EffectParamValues& v)
                                     {
                                         v.flangerFeedback = 0.9f;
                                         v.reverbOn = 0.0f;
                                     } }),
    [] (const auto& info) { return std::string (info.param.name); });

// With every effect on and the reverb at its longest and least damped, the reverb's tail (and the chain's output)
// falls to exact zero a bounded time after the input stops, and from then on the chain rests.
TEST (EffectsReverbTail, ReachesExactZeroAfterTheInputStops)
{
    EffectParamValues values;
    values.setAllSwitches (true);
    values.reverbDecay = 8.0f;
    values.reverbSize = 10.0f;
    values.reverbWidth = 1.0f;
    values.reverbPreDelay = 200.0f;
    values.reverbMix = 1.0f;

    MasterEffects chain;
    chain.prepare (rate, 512);
    const int inputLength = (int) (0.4 * rate);
    juce::AudioBuffer<float> buffer (2, inputLength + (int) (30.0 * rate));
    buffer.clear();
    addBurst (buffer, 0, 3);
    runChain (chain, values, buffer, 512);

    const double secondsToZero = (juce::jmax (silentFrom (buffer, 0), silentFrom (buffer, 1)) - inputLength) / rate;
    // An 8 s decay falls 60 dB in 8 s: from the burst's level to the floor at which the tail is cleared (-120 dBFS
    // a state) takes about 15 s; sooner would cut an audible tail, much later means the floor held it.
    EXPECT_GT (secondsToZero, 10.0);
    EXPECT_LT (secondsToZero, 18.0);
    // The delay's echoes (a quarter as loud each 0.3 s) reach zero last, after about 19 s; then the chain rests.
    EXPECT_GT (chain.silentBlocksSkipped, 0);
}
} // namespace
} // namespace myr::testing
