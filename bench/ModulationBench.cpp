// The processor with the modulation engine under load: every cable of the patch bay on eight heavy voices,
// one cable against none (a destination without cables must cost nothing), and the arpeggiator at its
// fastest musical setting.

#include "BenchSupport.h"

#include <juce_events/juce_events.h>

namespace
{
using namespace myr::bench;

void eightHeavyVoicesWithCables (benchmark::State& state, int64_t mask)
{
    juce::ScopedJuceInitialiser_GUI juce;
    MyrtoneAudioProcessor processor;
    setParameters (processor, heaviestPatch);
    setParameters (processor, { { "voiceMode", 0.0f } });
    processor.setPatchMask (mask);
    runProcessor (state, processor, { 48, 52, 55, 59, 62, 65, 69, 72 });
}

void BM_ProcessorEightHeaviestAllCables (benchmark::State& state)
{
    eightHeavyVoicesWithCables (state, (int64_t (1) << 60) - 1);
}

void BM_ProcessorEightHeaviestNoCable (benchmark::State& state)
{
    eightHeavyVoicesWithCables (state, 0);
}

void BM_ProcessorEightHeaviestOneCable (benchmark::State& state)
{
    eightHeavyVoicesWithCables (state, int64_t (1) << (0 * 5 + 2)); // LFO1_OUT to the filter
}

void BM_ProcessorArpeggiatorSixteenthsAt240 (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    MyrtoneAudioProcessor processor;
    setParameters (processor, heaviestPatch);
    setParameters (processor, { { "arpOn", 1.0f },
                                { "arpSync", 1.0f },
                                { "arpDivision", 4.0f },
                                { "bpm", 240.0f },
                                { "arpOctaves", 2.0f },
                                { "arpGate", 50.0f } });
    runProcessor (state, processor, { 48, 52, 55, 59 });
}
} // namespace

BENCHMARK (BM_ProcessorEightHeaviestAllCables)->MinTime (3.0)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ProcessorEightHeaviestNoCable)->MinTime (3.0)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ProcessorEightHeaviestOneCable)->MinTime (3.0)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ProcessorArpeggiatorSixteenthsAt240)->MinTime (2.0)->Unit (benchmark::kMicrosecond);
