/*
 * Holds shared helpers for the processor benchmarks. runProcessor prepares a MyrtoneAudioProcessor
 * at 48 kHz with 512-sample blocks and renders one block per iteration, re-striking a chord
 * periodically. reportPerSample then attaches the per-sample counters. setParameters takes native
 * values, such as heaviestPatch, and writes them through the value tree.
 */
#pragma once

#include "Plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <map>

namespace myr::bench
{
inline constexpr double kRate = 48000.0;
inline constexpr int kBlock = 512;
// 48 blocks of 512 samples is 24576 samples, or 0.512 s at 48 kHz.
inline constexpr int kRetriggerBlocks = 48; // about half a second: the envelopes keep moving

inline void reportPerSample (benchmark::State& state, int samplesPerIteration)
{
    using benchmark::Counter;
    // Rate counters multiply by iterations and divide by elapsed time. Inverting the count of
    // nanosample units per second gives nanoseconds per sample.
    state.counters["ns_per_sample"] =
        Counter (samplesPerIteration * 1e-9, Counter::kIsIterationInvariantRate | Counter::kInvert);
    // Each iteration is 512 / 48000 ≈ 10.7 ms of audio, so a value of 100 means audio renders a
    // hundred times faster than it plays.
    state.counters["realtime_x"] = Counter (samplesPerIteration / kRate, Counter::kIsIterationInvariantRate);
}

// 16 + 16 unison copies, low-pass at full resonance with a moving envelope, FM, sync, pitch envelope, noise.
inline const std::map<juce::String, float> heaviestPatch {
    { "osc1Voices", 16.0f },      { "osc2Voices", 16.0f }, { "mixOsc2", 7.0f },  { "filterCutoff", 2000.0f },
    { "filterResonance", 10.0f }, { "filterMode", 0.0f },  { "fmAmount", 5.0f }, { "osc2Sync", 1.0f },
    { "pitchEnvOn", 1.0f },       { "mixNoise", 5.0f },    { "mixSub", 5.0f },   { "ringModMix", 5.0f },
};

inline void setParameters (MyrtoneAudioProcessor& processor, const std::map<juce::String, float>& values)
{
    for (const auto& [id, value] : values)
    {
        auto* parameter = processor.getValueTreeState().getParameter (id);
        // The parameter takes normalized 0..1 values, so the native value is converted through the
        // parameter's own range and skew.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
}

// Renders the prepared processor block by block, striking `keys` every half second.
inline void runProcessor (benchmark::State& state, MyrtoneAudioProcessor& processor, std::initializer_list<int> keys)
{
    processor.setPlayConfigDetails (0, 2, kRate, kBlock);
    processor.prepareToPlay (kRate, kBlock);
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer chord, none;
    for (int note : keys)
        chord.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
    int block = 0;
    for (auto _ : state)
    {
        // processBlock gets the buffer by reference and may change it, so each block works on a
        // copy and chord stays intact. Blocks 0, 48, 96 and so on get the chord.
        juce::MidiBuffer midi = block++ % kRetriggerBlocks == 0 ? chord : none;
        processor.processBlock (buffer, midi);
        // Keeps the compiler from discarding the rendering as unused.
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    reportPerSample (state, kBlock);
}
} // namespace myr::bench
