#include "Engine/Synth.h"

#include "DSP/Maths.h"
#include "DSP/VoiceRenderer.h"

#include <cmath>
#include <utility>

namespace myr
{
namespace
{
// Unison voices 0..5 sit at these offsets from the played note.
constexpr float unisonDetuneCents[6] = { -15.0f, -9.0f, -3.0f, 3.0f, 9.0f, 15.0f };
constexpr int unisonVoiceCount = 6;
// The note stack never needs more room than this; reserving it keeps the audio thread from allocating.
constexpr size_t noteStackCapacity = 1024;
// +40 dBFS.
constexpr float outputCeiling = 100.0f;
// The MIDI controllers the engine understands.
constexpr int allSoundOff = 120;
constexpr int allNotesOff = 123;
} // namespace

Synth::Synth()
{
    noteStack.reserve (noteStackCapacity);
    lfos.random.setSeedRandomly();
}

void Synth::prepare (double sampleRate, int maxBlockSize)
{
    currentSampleRate = sampleRate;
    for (auto& voice : voices)
        voice.prepare (sampleRate);

    masterEffects.prepare (sampleRate, maxBlockSize);

    lfos.prepare (maxBlockSize);
    resizeMonitorBuffers (maxBlockSize);
    glides.prepare (sampleRate);
    glidesJumpNextBlock = true;
}

void Synth::resizeMonitorBuffers (int numSamples)
{
    for (auto& b : monitorBuffers)
        b.resize ((size_t) juce::jmax (0, numSamples));
}

bool Synth::connectPatch (const juce::String& source, const juce::String& target)
{
    return myr::connectPatch (patchRoutingMask, source, target);
}

bool Synth::disconnectPatch (const juce::String& source, const juce::String& target)
{
    return myr::disconnectPatch (patchRoutingMask, source, target);
}

void Synth::pageNoteOff (int note)
{
    if (keyboardState.isNoteOn (pageChannel, note))
        keyboardState.noteOff (pageChannel, note, 0.0f);
}

void Synth::seedRandomGenerators (juce::int64 seed)
{
    // Each generator gets its own seed so that no two voices share a noise sequence.
    for (auto& voice : voices)
        voice.noise.setSeed (seed++);
    arpeggiator.random.setSeed (seed++);
    lfos.random.setSeed (seed);
}

void Synth::prepareEffectsOnly (double sampleRate, int maxBlockSize)
{
    masterEffects.prepare (sampleRate, maxBlockSize);
}

void Synth::processEffectsOnly (juce::AudioBuffer<float>& buffer)
{
    juce::ScopedNoDenormals noDenormals;
    glides.jumpToTargets();
    masterEffects.process (buffer, masterEffectsParams);
}

void Synth::reset()
{
    for (auto& voice : voices)
        voice.kill();
    arpeggiator.notesHeld = false;
    noteStack.clear();
    glidesJumpNextBlock = true;
}

Arpeggiator::Settings Synth::readArpSettings() const
{
    Arpeggiator::Settings s;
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

Lfos::Settings Synth::readLfoSettings() const
{
    Lfos::Settings s;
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

void Synth::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();
    buffer.clear();

    handlePanicRequest();
    keyboardState.processNextMidiBuffer (midiMessages, 0, numSamples, true);

    if (std::exchange (glidesJumpNextBlock, false))
        glides.jumpToTargets();
    const bool gliding = glides.beginBlock();

    const auto settings = readBlockSettings();
    handleEvents (midiMessages, settings);

    if (settings.arpOn)
        arpeggiator.process (readArpSettings(), currentSampleRate, numSamples, voices[0], voiceParams);
    else
        arpeggiator.notesHeld = false;

    // One read of the cables for the block: the LFOs work out the values the voices will read.
    const auto mask = (uint64_t) patchRoutingMask.load();
    auto lfoSettings = readLfoSettings();
    for (int k = 0; k < 2; ++k)
        lfoSettings.read[k] = readsSource (mask, k); // sources 0 and 1 are LFO1_OUT and LFO2_OUT
    lfos.process (lfoSettings, currentSampleRate, numSamples);
    resizeMonitorBuffers (numSamples);

    if (gliding)
    {
        renderInGlideSteps (buffer, mask);
    }
    else
    {
        renderVoices (buffer, 0, numSamples, mask, nullptr);
        masterEffects.process (buffer, masterEffectsParams);
    }
    limitOutput (buffer, numSamples);
}

// While a value glides, the voices and the master chain run a step at a time, each step with the values at its
// end (the master volume's gain and the cutoff sample by sample).
void Synth::renderInGlideSteps (juce::AudioBuffer<float>& buffer, uint64_t mask)
{
    const int numSamples = buffer.getNumSamples();
    for (int start = 0; start < numSamples; start += ParameterGlides::stepSamples)
    {
        const int n = std::min (ParameterGlides::stepSamples, numSamples - start);
        glides.advance (n);
        voiceParams.filterCutoffGlide = glides.perSampleValues (voiceParams.filterCutoff);
        renderVoices (buffer, start, n, mask, glides.perSampleValues (voiceParams.masterVolume));
        // A view of the step's samples (up to 31 channels keep their pointers inside it: nothing is allocated).
        juce::AudioBuffer<float> step (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
        masterEffects.process (step, masterEffectsParams);
    }
    voiceParams.filterCutoffGlide = nullptr;
}

void Synth::handlePanicRequest()
{
    // A plain load first: the exchange is a locked instruction that waits for every store before it, which a
    // 64-frame block would pay every time for a request that almost never comes.
    if (! panicRequested.load (std::memory_order_relaxed)
        || ! panicRequested.exchange (false, std::memory_order_acquire))
        return;
    for (auto& voice : voices)
        voice.kill();
    arpeggiator.arpHeldNotes.clear();
    arpeggiator.notesHeld = false;
    noteStack.clear();
}

Synth::BlockSettings Synth::readBlockSettings() const
{
    const int modeIndex = (int) perf.voiceMode->load();
    const float glideAmount = perf.glide->load() / 10.0f;
    return { perf.arpOn->load() >= 0.5f,
             modeIndex == 0   ? VoiceMode::poly
             : modeIndex == 1 ? VoiceMode::unison
                              : VoiceMode::mono,
             glideAmount * glideAmount * 1.5f };
}

void Synth::handleEvents (const juce::MidiBuffer& midiMessages, const BlockSettings& settings)
{
    for (const auto metadata : midiMessages)
    {
        const auto* data = metadata.data;
        if (metadata.numBytes < 1)
            continue;
        const int status = data[0] & 0xf0;
        const int data1 = metadata.numBytes > 1 ? data[1] : 0;
        const int data2 = metadata.numBytes > 2 ? data[2] : 0;

        if (status == 0x90 && data2 > 0)
        {
            if (settings.arpOn)
                arpeggiator.addHeldNote (data1);
            else
                handleNoteOn (data1, (float) data2 * (1.0f / 127.0f), settings.mode, settings.glideSeconds);
        }
        else if (status == 0xe0)
        {
            // Full travel maps exactly onto -1..+1 with the centre at 0.
            const int w = data2 * 128 + data1 - 8192;
            midiPitchBend.store (data2 < 64 ? (float) w / 8192.0f : (float) w / 8191.0f);
        }
        else if (status == 0x80 || status == 0x90)
        {
            if (settings.arpOn)
                arpeggiator.removeHeldNote (data1);
            else
                handleNoteOff (data1, settings.mode, settings.glideSeconds);
        }
        else if (status == 0xb0 && (data1 == allSoundOff || data1 == allNotesOff))
        {
            handleController (data1);
        }
    }
}

void Synth::handleController (int controller)
{
    for (auto& voice : voices)
    {
        if (controller == allSoundOff)
            voice.kill();
        else
            voice.release();
    }
    arpeggiator.arpHeldNotes.clear();
    noteStack.clear();
}

void Synth::renderVoices (juce::AudioBuffer<float>& buffer, int startSample, int numSamples, uint64_t mask,
                          const float* masterGains)
{
    const bool modulationOn = perf.modOn->load() >= 0.5f;
    const float* lfo1 = modulationOn ? lfos.buffer[0].data() + startSample : nullptr;
    const float* lfo2 = modulationOn ? lfos.buffer[1].data() + startSample : nullptr;

    const auto at = (size_t) startSample;
    VoiceMonitorBuffers monitors { monitorBuffers[0].data() + at, monitorBuffers[1].data() + at,
                                   monitorBuffers[2].data() + at, monitorBuffers[3].data() + at,
                                   monitorBuffers[4].data() + at, monitorBuffers[5].data() + at,
                                   monitorBuffers[6].data() + at, monitorBuffers[7].data() + at };
    // Voices 1 to 7 read voice 0's taps, through cables only: without one, no voice writes them.
    const bool anyCable = mask != 0 && VoicePatchInputs::decode (mask).anyCable;
    std::array<VoiceJob, numVoices> jobs;
    for (size_t i = 0; i < voices.size(); ++i)
        jobs[i] = { &voices[i], i == 0 || ! anyCable ? nullptr : &monitors, i == 0 && anyCable ? &monitors : nullptr };
    myr::renderVoices (jobs.data(), (int) jobs.size(), buffer, startSample, numSamples, voiceParams, lfo1, lfo2, mask,
                       masterGains);
}

// A safety net, not a limiter: extreme settings (resonance 28 high-pass, a stack of amplifier cables, +6 dB) can
// drive a voice far past full scale; nothing above +40 dBFS ever reaches the host.
void Synth::limitOutput (juce::AudioBuffer<float>& buffer, int numSamples)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        juce::FloatVectorOperations::clip (buffer.getWritePointer (ch), buffer.getReadPointer (ch), -outputCeiling,
                                           outputCeiling, numSamples);
}

void Synth::handleNoteOn (int noteNumber, float velocity, VoiceMode mode, float glideSeconds)
{
    if (mode == VoiceMode::poly)
    {
        auto pick = [this, noteNumber]() -> Voice&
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

    for (int k = 0; k < unisonVoiceCount; ++k)
    {
        if (wasEmpty)
            voices[(size_t) k].noteOn (noteNumber, velocity, voiceParams, unisonDetuneCents[k]);
        else
            voices[(size_t) k].glideTo (noteNumber, maths::exp2 (unisonDetuneCents[k] / 1200.0f), glideSeconds);
    }
}

void Synth::handleNoteOff (int noteNumber, VoiceMode mode, float glideSeconds)
{
    if (mode == VoiceMode::poly)
    {
        for (auto& v : voices)
            if (v.active && v.note == noteNumber)
                v.release();
        return;
    }

    if (auto it = std::find (noteStack.begin(), noteStack.end(), noteNumber); it != noteStack.end())
        noteStack.erase (it);

    const int count = mode == VoiceMode::mono ? 1 : unisonVoiceCount;
    for (int k = 0; k < count; ++k)
    {
        auto& v = voices[(size_t) k];
        if (noteStack.empty())
            v.release();
        else
            v.glideTo (noteStack.back(), mode == VoiceMode::mono ? 1.0f : maths::exp2 (unisonDetuneCents[k] / 1200.0f),
                       glideSeconds);
    }
}
} // namespace myr
