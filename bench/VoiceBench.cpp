// One voice at the default and at the heaviest setting, and the whole processor with eight heavy voices.
// Each reports ns per sample and the real-time factor (seconds of audio per second of CPU).

#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <map>

namespace
{
using namespace myr::bench;

// The voice's own parameter values for the voice-level benchmarks, at the instrument's defaults.
struct VoiceValues
{
    std::map<juce::String, std::atomic<float>> values;
    myr::VoiceParams params;

    explicit VoiceValues (const std::map<juce::String, float>& overrides)
    {
        const std::pair<const char*, float> defaults[] = {
            { "masterVolume", 0 },
            { "masterTune", 0 },
            { "pitchWheel", 0 },
            { "midiPitchBend", 0 },
            { "pitchBendRange", 2 },
            { "osc1On", 1 },
            { "osc1Wave", 0 },
            { "osc1Tune", 0 },
            { "osc1Detune", 0 },
            { "osc1Octave", 0 },
            { "osc2On", 1 },
            { "osc2Wave", 0 },
            { "osc2Tune", 0 },
            { "osc2Detune", 0 },
            { "osc2Octave", 0 },
            { "osc2Sync", 0 },
            { "osc1Voices", 1 },
            { "osc1Spread", 15 },
            { "osc2Voices", 1 },
            { "osc2Spread", 15 },
            { "subNoiseOn", 1 },
            { "subWave", 0 },
            { "subOctave", -1 },
            { "noiseColor", 1 },
            { "mixOsc1", 7 },
            { "mixOsc2", 0 },
            { "mixSub", 0 },
            { "mixNoise", 0 },
            { "filterOn", 1 },
            { "filterCutoff", 20000 },
            { "filterResonance", 0 },
            { "filterMode", 0 },
            { "envAttack", 0 },
            { "envDecay", 7.49f },
            { "envSustain", 6.5f },
            { "envRelease", 6.8f },
            { "filterEnvAttack", 0 },
            { "filterEnvDecay", 7.49f },
            { "filterEnvSustain", 6.5f },
            { "filterEnvRelease", 6.8f },
            { "pitchEnvOn", 0 },
            { "pitchEnvAttack", 0 },
            { "pitchEnvDecay", 7.49f },
            { "pitchEnvSustain", 0 },
            { "pitchEnvRelease", 6.8f },
            { "ringModMix", 0 },
            { "fmAmount", 0 },
        };
        for (const auto& [id, value] : defaults)
            values[id].store (overrides.count (id) != 0 ? overrides.at (id) : value);
        auto* p = &params.masterVolume;
        for (const auto& [id, value] : defaults) // the record's members are in this order
            *p++ = &values.at (id);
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
