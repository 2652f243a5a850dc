// Feeds arbitrary bytes to setStateInformation: a bad blob must change nothing and never crash,
// and a blob that loads must leave every parameter inside its range.
#include "Plugin/PluginProcessor.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Made once and never destroyed: the fuzzer ends the process with exit().
    static auto* juceInit = new juce::ScopedJuceInitialiser_GUI();
    static auto& proc = *new MyrtoneAudioProcessor();
    juce::ignoreUnused (juceInit);
    static juce::MemoryBlock reference = []
    {
        juce::MemoryBlock b;
        proc.getStateInformation (b);
        return b;
    }();

    proc.setStateInformation (reference.getData(), (int) reference.getSize());
    const bool loaded = proc.loadState (data, (int) size);

    juce::MemoryBlock after;
    proc.getStateInformation (after);
    if (! loaded && after != reference)
        std::abort(); // an ignored blob changed the state

    for (auto* p : proc.getParameters())
    {
        const auto v = p->getValue();
        if (! (v >= 0.0f && v <= 1.0f))
            std::abort();
    }
    return 0;
}
