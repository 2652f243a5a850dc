#include "Effects/MasterEffects.h"

#include "DSP/Maths.h"
#include "DSP/SineRun.h"
#include "Effects/FeedbackLineRun.h"

#include <cmath>
#include <cstdint>

namespace myr
{
MasterEffects::MasterEffects()
{
    // Usable before the first prepare: lines get their channel, filters become biquads.
    for (int c = 0; c < 2; ++c)
    {
        for (auto* line : { &delayLines[c], &chorusLinesA[c], &chorusLinesB[c], &flangerLines[c], &preDelayLines[c] })
            line->prepare ({ sampleRate, 512, 1 });
        distFilters[c].prepare (sampleRate);
    }

    int i = 0;
#define MYR_HOLD_EFFECT_PARAM(name) heldParams.name = &heldValues[i++];
    MYR_EFFECT_PARAMS (MYR_HOLD_EFFECT_PARAM)
#undef MYR_HOLD_EFFECT_PARAM
}

void MasterEffects::prepare (double newSampleRate, int maxBlockSize)
{
    sampleRate = newSampleRate;
    eq.prepare (newSampleRate);
    settingsValid = false;

    const juce::dsp::ProcessSpec mono { newSampleRate, static_cast<juce::uint32> (juce::jmax (1, maxBlockSize)), 1 };
    for (int c = 0; c < 2; ++c)
    {
        toneFilters[c].reset();
        distFilters[c].prepare (newSampleRate);
        prepareLine (delayLines[c], newSampleRate, maxBlockSize, lineCapacity (2.0, newSampleRate));
        prepareLine (chorusLinesA[c], newSampleRate, maxBlockSize, lineCapacity (0.05, newSampleRate));
        prepareLine (chorusLinesB[c], newSampleRate, maxBlockSize, lineCapacity (0.05, newSampleRate));
        prepareLine (flangerLines[c], newSampleRate, maxBlockSize, lineCapacity (0.02, newSampleRate));
        prepareLine (preDelayLines[c], newSampleRate, maxBlockSize, lineCapacity (0.25, newSampleRate));
        reverbLowCut[c].reset();
        reverbHighCut[c].reset();
    }

    dryBuffer.setSize (2, juce::jmax (0, maxBlockSize), false, false, true);
    reverb.prepare ({ newSampleRate, mono.maximumBlockSize, 2 });
}

void MasterEffects::process (juce::AudioBuffer<float>& buffer, const MasterEffectsParams& params) noexcept
{
    const int numChannels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();
    const int n = juce::jmin (numChannels, 2);

    // Block settings, every block whatever the switches say (worked out again only when something moved).
    if (takeParameters (params) || n != settingsChannels || ! holdSettings)
        updateSettings (n);
    const auto& delay = settings.delay;
    const auto& mod = settings.mod;
    const auto& reverbSettings = settings.reverb;

    const bool silentInput = n >= 1 && numSamples >= 1 && allPositiveZero (buffer.getReadPointer (0), numSamples)
                             && (n < 2 || allPositiveZero (buffer.getReadPointer (1), numSamples));
    if (silentInput && skipSilentBlocks && isAtRest (n, numChannels >= 2, settings))
    {
        advanceAtRest (n, numSamples, settings);
        ++silentBlocksSkipped;
        return;
    }

    const bool sampleStageRuns = n >= 1 && numSamples >= 1;
    if (sampleStageRuns)
        processSampleStage (buffer, n, settings);

    if (reverbSettings.on)
        processReverbStage (buffer, reverbSettings);

    eq.process (buffer);

    noteLineWrites (n, numSamples, silentInput, sampleStageRuns, delay, mod, reverbSettings.on);
}

bool MasterEffects::takeParameters (const MasterEffectsParams& params) noexcept
{
    // This block's values, compared bit for bit with the held ones (so -0.0 and +0.0 differ).
    std::uint32_t now[numEffectParams];
    int i = 0;
#define MYR_TAKE_EFFECT_PARAM(name) now[i++] = __builtin_bit_cast(std::uint32_t, loadParam (params.name));
    MYR_EFFECT_PARAMS (MYR_TAKE_EFFECT_PARAM)
#undef MYR_TAKE_EFFECT_PARAM
    std::uint32_t differ = 0;
    for (int k = 0; k < numEffectParams; ++k)
        differ |= now[k] ^ heldBits[k];
    // A NaN never counts as held: the settings it gives may not repeat themselves (a smoothed value's target
    // of NaN restarts its ramp every time it is set).
    if (differ == 0 && settingsValid && ! heldNaN)
        return false;

    heldNaN = false;
    for (int k = 0; k < numEffectParams; ++k)
    {
        const auto value = __builtin_bit_cast(float, now[k]);
        heldBits[k] = now[k];
        heldValues[k].store (value, std::memory_order_relaxed);
        heldNaN = heldNaN || std::isnan (value);
    }
    return true;
}

void MasterEffects::updateSettings (int n) noexcept
{
    eq.update (heldParams);

    settings.dist = DistortionSettings::read (heldParams, sampleRate);
    if (n >= 1)
        toneCoefficients = BiquadCoefficients::fromArray (settings.dist.tone);
    for (int c = 0; c < n; ++c)
        if (settings.dist.filterOn)
            settings.dist.applyFilterSettings (distFilters[c]);
    for (int c = 0; c < 2; ++c)
        settings.shapers[c] = settings.dist.shaperFor (c);

    settings.delay = DelaySettings::read (heldParams, sampleRate);
    settings.mod = ModulationSettings::read (heldParams, sampleRate);
    settings.reverb = ReverbSettings::read (heldParams);
    reverb.setParameters (settings.reverb.reverb);
    reverbCutsStale = true;

    settingsValid = true;
    settingsChannels = n;
}

void MasterEffects::setDelayTimes (int n, const DelaySettings& delay) noexcept
{
    for (int c = 0; c < n; ++c)
        delayLines[c].setDelay (juce::jmin (delay.delaySamples, (float) delayLines[c].getMaximumDelayInSamples()));
}

bool MasterEffects::isAtRest (int n, bool stereoBuffer, const BlockSettings& s) const noexcept
{
    const auto& dist = s.dist;
    const auto& delay = s.delay;
    const auto& mod = s.mod;
    const auto& reverbSettings = s.reverb;
    const auto isZero = [] (float v) { return allPositiveZero (&v, 1); };

    if (dist.on)
    {
        for (int c = 0; c < n; ++c)
        {
            // The tone filter keeps no snapping, so one step from its state must give it back unchanged.
            BiquadState tone = toneFilters[c];
            if (! tone.isPositiveZero() || ! isZero (tone.process (toneCoefficients, 0.0f)) || ! tone.isPositiveZero()
                || ! isZero (distLastInput[c]) || ! isZero (s.shapers[c](0.0f)))
                return false;
            if (dist.filterOn)
            {
                FilterSection filter = distFilters[c];
                if (! isZero (filter.getS1()) || ! isZero (filter.getS2()) || ! isZero (filter.processSample (0.0f))
                    || ! isZero (filter.getS1()) || ! isZero (filter.getS2()))
                    return false;
            }
        }
    }

    for (int c = 0; c < n; ++c)
    {
        if ((delay.on && ! delayLines[c].isClear())
            || (mod.chorusOn && ! (chorusLinesA[c].isClear() && chorusLinesB[c].isClear()))
            || (mod.flangerOn && ! flangerLines[c].isClear()))
            return false;
        // The cut filters snap their states at the end of the block, and their coefficients (a high-pass and a
        // low-pass within the audio range) pass zeros as zeros.
        if (reverbSettings.on
            && ! (preDelayLines[c].isClear() && reverbLowCut[c].isPositiveZero() && reverbHighCut[c].isPositiveZero()))
            return false;
    }
    if (reverbSettings.on && ! reverb.isClear())
        return false;

    // The equaliser snaps its states after every slice, so a stage that passes zeros as zeros ends the block clear.
    if (eq.isEnabled())
        for (int i = 0; i < eq.activeStages; ++i)
            if (! eq.coefficients[i].passesZero() || ! eq.statesL[i].isPositiveZero()
                || (stereoBuffer && ! eq.statesR[i].isPositiveZero()))
                return false;
    return true;
}

void MasterEffects::advanceAtRest (int n, int numSamples, const BlockSettings& s) noexcept
{
    const auto& dist = s.dist;
    const auto& delay = s.delay;
    const auto& mod = s.mod;
    const auto& reverbSettings = s.reverb;
    // The LFO phases where computeModulation's additions leave them, remembering the last sample's.
    advancePhaseBy (chorusPhase, mod.chorusIncrement, numSamples - 1);
    advancePhaseBy (flangerPhase, mod.flangerIncrement, numSamples - 1);
    const float lastChorusPhase = chorusPhase, lastFlangerPhase = flangerPhase;
    chorusPhase = advancePhase (chorusPhase, mod.chorusIncrement);
    flangerPhase = advancePhase (flangerPhase, mod.flangerIncrement);

    if (dist.on || delay.on || mod.chorusOn || mod.flangerOn)
    {
        setDelayTimes (n, delay);
        // The modulated lines keep the delay of the last sample they read, placed as computeModulation places it.
        const auto sr = (float) sampleRate;
        const bool chorusReads = mod.chorusOn && ! juce::exactlyEqual (mod.chorusMix, 0.0f);
        for (int c = 0; c < n; ++c)
        {
            if (delay.on)
                delayLines[c].advanceClear (numSamples);
            if (mod.chorusOn)
            {
                chorusLinesA[c].advanceClear (numSamples);
                chorusLinesB[c].advanceClear (numSamples);
                if (chorusReads)
                {
                    chorusLinesA[c].setDelay (modulatedDelay (mod.chorusDepthSeconds, maths::sin (lastChorusPhase),
                                                              0.012f, sr,
                                                              (float) chorusLinesA[0].getMaximumDelayInSamples()));
                    chorusLinesB[c].setDelay (modulatedDelay (mod.chorusDepthSeconds, maths::cos (lastChorusPhase),
                                                              0.018f, sr,
                                                              (float) chorusLinesB[0].getMaximumDelayInSamples()));
                }
            }
            if (mod.flangerOn)
            {
                flangerLines[c].advanceClear (numSamples);
                flangerLines[c].setDelay (modulatedDelay (mod.flangerDepthSeconds, maths::sin (lastFlangerPhase),
                                                          0.003f, sr,
                                                          (float) flangerLines[0].getMaximumDelayInSamples()));
            }
        }
    }

    // The cut filters' coefficients are not worked out: a computed block does that before they are used.
    // The dry buffer grows as a computed block would grow it, so that growing stays a first-block matter.
    if (reverbSettings.on)
    {
        fitDryBuffer (n, numSamples);
        setPreDelays (n, reverbSettings);
        for (int c = 0; c < n; ++c)
            preDelayLines[c].advanceClear (numSamples);
        reverb.advanceClear (n, numSamples);
    }
}

void MasterEffects::noteLineWrites (int n, int numSamples, bool silentInput, bool sampleStageRan,
                                    const DelaySettings& delay, const ModulationSettings& mod, bool reverbOn) noexcept
{
    const auto forEachWrittenLine = [&] (auto&& note)
    {
        for (int c = 0; c < n; ++c)
        {
            if (sampleStageRan)
            {
                if (delay.on)
                    note (delayLines[c]);
                if (mod.chorusOn)
                {
                    note (chorusLinesA[c]);
                    note (chorusLinesB[c]);
                }
                if (mod.flangerOn)
                    note (flangerLines[c]);
            }
            if (reverbOn && numSamples >= 1)
                note (preDelayLines[c]);
        }
    };
    // Lines are looked at only when the input was silent: until then they cannot be clear anyway.
    if (silentInput)
        forEachWrittenLine ([numSamples] (EffectDelayLine& line) { line.noteWrites (numSamples); });
    else
        forEachWrittenLine ([] (EffectDelayLine& line) { line.noteUnknownWrites(); });
}

void MasterEffects::computeModulation (int numSamples, const ModulationSettings& mod, bool chorusReads) noexcept
{
    const auto sr = (float) sampleRate;
    const auto maxChorusA = (float) chorusLinesA[0].getMaximumDelayInSamples();
    const auto maxChorusB = (float) chorusLinesB[0].getMaximumDelayInSamples();
    const auto maxFlanger = (float) flangerLines[0].getMaximumDelayInSamples();

    // The phases run whether or not their effect is on; each sample's phase is taken before it moves.
    alignas (16) float chorusPhases[chunkSize], flangerPhases[chunkSize];
    for (int i = 0; i < numSamples; ++i)
    {
        chorusPhases[i] = chorusPhase;
        chorusPhase = advancePhase (chorusPhase, mod.chorusIncrement);
        flangerPhases[i] = flangerPhase;
        flangerPhase = advancePhase (flangerPhase, mod.flangerIncrement);
    }

    // The sines first, then the delays they place (in the arrays they end in).
    if (chorusReads)
    {
        sineRun (chorusPhases, chorusDelayA, numSamples);
        cosineRun (chorusPhases, chorusDelayB, numSamples);
        for (int i = 0; i < numSamples; ++i)
        {
            chorusDelayA[i] = modulatedDelay (mod.chorusDepthSeconds, chorusDelayA[i], 0.012f, sr, maxChorusA);
            chorusDelayB[i] = modulatedDelay (mod.chorusDepthSeconds, chorusDelayB[i], 0.018f, sr, maxChorusB);
        }
    }
    if (mod.flangerOn)
    {
        sineRun (flangerPhases, flangerDelay, numSamples);
        for (int i = 0; i < numSamples; ++i)
            flangerDelay[i] = modulatedDelay (mod.flangerDepthSeconds, flangerDelay[i], 0.003f, sr, maxFlanger);
    }
}

void MasterEffects::processSampleStage (juce::AudioBuffer<float>& buffer, int n, const BlockSettings& s) noexcept
{
    const int numSamples = buffer.getNumSamples();
    const auto& dist = s.dist;
    const auto& delay = s.delay;
    const auto& mod = s.mod;

    if (! (dist.on || delay.on || mod.chorusOn || mod.flangerOn))
    {
        // Nothing touches the samples; only the LFOs move on.
        advancePhaseBy (chorusPhase, mod.chorusIncrement, numSamples);
        advancePhaseBy (flangerPhase, mod.flangerIncrement, numSamples);
        return;
    }

    setDelayTimes (n, delay);

    const auto& shapers = s.shapers;

    // At mix 0 the chorus gives out x * 1 + (a + b) / 2 * 0, which is x: its lines are still written (the
    // tail is there when the mix opens) but its taps, and the delays that place them, are not needed.
    const bool chorusReads = mod.chorusOn && ! juce::exactlyEqual (mod.chorusMix, 0.0f);

    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const int len = juce::jmin (chunkSize, numSamples - start);

        // Both channels see the same modulation: the left channel's, computed once.
        computeModulation (len, mod, chorusReads);

        // Effect by effect over the chunk: each effect's state belongs to its channel, so every sample still
        // meets the effects in the same order with the same state as one sample at a time.
        if (dist.on)
        {
            DistortionChannel distortion[2] = {
                { distFilters[0], toneFilters[0], toneCoefficients, distLastInput[0], shapers[0], dist },
                { distFilters[1], toneFilters[1], toneCoefficients, distLastInput[1], shapers[1], dist },
            };
            runDistortion (distortion, buffer.getWritePointer (0) + start,
                           n == 2 ? buffer.getWritePointer (1) + start : nullptr, len);
        }

        // Left and right lines that have moved together share their delay splits and wraps.
        if (n == 2 && stereoLinesMoveTogether())
        {
            processLinesStereo (buffer.getWritePointer (0) + start, buffer.getWritePointer (1) + start, len, delay, mod,
                                chorusReads);
            continue;
        }

        for (int c = 0; c < n; ++c)
        {
            float* data = buffer.getWritePointer (c) + start;

            if (delay.on)
            {
                auto line = delayLines[c].cursor();
                for (int i = 0; i < len; ++i)
                    data[i] = processDelaySample (line, data[i], delay);
                delayLines[c].setCursor (line);
            }

            if (mod.chorusOn)
            {
                auto lineA = chorusLinesA[c].cursor();
                auto lineB = chorusLinesB[c].cursor();
                if (chorusReads)
                {
                    for (int i = 0; i < len; ++i)
                        data[i] = processChorusSample (lineA, lineB, data[i], chorusDelayA[i], chorusDelayB[i],
                                                       mod.chorusMix);
                }
                else
                {
                    lineA.pushSkippingReads (data, len);
                    lineB.pushSkippingReads (data, len);
                }
                chorusLinesA[c].setCursor (lineA);
                chorusLinesB[c].setCursor (lineB);
            }

            if (mod.flangerOn)
            {
                auto line = flangerLines[c].cursor();
                for (int i = 0; i < len; ++i)
                    data[i] =
                        processFlangerSample (line, data[i], flangerDelay[i], mod.flangerFeedback, mod.flangerMix);
                flangerLines[c].setCursor (line);
            }
        }
    }

    if (dist.on && dist.filterOn)
        for (int c = 0; c < n; ++c)
            settlePreFilter (distFilters[c]);
}

bool MasterEffects::stereoLinesMoveTogether() const noexcept
{
    return LinearDelayLine::movesWith (delayLines[0], delayLines[1])
           && LinearDelayLine::movesWith (chorusLinesA[0], chorusLinesA[1])
           && LinearDelayLine::movesWith (chorusLinesB[0], chorusLinesB[1])
           && LinearDelayLine::movesWith (flangerLines[0], flangerLines[1]);
}

void MasterEffects::processLinesStereo (float* left, float* right, int len, const DelaySettings& delay,
                                        const ModulationSettings& mod, bool chorusReads) noexcept
{
    const auto run = [left, right, len] (auto&& step)
    {
        for (int i = 0; i < len; ++i)
        {
            const StereoSample out = step (StereoSample { left[i], right[i] }, i);
            left[i] = out.l;
            right[i] = out.r;
        }
    };

    if (delay.on)
    {
        auto line = LinearDelayLine::stereoCursor (delayLines[0], delayLines[1]);
        runFeedbackLine (line, left, right, len, nullptr, delay.feedback, delay.mix);
        LinearDelayLine::setStereoCursor (delayLines[0], delayLines[1], line);
    }

    if (mod.chorusOn)
    {
        if (chorusReads)
        {
            auto lineA = LinearDelayLine::stereoCursor (chorusLinesA[0], chorusLinesA[1]);
            auto lineB = LinearDelayLine::stereoCursor (chorusLinesB[0], chorusLinesB[1]);
            run ([&] (StereoSample x, int i)
                 { return processChorusSample (lineA, lineB, x, chorusDelayA[i], chorusDelayB[i], mod.chorusMix); });
            LinearDelayLine::setStereoCursor (chorusLinesA[0], chorusLinesA[1], lineA);
            LinearDelayLine::setStereoCursor (chorusLinesB[0], chorusLinesB[1], lineB);
        }
        else
        {
            for (int c = 0; c < 2; ++c)
                for (auto* lines : { chorusLinesA, chorusLinesB })
                {
                    auto line = lines[c].cursor();
                    line.pushSkippingReads (c == 0 ? left : right, len);
                    lines[c].setCursor (line);
                }
        }
    }

    if (mod.flangerOn)
    {
        auto line = LinearDelayLine::stereoCursor (flangerLines[0], flangerLines[1]);
        runFeedbackLine (line, left, right, len, flangerDelay, mod.flangerFeedback, mod.flangerMix);
        LinearDelayLine::setStereoCursor (flangerLines[0], flangerLines[1], line);
    }
}
} // namespace myr
