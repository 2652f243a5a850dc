/*
 * Wraps myr::Synth as the host's processor. Construction connects the synth to the parameter
 * atomics, and the audio callbacks pass straight through to it. Update-check state is shared with
 * a background thread through updateLock and the updateCheckRunning flag. Editor creation goes
 * through a factory that may be left empty, in which case a generic editor is made.
 */
#include "Plugin/PluginProcessor.h"

std::function<juce::AudioProcessorEditor*(MyrtoneAudioProcessor&)> MyrtoneAudioProcessor::editorFactory;

MyrtoneAudioProcessor::MyrtoneAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      valueTreeState (*this, nullptr, "PARAMETERS", createParameterLayout())
{
    // The synth gets a lookup rather than ready pointers. This works only because valueTreeState
    // is built earlier in the initialiser list, so every ID already has its atomic when the synth
    // asks for it.
    synth.attachParameters ([this] (const char* id) { return valueTreeState.getRawParameterValue (id); });
}

MyrtoneAudioProcessor::~MyrtoneAudioProcessor() = default;

void MyrtoneAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    synth.prepare (sampleRate, samplesPerBlock);
}

void MyrtoneAudioProcessor::reset()
{
    synth.reset();
}

bool MyrtoneAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void MyrtoneAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    synth.process (buffer, midiMessages);
}

juce::String MyrtoneAudioProcessor::getAvailableUpdate() const
{
    const juce::ScopedLock lock (updateLock);
    return availableUpdate;
}

void MyrtoneAudioProcessor::setAvailableUpdate (const juce::String& version)
{
    const juce::ScopedLock lock (updateLock);
    availableUpdate = version;
}

void MyrtoneAudioProcessor::checkForUpdate()
{
    // exchange tests and claims the flag in one step, so two callers can never start two checks;
    // the flag stays set until the check thread or a failed launch clears it.
    if (updateCheck.load() && ! updateCheckRunning.exchange (true))
        updateGuard.launch();
}

juce::AudioProcessorEditor* MyrtoneAudioProcessor::createEditor()
{
    if (editorFactory)
        return editorFactory (*this);
    return new juce::GenericAudioProcessorEditor (*this);
}
