/*
 * A self-contained synthesiser processor. The constructor caches raw atomic pointers for every
 * parameter. Each block then clears the output, decodes MIDI into voice, note-stack or arpeggiator
 * actions, advances the LFOs, renders every voice into the buffer, runs the master effects and
 * clips the result. Poly mode assigns voices per note. Mono and unison keep a stack of held keys
 * and glide between them. State is saved and loaded as XML with the patch mask and update flag as
 * extra root attributes.
 */
#include "PluginProcessor.h"

#include "Parameters.h"

#include <cmath>

namespace
{
// Unison voices 0..5 sit at these offsets from the played note.
constexpr float unisonDetuneCents[6] = { -15.0f, -9.0f, -3.0f, 3.0f, 9.0f, 15.0f };
// Must equal the length of unisonDetuneCents; the unison loops index that array and voices[0..5]
// with it.
constexpr int unisonVoiceCount = 6;
// The note stack never needs more room than this; reserving it keeps the audio thread from allocating.
constexpr size_t noteStackCapacity = 1024;
// +40 dBFS.
constexpr float outputCeiling = 100.0f;
} // namespace

std::function<juce::AudioProcessorEditor* (MyrtoneAudioProcessor&)> MyrtoneAudioProcessor::editorFactory;

// The value tree is built in the initialiser list, so every parameter exists before
// resolveParameterPointers looks its ID up.
MyrtoneAudioProcessor::MyrtoneAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      valueTreeState (*this, nullptr, "PARAMETERS", createParameterLayout())
{
    noteStack.reserve (noteStackCapacity);
    // Each instance starts its LFO random source from a different seed.
    lfos.random.setSeedRandomly();
    resolveParameterPointers();
}

MyrtoneAudioProcessor::~MyrtoneAudioProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout MyrtoneAudioProcessor::createParameterLayout()
{
    return myr::createParameterLayout();
}

// getRawParameterValue returns a pointer to the parameter's atomic, which lives as long as the
// processor. The audio thread then only calls load() on it. Every ID here must exist in the
// layout, because the reading code loads through these pointers without a null check.
void MyrtoneAudioProcessor::resolveParameterPointers()
{
    auto raw = [this] (const char* id) { return valueTreeState.getRawParameterValue (id); };

    auto& v = voiceParams;
    v.masterVolume = raw ("masterVolume");
    v.masterTune = raw ("masterTune");
    v.pitchWheel = raw ("pitchWheel");
    // Not a host parameter: the processor's own atomic, written from incoming MIDI pitch-bend
    // messages in processBlock, so voices can read it beside the pitchWheel parameter.
    v.midiPitchBend = &midiPitchBend;
    v.pitchBendRange = raw ("pitchBendRange");
    v.osc1On = raw ("osc1On");
    v.osc1Wave = raw ("osc1Wave");
    v.osc1Tune = raw ("osc1Tune");
    v.osc1Detune = raw ("osc1Detune");
    v.osc1Octave = raw ("osc1Octave");
    v.osc2On = raw ("osc2On");
    v.osc2Wave = raw ("osc2Wave");
    v.osc2Tune = raw ("osc2Tune");
    v.osc2Detune = raw ("osc2Detune");
    v.osc2Octave = raw ("osc2Octave");
    v.osc2Sync = raw ("osc2Sync");
    v.osc1Voices = raw ("osc1Voices");
    v.osc1Spread = raw ("osc1Spread");
    v.osc2Voices = raw ("osc2Voices");
    v.osc2Spread = raw ("osc2Spread");
    v.subNoiseOn = raw ("subNoiseOn");
    v.subWave = raw ("subWave");
    v.subOctave = raw ("subOctave");
    v.noiseColor = raw ("noiseColor");
    v.mixOsc1 = raw ("mixOsc1");
    v.mixOsc2 = raw ("mixOsc2");
    v.mixSub = raw ("mixSub");
    v.mixNoise = raw ("mixNoise");
    v.filterOn = raw ("filterOn");
    v.filterCutoff = raw ("filterCutoff");
    v.filterResonance = raw ("filterResonance");
    v.filterMode = raw ("filterMode");
    v.envAttack = raw ("envAttack");
    v.envDecay = raw ("envDecay");
    v.envSustain = raw ("envSustain");
    v.envRelease = raw ("envRelease");
    v.filterEnvAttack = raw ("filterEnvAttack");
    v.filterEnvDecay = raw ("filterEnvDecay");
    v.filterEnvSustain = raw ("filterEnvSustain");
    v.filterEnvRelease = raw ("filterEnvRelease");
    v.pitchEnvOn = raw ("pitchEnvOn");
    v.pitchEnvAttack = raw ("pitchEnvAttack");
    v.pitchEnvDecay = raw ("pitchEnvDecay");
    v.pitchEnvSustain = raw ("pitchEnvSustain");
    v.pitchEnvRelease = raw ("pitchEnvRelease");
    v.ringModMix = raw ("ringModMix");
    v.fmAmount = raw ("fmAmount");

    auto& e = masterEffectsParams;
    e.eqOn = raw ("eqOn");
    e.eqLowType = raw ("eqLowType");
    e.eqLowFreq = raw ("eqLowFreq");
    e.eqLowGain = raw ("eqLowGain");
    e.eqLowQ = raw ("eqLowQ");
    e.eqLowSlope = raw ("eqLowSlope");
    e.eqLowMidFreq = raw ("eqLowMidFreq");
    e.eqLowMidGain = raw ("eqLowMidGain");
    e.eqLowMidQ = raw ("eqLowMidQ");
    e.eqHiMidFreq = raw ("eqHiMidFreq");
    e.eqHiMidGain = raw ("eqHiMidGain");
    e.eqHiMidQ = raw ("eqHiMidQ");
    e.eqHighType = raw ("eqHighType");
    e.eqHighFreq = raw ("eqHighFreq");
    e.eqHighGain = raw ("eqHighGain");
    e.eqHighQ = raw ("eqHighQ");
    e.eqHighSlope = raw ("eqHighSlope");
    e.distOn = raw ("distOn");
    e.distType = raw ("distType");
    e.distDrive = raw ("distDrive");
    e.distTone = raw ("distTone");
    e.distMix = raw ("distMix");
    e.distStereo = raw ("distStereo");
    e.distOversample = raw ("distOversample");
    e.distFilterOn = raw ("distFilterOn");
    e.distFilterType = raw ("distFilterType");
    e.distFilterFreq = raw ("distFilterFreq");
    e.distFilterRes = raw ("distFilterRes");
    e.delayOn = raw ("delayOn");
    e.delayTime = raw ("delayTime");
    e.delayFeedback = raw ("delayFeedback");
    e.delayMix = raw ("delayMix");
    e.delaySync = raw ("delaySync");
    e.delayDivision = raw ("delayDivision");
    // The effects and the performance settings read the same bpm atomic, so delay sync and
    // arpeggiator/LFO sync always share one tempo.
    e.bpm = raw ("bpm");
    e.chorusOn = raw ("chorusOn");
    e.chorusRate = raw ("chorusRate");
    e.chorusDepth = raw ("chorusDepth");
    e.chorusMix = raw ("chorusMix");
    e.flangerOn = raw ("flangerOn");
    e.flangerRate = raw ("flangerRate");
    e.flangerDepth = raw ("flangerDepth");
    e.flangerFeedback = raw ("flangerFeedback");
    e.flangerMix = raw ("flangerMix");
    e.reverbOn = raw ("reverbOn");
    e.reverbSize = raw ("reverbSize");
    e.reverbDecay = raw ("reverbDecay");
    e.reverbMix = raw ("reverbMix");
    e.reverbPreDelay = raw ("reverbPreDelay");
    e.reverbLowCut = raw ("reverbLowCut");
    e.reverbHighCut = raw ("reverbHighCut");
    e.reverbWidth = raw ("reverbWidth");
    e.reverbFreeze = raw ("reverbFreeze");

    perf.voiceMode = raw ("voiceMode");
    perf.glide = raw ("glide");
    perf.arpOn = raw ("arpOn");
    perf.arpMode = raw ("arpMode");
    perf.arpRate = raw ("arpRate");
    perf.arpSync = raw ("arpSync");
    perf.arpDivision = raw ("arpDivision");
    perf.arpOctaves = raw ("arpOctaves");
    perf.arpSwing = raw ("arpSwing");
    perf.arpGate = raw ("arpGate");
    perf.bpm = raw ("bpm");
    perf.lfo1Rate = raw ("lfo1Rate");
    perf.lfo1Shape = raw ("lfo1Shape");
    perf.lfo1Amount = raw ("lfo1Amount");
    perf.lfo1Division = raw ("lfo1Division");
    perf.lfo2Rate = raw ("lfo2Rate");
    perf.lfo2Shape = raw ("lfo2Shape");
    perf.lfo2Amount = raw ("lfo2Amount");
    perf.lfo2Division = raw ("lfo2Division");
    perf.modSync = raw ("modSync");
    perf.modWheel = raw ("modWheel");
    perf.modOn = raw ("modOn");
    perf.lfo1ModWheelLink = raw ("lfo1ModWheelLink");
    perf.lfo2ModWheelLink = raw ("lfo2ModWheelLink");
}

// Every voice, the master effects, the LFO buffers and the monitor buffers are sized for this rate
// and block length before the first processBlock.
void MyrtoneAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // Kept here too: a caller may prepare without telling the base class its play configuration.
    currentSampleRate = sampleRate;
    for (auto& voice : voices)
        voice.prepare (sampleRate);

    masterEffects.prepare (sampleRate, samplesPerBlock);

    lfos.prepare (samplesPerBlock);
    resizeMonitorBuffers (samplesPerBlock);
}

// A negative count is clamped to 0 before the size_t cast, so it cannot wrap to a huge size.
void MyrtoneAudioProcessor::resizeMonitorBuffers (int numSamples)
{
    for (auto& b : monitorBuffers)
        b.resize ((size_t) juce::jmax (0, numSamples));
}

// Edits the atomic patchRoutingMask in place through the myr helper, which interprets the names;
// the next block picks up the new mask.
bool MyrtoneAudioProcessor::connectPatch (const juce::String& source, const juce::String& target)
{
    return myr::connectPatch (patchRoutingMask, source, target);
}

bool MyrtoneAudioProcessor::disconnectPatch (const juce::String& source, const juce::String& target)
{
    return myr::disconnectPatch (patchRoutingMask, source, target);
}

// Silences every voice at once and forgets held mono/unison keys, so a note-off arriving after a
// reset finds nothing to release.
void MyrtoneAudioProcessor::reset()
{
    for (auto& voice : voices)
        voice.kill();
    arpeggiator.notesHeld = false;
    noteStack.clear();
}

// Snapshots the arpeggiator settings once per block. Choices are truncated to int indices, and
// switches count as on at 0.5 or more.
myr::Arpeggiator::Settings MyrtoneAudioProcessor::readArpSettings() const
{
    myr::Arpeggiator::Settings s;
    s.mode = (int) perf.arpMode->load();
    s.rate = perf.arpRate->load();
    s.sync = perf.arpSync->load() >= 0.5f;
    s.division = perf.arpDivision->load();
    s.octaves = (int) perf.arpOctaves->load();
    s.swing = perf.arpSwing->load();
    s.gate = perf.arpGate->load();
    s.bpm = perf.bpm->load();
    return s;
}

// Index 0 holds LFO 1 and index 1 holds LFO 2 in every array; switches use the same 0.5 threshold.
myr::Lfos::Settings MyrtoneAudioProcessor::readLfoSettings() const
{
    myr::Lfos::Settings s;
    s.rate[0] = perf.lfo1Rate->load();
    s.rate[1] = perf.lfo2Rate->load();
    s.shape[0] = (int) perf.lfo1Shape->load();
    s.shape[1] = (int) perf.lfo2Shape->load();
    s.amount[0] = perf.lfo1Amount->load();
    s.amount[1] = perf.lfo2Amount->load();
    s.division[0] = perf.lfo1Division->load();
    s.division[1] = perf.lfo2Division->load();
    s.modWheelLink[0] = perf.lfo1ModWheelLink->load() >= 0.5f;
    s.modWheelLink[1] = perf.lfo2ModWheelLink->load() >= 0.5f;
    s.sync = perf.modSync->load() >= 0.5f;
    s.modWheel = perf.modWheel->load();
    s.bpm = perf.bpm->load();
    return s;
}

bool MyrtoneAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

// Order matters here: panic, MIDI, arpeggiator, LFOs, voices, effects, clip. The voices need this
// block's LFO buffers and note state, and the effects and clip act on the summed voices.
void MyrtoneAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();
    // Starts from silence so nothing the host left in the buffer reaches the output.
    buffer.clear();

    // exchange consumes the request, so one requestPanic clears everything exactly once, at the
    // start of the next block.
    if (panicRequested.exchange (false))
    {
        for (auto& voice : voices)
            voice.kill();
        arpeggiator.arpHeldNotes.clear();
        arpeggiator.notesHeld = false;
        noteStack.clear();
    }

    keyboardState.processNextMidiBuffer (midiMessages, 0, numSamples, true);

    // Voice mode 0 is poly, 1 is unison, and any other index is mono.
    const bool arpOn = perf.arpOn->load() >= 0.5f;
    const int modeIndex = (int) perf.voiceMode->load();
    const auto mode = modeIndex == 0 ? VoiceMode::poly : modeIndex == 1 ? VoiceMode::unison : VoiceMode::mono;
    // Glide time grows with the square of the knob. A glide of 5 gives 0.5² × 1.5 = 0.375 s, and
    // 10 gives 1.5 s.
    const float glideAmount = perf.glide->load() / 10.0f;
    const float glideSeconds = glideAmount * glideAmount * 1.5f;

    for (const auto metadata : midiMessages)
    {
        const auto* data = metadata.data;
        if (metadata.numBytes < 1)
            continue;
        // The channel nibble is masked off, so messages on every MIDI channel are handled alike.
        const int status = data[0] & 0xf0;
        const int data1 = metadata.numBytes > 1 ? data[1] : 0;
        const int data2 = metadata.numBytes > 2 ? data[2] : 0;

        // Velocity is scaled to 0..1: 127 gives 1.0 and 64 about 0.504. In arpeggiator mode only
        // the note number is kept.
        if (status == 0x90 && data2 > 0)
        {
            if (arpOn)
                arpeggiator.addHeldNote (data1);
            else
                handleNoteOn (data1, (float) data2 * (1.0f / 127.0f), mode, glideSeconds);
        }
        else if (status == 0xe0)
        {
            // The 14-bit value is centred on 8192. Dividing the lower half by 8192 and the upper
            // half by 8191 makes both ends exact: 0 gives −1.0 and 16383 gives +1.0.
            const int w = data2 * 128 + data1 - 8192;
            midiPitchBend.store (data2 < 64 ? (float) w / 8192.0f : (float) w / 8191.0f);
        }
        else if (status == 0x80 || status == 0x90)
        {
            // Catches both real note-offs and note-ons with velocity 0, which MIDI treats as
            // note-offs.
            if (arpOn)
                arpeggiator.removeHeldNote (data1);
            else
                handleNoteOff (data1, mode, glideSeconds);
        }
        else if (status == 0xb0 && (data1 == 120 || data1 == 123))
        {
            // Controller 120 (all sound off) cuts voices at once; controller 123 (all notes off)
            // lets them release. Both forget held keys.
            for (auto& voice : voices)
            {
                if (data1 == 120)
                    voice.kill();
                else
                    voice.release();
            }
            arpeggiator.arpHeldNotes.clear();
            noteStack.clear();
        }
    }

    // The arpeggiator plays only through voices[0], whatever the voice mode.
    if (arpOn)
        arpeggiator.process (readArpSettings(), currentSampleRate, numSamples, voices[0], voiceParams);
    else
        arpeggiator.notesHeld = false;

    lfos.process (readLfoSettings(), currentSampleRate, numSamples);
    resizeMonitorBuffers (numSamples);

    // The mask is read once, so every voice renders this block with the same routing even if a
    // cable changes mid-block.
    const auto mask = (uint64_t) patchRoutingMask.load();
    const bool modulationOn = perf.modOn->load() >= 0.5f;
    // With modulation off, voices get null LFO pointers instead of the LFO buffers.
    const float* lfo1 = modulationOn ? lfos.buffer[0].data() : nullptr;
    const float* lfo2 = modulationOn ? lfos.buffer[1].data() : nullptr;

    // Eight monitor buffers, each resized to this block's length just above.
    myr::VoiceMonitorBuffers monitors { monitorBuffers[0].data(), monitorBuffers[1].data(),
                                        monitorBuffers[2].data(), monitorBuffers[3].data(),
                                        monitorBuffers[4].data(), monitorBuffers[5].data(),
                                        monitorBuffers[6].data(), monitorBuffers[7].data() };
    // voices[0] receives the monitor set in the last argument slot; every other voice receives it
    // in the slot before, with nullptr in the last.
    voices[0].render (buffer, 0, numSamples, voiceParams, lfo1, lfo2, mask, nullptr, &monitors);
    for (size_t i = 1; i < voices.size(); ++i)
        voices[i].render (buffer, 0, numSamples, voiceParams, lfo1, lfo2, mask, &monitors, nullptr);

    masterEffects.process (buffer, masterEffectsParams);

    // A safety net, not a limiter: extreme settings (resonance 28 high-pass, a stack of amplifier cables,
    // +6 dB) can drive a voice far past full scale; nothing above +40 dBFS ever reaches the host.
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        juce::FloatVectorOperations::clip (buffer.getWritePointer (ch), buffer.getReadPointer (ch), -outputCeiling,
                                           outputCeiling, numSamples);
}

// Poly mode takes one voice per note. Mono and unison share the note stack: the first key starts
// notes, and later keys glide the running voices.
void MyrtoneAudioProcessor::handleNoteOn (int noteNumber, float velocity, VoiceMode mode, float glideSeconds)
{
    if (mode == VoiceMode::poly)
    {
        // Voice choice order: a voice already playing this note, then an idle voice, then one
        // whose gate is off (releasing), and otherwise voice 0 is taken over.
        auto pick = [this, noteNumber]() -> myr::Voice&
        {
            for (auto& v : voices)
                if (v.active && v.note == noteNumber)
                    return v;
            for (auto& v : voices)
                if (! v.active)
                    return v;
            for (auto& v : voices)
                if (! v.gate)
                    return v;
            return voices[0];
        };
        pick().noteOn (noteNumber, velocity, voiceParams, 0.0f);
        return;
    }

    // Checked before the push: only a key pressed while none is held retriggers; later keys glide
    // legato.
    const bool wasEmpty = noteStack.empty();
    if (noteStack.size() < noteStack.capacity())
        noteStack.push_back (noteNumber);
    else
        noteStack.back() = noteNumber; // a full stack keeps its newest slot for the latest key

    if (mode == VoiceMode::mono)
    {
        if (wasEmpty)
            voices[0].noteOn (noteNumber, velocity, voiceParams, 0.0f);
        else
            voices[0].glideTo (noteNumber, 1.0f, glideSeconds);
        return;
    }

    // Each of the six voices keeps its fixed detune when gliding. For −15 cents the ratio is
    // 2^(−15/1200) ≈ 0.9914.
    for (int k = 0; k < unisonVoiceCount; ++k)
    {
        if (wasEmpty)
            voices[(size_t) k].noteOn (noteNumber, velocity, voiceParams, unisonDetuneCents[k]);
        else
            voices[(size_t) k].glideTo (noteNumber, std::exp2 (unisonDetuneCents[k] / 1200.0f), glideSeconds);
    }
}

// Poly releases every voice on the note. Mono and unison drop the key from the stack and fall back
// to the newest key still held.
void MyrtoneAudioProcessor::handleNoteOff (int noteNumber, VoiceMode mode, float glideSeconds)
{
    if (mode == VoiceMode::poly)
    {
        for (auto& v : voices)
            if (v.active && v.note == noteNumber)
                v.release();
        return;
    }

    // Only the first match is erased, so a key pushed twice needs two note-offs to leave the
    // stack.
    if (auto it = std::find (noteStack.begin(), noteStack.end(), noteNumber); it != noteStack.end())
        noteStack.erase (it);

    const int count = mode == VoiceMode::mono ? 1 : unisonVoiceCount;
    for (int k = 0; k < count; ++k)
    {
        auto& v = voices[(size_t) k];
        // Example: hold 60, then 64, then let go of 64; the voices glide back to 60, and they
        // release only when the stack is empty.
        if (noteStack.empty())
            v.release();
        else
            v.glideTo (noteStack.back(), mode == VoiceMode::mono ? 1.0f : std::exp2 (unisonDetuneCents[k] / 1200.0f),
                       glideSeconds);
    }
}

// Uses the installed factory when there is one; otherwise JUCE's generic editor lists the
// parameters.
juce::AudioProcessorEditor* MyrtoneAudioProcessor::createEditor()
{
    if (editorFactory)
        return editorFactory (*this);
    return new juce::GenericAudioProcessorEditor (*this);
}

// The patch mask and update setting ride along as attributes on the value tree's root element,
// beside the parameter children.
void MyrtoneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = valueTreeState.copyState();
    std::unique_ptr<juce::XmlElement> xml (state.createXml());
    if (xml == nullptr)
        return;
    xml->setAttribute ("patchRoutingMask", juce::String ((juce::int64) patchRoutingMask.load()));
    xml->setAttribute ("updateCheck", updateCheck.load() ? 1 : 0);
    destData.reset();
    copyXmlToBinary (*xml, destData);
}

// The framework's XML-in-binary unwrapping (magic number, positive length, text clipped to the bytes that
// follow), with one check more: text that is not valid UTF-8 is no XML document. The framework's parser
// would otherwise walk past the end of a blob that ends inside a multi-byte character.
std::unique_ptr<juce::XmlElement> MyrtoneAudioProcessor::readStateXml (const void* data, int sizeInBytes)
{
    // The blob must be longer than its 8-byte header and start with the same magic number that
    // copyXmlToBinary writes.
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != 0x21324356)
        return {};
    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length <= 0)
        return {};
    const auto* text = static_cast<const char*> (data) + 8;
    // The declared length is clipped to the bytes actually supplied, so a header that claims more
    // than the blob holds reads no further.
    const int available = juce::jmin (sizeInBytes - 8, length);
    if (! juce::CharPointer_UTF8::isValidString (text, available))
        return {};
    return juce::parseXML (juce::String::fromUTF8 (text, available));
}

void MyrtoneAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    loadState (data, sizeInBytes);
}

// Returns false and leaves every setting untouched when the blob cannot be read or its root tag is
// not the value tree's type, compared case-insensitively.
bool MyrtoneAudioProcessor::loadState (const void* data, int sizeInBytes)
{
    std::unique_ptr<juce::XmlElement> xml (readStateXml (data, sizeInBytes));
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (valueTreeState.state.getType().toString()))
        return false;

    // A missing attribute reads as "0", which clears every patch cable.
    patchRoutingMask.store (xml->getStringAttribute ("patchRoutingMask", "0").getLargeIntValue());
    // Older or stripped states without the attribute leave update checking on.
    updateCheck.store (xml->getBoolAttribute ("updateCheck", true));
    valueTreeState.replaceState (juce::ValueTree::fromXml (*xml));
    return true;
}
