#pragma once

#include "Engine/Synth.h"
#include "Plugin/UpdateCheck.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

// The plug-in as the host sees it: the parameters and their value tree, the saved state, the update check and
// the editor, around the instrument itself (myr::Synth), which does all the sound.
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

    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return valueTreeState; }
    myr::Synth& getSynth() noexcept { return synth; }
    const myr::Synth& getSynth() const noexcept { return synth; }

    // Patch cables by patch-bay name (any thread); unrecognised names change nothing.
    bool connectPatch (const juce::String& source, const juce::String& target)
    {
        return synth.connectPatch (source, target);
    }
    bool disconnectPatch (const juce::String& source, const juce::String& target)
    {
        return synth.disconnectPatch (source, target);
    }
    void clearPatches() { synth.clearPatches(); }
    juce::Array<myr::PatchCable> getPatchConnections() const { return synth.getPatchConnections(); }
    int64_t getPatchMask() const { return synth.getPatchMask(); }
    void setPatchMask (int64_t mask) { synth.setPatchMask (mask); }

    // Every voice stops at the start of the next block.
    void requestPanic() { synth.requestPanic(); }
    // Notes played on the page (message thread).
    void pageNoteOn (int note, float velocity) { synth.pageNoteOn (note, velocity); }
    void pageNoteOff (int note) { synth.pageNoteOff (note); }
    // Repeatable noise and random choices (golden renders, tests).
    void seedRandomGenerators (juce::int64 seed) { synth.seedRandomGenerators (seed); }

    // Whether the editor may look for a newer version, and the result of the last check.
    bool isUpdateCheckEnabled() const { return updateCheck.load(); }
    void setUpdateCheckEnabled (bool enabled) { updateCheck.store (enabled); }
    bool isUpdateCheckRunning() const { return updateCheckRunning.load(); }
    juce::String getAvailableUpdate() const;
    void setAvailableUpdate (const juce::String& version);
    // Starts one background check unless checking is off or one is running; never blocks.
    void checkForUpdate();

private:
    // Declared first: the parameters exist before the instrument reads their pointers.
    juce::AudioProcessorValueTreeState valueTreeState;
    myr::Synth synth;

    std::atomic<bool> updateCheck { true };
    std::atomic<bool> updateCheckRunning { false };
    juce::String availableUpdate;
    juce::CriticalSection updateLock;
    // Last member: detaches running checks before the update members above are destroyed.
    myr::UpdateCheckGuard updateGuard { updateCheckRunning, availableUpdate, updateLock };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyrtoneAudioProcessor)
};
