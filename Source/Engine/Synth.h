#pragma once

#include "DSP/Voice.h"
#include "DSP/VoiceBlockSettings.h"
#include "DSP/VoiceMonitorBuffers.h"
#include "Effects/MasterEffects.h"
#include "Engine/Arpeggiator.h"
#include "Engine/Lfos.h"
#include "Engine/ParameterGlides.h"
#include "Engine/PatchBay.h"
#include "Engine/PerformanceParams.h"
#include "Engine/Parameters.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <vector>

namespace myr
{
// The instrument without a plug-in wrapper: eight voices, the note handling of the three voice modes, the
// arpeggiator, the two LFOs, the patch bay and the master chain, run block by block. Parameter values come
// in through pointers to atomics that the owner resolves once (attachParameters) before the first prepare.
class Synth
{
public:
    static constexpr int numVoices = 8;

    Synth();

    // Points the engine at the parameter values: lookup (const char* id) -> std::atomic<float>*, by the
    // parameter table. Called once, before prepare and before the first block. The engine reads the parameters
    // that glide (ParameterGlides) through followers of its own.
    template <typename Lookup>
    void attachParameters (Lookup&& lookup);

    // Message thread, while no block runs.
    void prepare (double sampleRate, int maxBlockSize);
    void reset();

    // Audio thread: the whole block in its order of work (panic, page notes, events, arpeggiator, LFOs,
    // voices, effects, output ceiling).
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages);

    // Any thread. Patch cables by patch-bay name; unrecognised names change nothing.
    bool connectPatch (const juce::String& source, const juce::String& target);
    bool disconnectPatch (const juce::String& source, const juce::String& target);
    void clearPatches() { patchRoutingMask.store (0); }
    juce::Array<PatchCable> getPatchConnections() const { return listPatches (patchRoutingMask.load()); }
    int64_t getPatchMask() const { return patchRoutingMask.load(); }
    void setPatchMask (int64_t mask) { patchRoutingMask.store (mask); }

    // Any thread: every voice stops and the held keys are forgotten at the start of the next block.
    void requestPanic() { panicRequested.store (true, std::memory_order_release); }

    // Message thread: notes played on the page, merged into the next block's MIDI.
    void pageNoteOn (int note, float velocity) { keyboardState.noteOn (pageChannel, note, velocity); }
    void pageNoteOff (int note);
    juce::MidiKeyboardState& getKeyboardState() noexcept { return keyboardState; }

    // Fixed seeds for the noise, the arpeggiator's random order and the random LFO shape, so that a render can
    // be repeated sample for sample (golden renders, tests). Hosts never call it.
    void seedRandomGenerators (juce::int64 seed);

    // The master chain alone, over audio from elsewhere (the renderer's --effects-input), with the current
    // effect parameters. Not for use while the instrument is playing.
    void prepareEffectsOnly (double sampleRate, int maxBlockSize);
    void processEffectsOnly (juce::AudioBuffer<float>& buffer);

    // Read-only views for tests and tools.
    const std::array<Voice, numVoices>& getVoices() const noexcept { return voices; }
    const std::vector<int>& getNoteStack() const noexcept { return noteStack; }
    const Arpeggiator& getArpeggiator() const noexcept { return arpeggiator; }
    const Lfos& getLfos() const noexcept { return lfos; }
    float getMidiPitchBend() const noexcept { return midiPitchBend.load(); }
    bool isPanicPending() const noexcept { return panicRequested.load(); }
    const std::vector<float>& getMonitorBuffer (int index) const { return monitorBuffers[(size_t) index]; }
    const VoiceParams& getVoiceParams() const noexcept { return voiceParams; }

private:
    enum class VoiceMode
    {
        poly,
        unison,
        mono
    };

    // Values of the performance parameters read once at the top of a block.
    struct BlockSettings
    {
        bool arpOn;
        VoiceMode mode;
        float glideSeconds;
    };

    static constexpr int pageChannel = 1;

    void resizeMonitorBuffers (int numSamples);
    void handlePanicRequest();
    BlockSettings readBlockSettings() const;
    void handleEvents (const juce::MidiBuffer& midiMessages, const BlockSettings& settings);
    void handleController (int controller);
    void handleNoteOn (int noteNumber, float velocity, VoiceMode mode, float glideSeconds);
    void handleNoteOff (int noteNumber, VoiceMode mode, float glideSeconds);
    void renderVoices (juce::AudioBuffer<float>& buffer, int startSample, int numSamples, uint64_t routingMask,
                       const float* masterGains);
    void renderInGlideSteps (juce::AudioBuffer<float>& buffer, uint64_t routingMask);
    static void limitOutput (juce::AudioBuffer<float>& buffer, int numSamples);

    Arpeggiator::Settings readArpSettings() const;
    Lfos::Settings readLfoSettings() const;

    juce::MidiKeyboardState keyboardState;
    std::atomic<int64_t> patchRoutingMask { 0 };
    std::array<Voice, numVoices> voices;
    VoiceParams voiceParams;
    VoiceBlockSettingsCache voiceBlockSettings;
    MasterEffects masterEffects;
    MasterEffectsParams masterEffectsParams;
    Arpeggiator arpeggiator;
    std::vector<int> noteStack;
    std::atomic<bool> panicRequested { false };
    std::atomic<float> midiPitchBend { 0.0f };
    PerformanceParams perf;
    double currentSampleRate = 44100.0;
    Lfos lfos;
    std::array<std::vector<float>, numVoices> monitorBuffers;
    ParameterGlides glides;
    // The first block after a prepare or reset takes the host's values at once: nothing sounds yet to glide.
    bool glidesJumpNextBlock = true;
};

template <typename Lookup>
void Synth::attachParameters (Lookup&& lookup)
{
    resolveParameterPointers ([this, &lookup] (const char* id) { return glides.attach (id, lookup (id)); }, voiceParams,
                              masterEffectsParams, perf);
    voiceParams.midiPitchBend = &midiPitchBend;
    voiceParams.blockSettings = &voiceBlockSettings;
}
} // namespace myr
