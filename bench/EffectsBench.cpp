// The master effects chain on a stereo 512-sample block at 48 kHz: every effect at work, at the defaults, then every
// switch off.
// Each reports ns per sample frame and the real-time factor (seconds of audio per second of CPU).

#include "../tests/effects/EffectParamValues.h"
#include "Effects/MasterEffects.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

void reportPerSample (benchmark::State& state)
{
    using benchmark::Counter;
    state.counters["fx_ns_per_sample"] =
        Counter (blockSize * 1e-9, Counter::kIsIterationInvariantRate | Counter::kInvert);
    state.counters["fx_realtime_x"] = Counter (blockSize / rate, Counter::kIsIterationInvariantRate);
}

void runChain (benchmark::State& state, myr::testing::EffectParamValues& values)
{
    juce::ScopedNoDenormals noDenormals;
    myr::MasterEffects fx;
    fx.prepare (rate, blockSize);

    juce::AudioBuffer<float> input (2, blockSize), buffer (2, blockSize);
    juce::Random random (5);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (c, i, 0.3f * (2.0f * random.nextFloat() - 1.0f));

    for (auto _ : state)
    {
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, input, c, 0, blockSize);
        fx.process (buffer, values.record);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    reportPerSample (state);
}

// The heavy setting of every effect.
void setHeavy (myr::testing::EffectParamValues& v)
{
    v.distType = 4.0f; // "Tube": two tanh per oversampled sample
    v.distDrive = 6.0f;
    v.distMix = 0.7f;
    v.distOversample = 1.0f;
    v.distFilterOn = 1.0f;
    v.distFilterType = 1.0f;
    v.distFilterRes = 4.0f;
    v.delayMix = 0.3f;
    v.delayFeedback = 0.5f;
    v.chorusMix = 0.4f;
    v.flangerMix = 0.3f;
    v.reverbMix = 0.3f;
    v.reverbPreDelay = 30.0f;
    v.reverbLowCut = 120.0f;
    v.reverbHighCut = 9000.0f;
    v.eqLowType = 1.0f; // 48 dB/oct high-pass
    v.eqLowSlope = 3.0f;
    v.eqHighType = 1.0f; // and 48 dB/oct low-pass: the full ten-stage cascade
    v.eqHighSlope = 3.0f;
    v.eqHighFreq = 15000.0f;
    v.eqLowMidGain = 3.0f;
    v.eqHiMidGain = -2.0f;
}

void BM_EffectsChainAllOn (benchmark::State& state)
{
    myr::testing::EffectParamValues v;
    setHeavy (v);
    runChain (state, v);
}
BENCHMARK (BM_EffectsChainAllOn);

// One effect at a time, in chain order: where the time goes.
void BM_EffectsChainOneEffect (benchmark::State& state)
{
    myr::testing::EffectParamValues v;
    setHeavy (v);
    v.setAllSwitches (false);
    std::atomic<float>* switches[] = { &v.distOn, &v.delayOn, &v.chorusOn, &v.flangerOn, &v.reverbOn, &v.eqOn };
    switches[state.range (0)]->store (1.0f);
    runChain (state, v);
}
BENCHMARK (BM_EffectsChainOneEffect)->DenseRange (0, 5);

// The parameter defaults: every effect on at mix 0, inaudible but with its state running.
void BM_EffectsChainDefaults (benchmark::State& state)
{
    myr::testing::EffectParamValues v;
    runChain (state, v);
}
BENCHMARK (BM_EffectsChainDefaults);

void BM_EffectsChainAllOff (benchmark::State& state)
{
    myr::testing::EffectParamValues v;
    v.setAllSwitches (false);
    runChain (state, v);
}
BENCHMARK (BM_EffectsChainAllOff);
} // namespace
