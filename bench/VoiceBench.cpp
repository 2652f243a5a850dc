// One voice at the default and at the heaviest setting, and the whole processor with eight heavy voices.
// Each reports ns per sample and the real-time factor (seconds of audio per second of CPU).

#include "BenchSupport.h"
#include "Engine/Parameters.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <map>

namespace
{
using namespace myr::bench;

// Every parameter's value at its table default (with overrides), and the voice record pointing at them.
struct VoiceValues
{
    std::map<juce::String, std::atomic<float>> values;
    std::atomic<float> midiPitchBend { 0.0f };
    myr::VoiceParams params;

    explicit VoiceValues (const std::map<juce::String, float>& overrides)
    {
        for (const auto& row : myr::parameterTable)
            values[row.id].store (overrides.count (row.id) != 0 ? overrides.at (row.id) : row.defaultValue);
        myr::MasterEffectsParams effects;
        myr::PerformanceParams performance;
        myr::resolveParameterPointers ([this] (const char* id) { return &values.at (id); }, params, effects,
                                       performance);
        params.midiPitchBend = &midiPitchBend;
    }
};

void benchmarkVoice (benchmark::State& state, const std::map<juce::String, float>& overrides)
{
    juce::ScopedNoDenormals noDenormals;
    VoiceValues values (overrides);
    myr::Voice voice;
    voice.prepare (kRate);
    juce::AudioBuffer<float> buffer (2, kBlock);
    int block = 0;
    for (auto _ : state)
    {
        if (block++ % kRetriggerBlocks == 0)
            voice.noteOn (57, 0.8f, values.params, 0.0f);
        buffer.clear();
        voice.render (buffer, 0, kBlock, values.params, nullptr, nullptr, 0, nullptr, nullptr);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    reportPerSample (state, kBlock);
}

void BM_VoiceDefault (benchmark::State& state)
{
    benchmarkVoice (state, {});
}
void BM_VoiceHeaviest (benchmark::State& state)
{
    benchmarkVoice (state, heaviestPatch);
}

void BM_ProcessorEightHeaviestPolyVoices (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    MyrtoneAudioProcessor processor;
    setParameters (processor, heaviestPatch);
    setParameters (processor, { { "voiceMode", 0.0f } }); // Poly
    // Eight keys, re-struck every half second so every voice's envelopes keep moving.
    runProcessor (state, processor, { 48, 52, 55, 59, 62, 65, 69, 72 });
    int sounding = 0;
    for (const auto& v : processor.getSynth().getVoices())
        sounding += v.active ? 1 : 0;
    state.counters["voices"] = sounding;
}
} // namespace

BENCHMARK (BM_VoiceDefault)->MinTime (2.0);
BENCHMARK (BM_VoiceHeaviest)->MinTime (2.0);
BENCHMARK (BM_ProcessorEightHeaviestPolyVoices)->MinTime (3.0)->Unit (benchmark::kMicrosecond);
