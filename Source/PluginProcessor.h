#pragma once

#include "DSP/Voice.h"
#include "Effects/MasterEffects.h"
#include "Engine/Arpeggiator.h"
#include "Engine/Lfos.h"
#include "Engine/PatchBay.h"
#include "Engine/PerformanceParams.h"
#include "DSP/VoiceMonitorBuffers.h"
#include "Update/UpdateCheck.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <vector>

class MyrtoneAudioProcessor : public juce::AudioProcessor
{
public:
    MyrtoneAudioProcessor();
    ~MyrtoneAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override { return "Myrtone"; }
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    void reset() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 2.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    // Applies a state blob as setStateInformation does; false when the blob was ignored.
    bool loadState (const void* data, int sizeInBytes);
    static std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes);

    // The plug-in build installs the web editor here; without it (tests, tools) a generic editor is made.
    static std::function<juce::AudioProcessorEditor*(MyrtoneAudioProcessor&)> editorFactory;

    juce::AudioProcessorValueTreeState valueTreeState;
    juce::MidiKeyboardState keyboardState;
    std::atomic<int64_t> patchRoutingMask { 0 };
    std::array<myr::Voice, 8> voices;
    myr::VoiceParams voiceParams;
    myr::MasterEffects masterEffects;
    myr::MasterEffectsParams masterEffectsParams;

    // Patch cables by patch-bay name; unrecognised names change nothing.
    bool connectPatch (const juce::String& source, const juce::String& target);
    bool disconnectPatch (const juce::String& source, const juce::String& target);
    void clearPatches() { patchRoutingMask.store (0); }
    juce::Array<myr::PatchCable> getPatchConnections() const { return myr::listPatches (patchRoutingMask.load()); }

    void resizeMonitorBuffers (int numSamples);

    // Fixed seeds for the noise, the arpeggiator's random order and the random LFO shape, so that a render
    // can be repeated sample for sample (golden renders, tests). Hosts never call it.
    void seedRandomGenerators (juce::int64 seed);

    // The master chain alone, over audio from elsewhere (the renderer's --effects-input), with the current
    // effect parameters. Not for use while the processor is playing.
    void prepareEffectsOnly (double sampleRate, int maxBlockSize);
    void processEffectsOnly (juce::AudioBuffer<float>& buffer);

    // Performance state: arpeggiator, note handling, panic, pitch wheel, LFOs.
    myr::Arpeggiator arpeggiator;
    std::vector<int> noteStack;
    std::atomic<bool> panicRequested { false };
    std::atomic<float> midiPitchBend { 0.0f };

    // Whether the editor may look for a newer version, and the result of the last check.
    std::atomic<bool> updateCheck { true };
    std::atomic<bool> updateCheckRunning { false };
    juce::String availableUpdate;
    juce::CriticalSection updateLock;
    // Starts one background check unless checking is off or one is running; never blocks.
    void checkForUpdate();

private:
    enum class VoiceMode
    {
        poly,
        unison,
        mono
    };

    void resolveParameterPointers();
    void handleNoteOn (int noteNumber, float velocity, VoiceMode mode, float glideSeconds);
    void handleNoteOff (int noteNumber, VoiceMode mode, float glideSeconds);

    myr::Arpeggiator::Settings readArpSettings() const;
    myr::Lfos::Settings readLfoSettings() const;

    myr::PerformanceParams perf;
    double currentSampleRate = 44100.0;

public:
    myr::Lfos lfos;
    std::array<std::vector<float>, 8> monitorBuffers;

private:
    // Last member: detaches running checks before the update members above are destroyed.
    myr::UpdateCheckGuard updateGuard { updateCheckRunning, availableUpdate, updateLock };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyrtoneAudioProcessor)
};
