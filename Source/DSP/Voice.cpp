#include "DSP/Voice.h"

#include "DSP/Simd/ExpLanes.h"
#include "DSP/Simd/FloatLanes.h"
#include "DSP/VoiceRenderer.h"

#include <algorithm>
#include <cstring>
#include <cmath>

namespace myr
{
namespace
{

float noteFrequency (int midiNote) noexcept
{
    return (float) (440.0 * maths::expDouble ((midiNote - 69) * 0.057762265046662105)); // 2^(n / 12) = e^(n ln 2 / 12)
}

void fillTap (float* tap, int numSamples, float value) noexcept
{
    if (tap != nullptr)
        std::fill (tap, tap + numSamples, value);
}

void writeTap (float* tap, int sample, float value) noexcept
{
    if (tap != nullptr)
        tap[sample] = value;
}

float readTap (const float* tap, int sample, float ownValue) noexcept
{
    return tap != nullptr ? tap[sample] : ownValue;
}

constexpr float kTriggerSeconds = 0.05f;
} // namespace

void Voice::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    units.prepare (newSampleRate);
    for (auto* env : { &ampEnv, &filterEnv, &pitchEnv })
        env->prepare (newSampleRate);
    filter.prepare (newSampleRate);
}

void Voice::noteOn (int midiNote, float vel, const VoiceParams& params, float detuneCents)
{
    note = midiNote;
    active = true;
    gate = true;
    currentFrequency = targetFrequency = noteFrequency (midiNote) * maths::exp2 (detuneCents / 1200.0f);
    glideStep = 0.0f;
    glideSamplesLeft = 0;
    velocity = vel;
    triggerLevel = 1.0f;
    units.resetPhases();

    // Each envelope starts its attack from wherever it is, so a re-triggered voice does not jump.
    ampEnv.trigger (params.envAttack->load(), params.envDecay->load(), params.envSustain->load(),
                    params.envRelease->load(), vel);
    filterEnv.trigger (params.filterEnvAttack->load(), params.filterEnvDecay->load(), params.filterEnvSustain->load(),
                       params.filterEnvRelease->load(), vel);
    pitchEnv.trigger (params.pitchEnvAttack->load(), params.pitchEnvDecay->load(), params.pitchEnvSustain->load(),
                      params.pitchEnvRelease->load(), vel);
}

void Voice::release()
{
    gate = false;
    for (auto* env : { &ampEnv, &filterEnv, &pitchEnv })
        env->noteOff();
}

// A hard stop: the envelopes keep their stage and value, and the next note starts from there.
void Voice::kill()
{
    active = false;
    gate = false;
    note = -1;
}

void Voice::glideTo (int midiNote, float ratio, float glideSeconds)
{
    note = midiNote;
    targetFrequency = noteFrequency (midiNote) * ratio;
    if (glideSeconds > 0.0f)
    {
        glideSamplesLeft = std::max (1, (int) (glideSeconds * sampleRate));
        glideStep = (targetFrequency - currentFrequency) / (float) glideSamplesLeft;
    }
    else
    {
        currentFrequency = targetFrequency;
        glideStep = 0.0f;
        glideSamplesLeft = 0;
    }
}

// The stages of one sample, defined before render so that they are inlined there (they are called per sample).
inline void Voice::readPatchAmounts (const VoicePatchInputs& patch, float* sources, PatchAmounts& u, int j,
                                     const float* lfo1, const float* lfo2,
                                     const VoiceMonitorBuffers* monitorIn) const noexcept
{
    gatherPatchSources (sources, j, lfo1, lfo2, monitorIn);
    for (int t = 0; t < numPatchTargets; ++t)
        if (patch.any[t])
            u[(size_t) t] = patch.sum (t, sources);
}

inline void Voice::advanceGlide() noexcept
{
    if (glideSamplesLeft > 0)
    {
        currentFrequency += glideStep;
        if (--glideSamplesLeft == 0)
            currentFrequency = targetFrequency;
    }
}

inline Voice::Frequencies Voice::oscillatorFrequencies (const VoiceBlockSettings& s, const VoiceParams& params,
                                                        const VoicePatchInputs& patch, const PatchAmounts& u) noexcept
{
    // The pitch envelope peaks at the velocity: up to an octave.
    const float pitchEnvValue = pitchEnv.getNextValue();
    const float pitchFactor = isOn (params.pitchEnvOn) ? maths::exp2 (pitchEnvValue) : 1.0f;
    const float f1Base = s.osc1Ratio * currentFrequency;
    Frequencies f;
    f.osc1 = f1Base * pitchFactor;
    if (patch.any[VoicePatchInputs::pitch1])
        f.osc1 += kHzPerPatchUnit * u[VoicePatchInputs::pitch1];
    f.osc2 = s.osc2Ratio * currentFrequency * pitchFactor;
    if (patch.any[VoicePatchInputs::pitch2])
        f.osc2 += kHzPerPatchUnit * u[VoicePatchInputs::pitch2];
    // The sub follows oscillator 1's tuning and the pitch envelope, not its unison, patch term or FM.
    f.subIncrement = (float) (s.subRatio * f1Base * pitchFactor / units.sampleRate);
    return f;
}

inline void Voice::renderSources (const VoiceBlockSettings& s, const VoiceParams& params, Frequencies f, float* osc1Out,
                                  float* osc2Out) noexcept
{
    const float subIncrementPerHz = 1.0f;
    renderOscillator (s.osc1Shape, units, OscillatorUnits::kOsc1First, s.osc1Units, f.osc1, s.osc1IncrementPerHz,
                      osc1Out);
    if (isOn (params.osc2Sync) && units.wrapped[OscillatorUnits::kOsc1First])
        std::fill_n (units.phase + OscillatorUnits::kOsc2First, OscillatorUnits::kUnitsPerOscillator, 0.0f);
    const float fmAmount = params.fmAmount->load();
    if (fmAmount > 0.0f)
        f.osc2 += osc1Out[0] * fmAmount * kFmHzPerUnit;
    renderOscillator (s.osc2Shape, units, OscillatorUnits::kOsc2First, s.osc2Units, f.osc2, s.osc2IncrementPerHz,
                      osc2Out);
    renderOneUnit (s.subShape, units, OscillatorUnits::kSub, f.subIncrement, &subIncrementPerHz, &lastSub);
    lastNoise = noise.next (s.noiseColour);

    float sum1 = 0.0f;
    for (int k = 0; k < s.osc1Units; ++k)
        sum1 += osc1Out[k];
    float sum2 = 0.0f;
    for (int k = 0; k < s.osc2Units; ++k)
        sum2 += osc2Out[k];
    lastOsc1 = s.osc1Gain * sum1;
    lastOsc2 = s.osc2Gain * sum2;
}

inline float Voice::mixSources (const VoiceBlockSettings& s, const VoiceParams& params, const VoicePatchInputs& patch,
                                const PatchAmounts& u) const noexcept
{
    return mixSample (lastOsc1, lastOsc2, lastSub, lastNoise, s, params, patch.any[VoicePatchInputs::mix],
                      u[VoicePatchInputs::mix]);
}

inline float Voice::cutoffSample (const VoiceParams& params, const VoicePatchInputs& patch, const PatchAmounts& u,
                                  int j) noexcept
{
    // The filter envelope runs whether or not the filter is on (EG_OUT keeps moving).
    const float knobCutoff = cutoffKnobAt (params, j);
    const float filterEnvValue = filterEnv.getNextValue();
    return filterCutoff (knobCutoff, envReach (knobCutoff), filterEnvValue, patch.any[VoicePatchInputs::cutoff],
                         u[VoicePatchInputs::cutoff]);
}

inline float Voice::amplifierLevel (const VoicePatchInputs& patch, const PatchAmounts& u) noexcept
{
    // A negative amplifier sum silences the voice instead of inverting it.
    float amp = ampEnv.getNextValue();
    if (patch.any[VoicePatchInputs::amplifier])
        amp = std::max (0.0f, amp + u[VoicePatchInputs::amplifier] * kVcaPerPatchUnit);
    return amp;
}

void Voice::render (juce::AudioBuffer<float>& buffer, int startSample, int numSamples, const VoiceParams& params,
                    const float* lfo1, const float* lfo2, uint64_t routingMask, const VoiceMonitorBuffers* monitorIn,
                    VoiceMonitorBuffers* monitorOut)
{
    const VoiceJob job { this, monitorIn, monitorOut };
    renderVoices (&job, 1, buffer, startSample, numSamples, params, lfo1, lfo2, routingMask);
}

Voice::Block Voice::beginBlock (const VoiceParams& params, uint64_t routingMask)
{
    return beginBlock (VoiceBlockSettings::read (params, sampleRate), VoicePatchInputs::decode (routingMask));
}

Voice::Block Voice::beginBlock (const VoiceBlockSettings& settings, const VoicePatchInputs& patch)
{
    Block block { settings, patch, (float) (1.0 / (kTriggerSeconds * sampleRate)) };
    beginBlock (block);
    return block;
}

void Voice::beginBlock (const Block& block) noexcept
{
    if (block.settings.filterOn)
        filter.setup (block.settings.filterMode, block.settings.filterResonance);
}

void Voice::renderControls (const Block& block, const VoiceParams& params, int start, int numSamples, const float* lfo1,
                            const float* lfo2, const VoiceMonitorBuffers* monitorIn, VoiceMonitorBuffers* monitorOut,
                            float* mix, float* cutoff, float* amp) noexcept
{
    const auto& s = block.settings;
    const auto& patch = block.patch;
    alignas (16) float osc1Out[OscillatorUnits::kUnitsPerOscillator];
    alignas (16) float osc2Out[OscillatorUnits::kUnitsPerOscillator];
    float sources[numPatchSources] {};
    PatchAmounts u {};

    for (int i = 0; i < numSamples; ++i)
    {
        const int j = start + i;
        // Patch sources are taken before anything in this sample moves.
        if (patch.anyCable)
            readPatchAmounts (patch, sources, u, j, lfo1, lfo2, monitorIn);

        advanceGlide();
        const auto f = oscillatorFrequencies (s, params, patch, u);
        renderSources (s, params, f, osc1Out, osc2Out);
        mix[i] = mixSources (s, params, patch, u);
        cutoff[i] = cutoffSample (params, patch, u, j);
        amp[i] = amplifierLevel (patch, u);

        if (monitorOut != nullptr)
            writeMonitorTaps (*monitorOut, j);
        triggerLevel = std::max (triggerLevel - block.triggerStep, 0.0f);
    }
}

bool Voice::renderLaneControls (const Block& block, int start, int numSamples, VoiceMonitorBuffers* monitorOut,
                                const LaneControls& out) noexcept
{
    // Stage by stage over the run: each stage's state is its own, so its samples come out as they would sample
    // by sample. The envelopes go first into the outputs that are not needed yet.
    float* const pitchEnvValues = out.cutoff;
    const SampleReads& reads = *out.reads;
    if (reads.pitchEnvOn)
        pitchEnv.render (pitchEnvValues, numSamples);
    else // nothing reads its values in this run (it is no cable's source); it moves on all the same
        pitchEnv.skip (pitchEnvValues, numSamples);
#if MYR_SSE2
    // With the pitch envelope on in the run, its factors for the whole run at once (maths::exp2's own
    // bits).
    alignas (16) float factors[kLaneRunLength];
    const bool haveFactors = reads.pitchEnvOn && numSamples <= kLaneRunLength;
    if (haveFactors)
    {
        const int groups = (numSamples + 3) & ~3;
        std::copy (pitchEnvValues, pitchEnvValues + numSamples, factors);
        std::fill (factors + numSamples, factors + groups, 0.0f);
        exp2InPlace (factors, groups);
    }
#else
    const bool haveFactors = false;
    const float* const factors = pitchEnvValues;
#endif
    float* const frequency = out.frequency;
    float* const pitchFactor = out.pitchFactor;
    const int stride = out.stride;
    const bool holds = glideSamplesLeft == 0 && ! reads.pitchEnvOn;
    if (holds) // one row: the frequency and a factor of 1 for the whole run
    {
        frequency[0] = currentFrequency;
        pitchFactor[0] = 1.0f;
    }
    else if (glideSamplesLeft == 0) // the frequency holds (a local copy, as the stores might alias the voice)
    {
        const float held = currentFrequency;
        for (int i = 0; i < numSamples; ++i)
            frequency[i * stride] = held;
    }
    else
        for (int i = 0; i < numSamples; ++i)
        {
            advanceGlide();
            frequency[i * stride] = currentFrequency;
        }
    if (! holds)
        for (int i = 0; i < numSamples; ++i)
            pitchFactor[i * stride] =
                reads.pitchEnvOn ? (haveFactors ? factors[i] : maths::exp2 (pitchEnvValues[i])) : 1.0f;

    // An idle envelope's value is 0, which is what the patch bay reads from it.
    *out.ampBefore = ampEnv.value;
    *out.filterBefore = filterEnv.value;
    const bool anyCable = block.patch.anyCable;
    *out.cutoffHolds = ! anyCable && filterEnv.holds() && reads.cutoffKnobHolds;
    *out.ampHolds = ! anyCable && ampEnv.holds();
    if (*out.cutoffHolds)
        out.cutoff[0] = filterCutoff (reads.cutoffKnob[0], reads.cutoffReach[0], filterEnv.hold());
    else
        filterEnv.render (out.cutoff, numSamples);
    if (! anyCable && ! *out.cutoffHolds)
    {
        // The knob as read for each sample, four samples at a time.
        float* const cutoff = out.cutoff;
        int i = 0;
#if MYR_VECTOR_LANES
        for (; i + kLanes <= numSamples; i += kLanes)
            storeLanes (cutoff + i, filterCutoff (loadLanes (reads.cutoffKnob + i), loadLanes (reads.cutoffReach + i),
                                                  loadLanes (cutoff + i)));
#endif
        for (; i < numSamples; ++i)
            cutoff[i] = filterCutoff (reads.cutoffKnob[i], reads.cutoffReach[i], cutoff[i]);
    }
    if (*out.ampHolds)
        out.amp[0] = ampEnv.hold();
    else
        ampEnv.render (out.amp, numSamples);

    // The note's taps: all but a falling trigger hold through the run. A trigger at 0 stays there.
    float* const trigTap = monitorOut != nullptr ? monitorOut->trig : nullptr;
    const auto hold = [start, numSamples] (float* tap, float value)
    {
        if (tap != nullptr)
            std::fill (tap + start, tap + start + numSamples, value);
    };
    if (monitorOut != nullptr)
    {
        hold (monitorOut->gate, gate ? 1.0f : 0.0f);
        hold (monitorOut->vel, velocity);
        hold (monitorOut->kybd, keyboardValue());
    }
    if (triggerLevel > 0.0f)
        for (int i = 0; i < numSamples; ++i)
        {
            writeTap (trigTap, start + i, triggerLevel);
            triggerLevel = std::max (triggerLevel - block.triggerStep, 0.0f);
        }
    else
        hold (trigTap, 0.0f);
    return holds;
}

void Voice::SampleReads::read (const VoiceParams& params, int start, int numSamples) noexcept
{
    // The switch and the knob are read once for the run (a host's new value waits for the next run, as it would
    // for the next block); only a gliding cutoff brings a value for each sample.
    pitchEnvOn = isOn (params.pitchEnvOn);
    cutoffKnobHolds = true;
    if (params.filterCutoffGlide == nullptr)
    {
        std::fill_n (cutoffKnob, numSamples, params.filterCutoff->load());
        std::fill_n (cutoffReach, numSamples, envReach (cutoffKnob[0]));
        return;
    }
    for (int i = 0; i < numSamples; ++i)
    {
        cutoffKnob[i] = cutoffKnobAt (params, start + i);
        // The same knob gives the same reach: worked out again only when the knob moved (bit for bit).
        const bool same = i > 0 && std::memcmp (&cutoffKnob[i], &cutoffKnob[i - 1], sizeof (float)) == 0;
        cutoffReach[i] = same ? cutoffReach[i - 1] : envReach (cutoffKnob[i]);
        cutoffKnobHolds = cutoffKnobHolds && (i == 0 || same);
    }
}

void Voice::endBlock() noexcept
{
    // The voice ends with the block in which its amplitude release finished.
    if (ampEnv.isIdle())
        active = false;
}

void Voice::gatherPatchSources (float* values, int j, const float* lfo1, const float* lfo2,
                                const VoiceMonitorBuffers* monitorIn) const noexcept
{
    values[0] = lfo1 != nullptr ? lfo1[j] : 0.0f;
    values[1] = lfo2 != nullptr ? lfo2[j] : 0.0f;
    values[2] = ampEnv.isIdle() ? 0.0f : ampEnv.value;
    values[3] = filterEnv.isIdle() ? 0.0f : filterEnv.value;

    const float own[8] = { lastOsc1,           lastOsc2,     lastSub,  lastNoise,
                           gate ? 1.0f : 0.0f, triggerLevel, velocity, keyboardValue() };
    if (monitorIn == nullptr)
    {
        std::copy (own, own + 8, values + 4);
        return;
    }
    // Voices 1 to 7 follow voice 0's oscillators, noise and note.
    const float* const taps[8] = { monitorIn->osc1, monitorIn->osc2, monitorIn->sub, monitorIn->noise,
                                   monitorIn->gate, monitorIn->trig, monitorIn->vel, monitorIn->kybd };
    for (int i = 0; i < 8; ++i)
        values[4 + i] = readTap (taps[i], j, own[i]);
}

void Voice::writeMonitorTaps (VoiceMonitorBuffers& taps, int j) const noexcept
{
    writeTap (taps.osc1, j, lastOsc1);
    writeTap (taps.osc2, j, lastOsc2);
    writeTap (taps.sub, j, lastSub);
    writeTap (taps.noise, j, lastNoise);
    writeNoteTaps (taps, j);
}

void Voice::writeNoteTaps (VoiceMonitorBuffers& taps, int j) const noexcept
{
    writeTap (taps.gate, j, gate ? 1.0f : 0.0f);
    writeTap (taps.trig, j, triggerLevel);
    writeTap (taps.vel, j, velocity);
    writeTap (taps.kybd, j, keyboardValue());
}

void Voice::writeIdleMonitorTaps (VoiceMonitorBuffers& taps, int numSamples) const noexcept
{
    for (float* tap : { taps.osc1, taps.osc2, taps.sub, taps.noise, taps.gate, taps.trig })
        fillTap (tap, numSamples, 0.0f);
    fillTap (taps.vel, numSamples, velocity);
    fillTap (taps.kybd, numSamples, keyboardValue());
}
} // namespace myr
