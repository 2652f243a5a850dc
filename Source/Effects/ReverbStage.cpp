#include "Effects/ReverbStage.h"

#include "DSP/Maths.h"
#include "Effects/MasterEffects.h"

#include <cmath>

namespace myr
{
float ReverbSettings::roomSizeForDecay (float decaySeconds) noexcept
{
    if (decaySeconds < 0.6f)
        return 0.03712582f;
    // 0.001^(0.0297 / decay) = e^(ln 0.001 * 0.0297 / decay): a 60 dB fall over the decay time.
    const float g = maths::exp (-6.9077552f * 0.0297f / juce::jmin (decaySeconds, 8.0f));
    return juce::jlimit (0.0f, 1.0f, (g - 0.7f) / 0.28f);
}

ReverbSettings ReverbSettings::read (const MasterEffectsParams& p) noexcept
{
    ReverbSettings s;
    s.on = switchOn (p.reverbOn);
    s.reverb.roomSize = roomSizeForDecay (loadParam (p.reverbDecay));
    s.reverb.damping = juce::jlimit (0.0f, 1.0f, 1.0f - loadParam (p.reverbSize) / 10.0f);
    s.reverb.wetLevel = 1.0f;
    s.reverb.dryLevel = 0.0f;
    s.reverb.width = juce::jlimit (0.0f, 1.0f, loadParam (p.reverbWidth));
    s.reverb.freezeMode = switchOn (p.reverbFreeze) ? 1.0f : 0.0f;
    s.preDelaySeconds = juce::jlimit (0.0f, maxPreDelayMs, loadParam (p.reverbPreDelay)) * 0.001f;
    s.mix = loadParam (p.reverbMix);
    s.lowCut = loadParam (p.reverbLowCut);
    s.highCut = loadParam (p.reverbHighCut);
    return s;
}

void MasterEffects::fitDryBuffer (int n, int numSamples)
{
    // Grows only when a block is larger than prepare announced (the one allocation process may make).
    if ((dryBuffer.getNumSamples() < numSamples || dryBuffer.getNumChannels() < n)
        && ! (dryBuffer.getNumChannels() == 2 && dryBuffer.getNumSamples() == numSamples))
        dryBuffer.setSize (2, numSamples, false, false, true);
}

void MasterEffects::setPreDelays (int n, const ReverbSettings& s) noexcept
{
    const auto sr = (float) sampleRate;
    for (int c = 0; c < n; ++c)
    {
        auto& line = preDelayLines[c];
        line.setDelay (juce::jmin (juce::jmax (s.preDelaySeconds * sr, 0.0f), (float) line.getMaximumDelayInSamples()));
    }
}

void MasterEffects::processReverbStage (juce::AudioBuffer<float>& buffer, const ReverbSettings& s) noexcept
{
    const int numSamples = buffer.getNumSamples();
    const int n = juce::jmin (buffer.getNumChannels(), 2);
    if (n < 1 || numSamples < 1)
        return;

    fitDryBuffer (n, numSamples);

    for (int c = 0; c < n; ++c)
        dryBuffer.copyFrom (c, 0, buffer, c, 0, numSamples);

    // Pre-delay, written before read so that 0 ms passes the signal straight through.
    setPreDelays (n, s);
    const bool stereoLines = n == 2 && LinearDelayLine::movesWith (preDelayLines[0], preDelayLines[1])
                             && ! juce::exactlyEqual (preDelayLines[0].getDelay(), 0.0f);
    if (stereoLines)
    {
        // Lines that move together: both channels in one loop, each read's wraps worked out once.
        auto line = LinearDelayLine::stereoCursor (preDelayLines[0], preDelayLines[1]);
        float* left = buffer.getWritePointer (0);
        float* right = buffer.getWritePointer (1);
        for (int j = 0; j < numSamples; ++j)
        {
            line.push ({ left[j], right[j] });
            const StereoSample delayed = line.pop();
            line.skipRead();
            left[j] = delayed.l;
            right[j] = delayed.r;
        }
        LinearDelayLine::setStereoCursor (preDelayLines[0], preDelayLines[1], line);
    }
    for (int c = 0; c < (stereoLines ? 0 : n); ++c)
    {
        auto& line = preDelayLines[c];
        auto* data = buffer.getWritePointer (c);
        if (juce::exactlyEqual (line.getDelay(), 0.0f))
        {
            // A read at delay 0 returns the sample just written (v + 0 * (w - v)), so the line is only written,
            // in runs between wraps.
            auto cursor = line.cursor();
            cursor.pushSkippingReads (data, numSamples);
            line.setCursor (cursor);
            continue;
        }
        for (int j = 0; j < numSamples; ++j)
        {
            line.pushSample (0, data[j]);
            data[j] = line.popSample (0);
        }
    }

    // Fully wet; only the first two channels take part.
    if (n == 2)
        reverb.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
    else
        reverb.processMono (buffer.getWritePointer (0), numSamples);

    if (reverbCutsStale)
    {
        const float lowCut = juce::jlimit (20.0f, 1000.0f, s.lowCut);
        const float highCut = juce::jmin (juce::jmax (s.highCut, 1000.0f), (float) (0.45 * sampleRate));
        reverbLowCutCoefficients =
            BiquadCoefficients::fromArray (juce::dsp::IIR::ArrayCoefficients<float>::makeHighPass (sampleRate, lowCut));
        reverbHighCutCoefficients =
            BiquadCoefficients::fromArray (juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass (sampleRate, highCut));
        reverbCutsStale = false;
    }

    // Low cut, then high cut, both channels together; the states snap at the end of the block.
    const BiquadCoefficients cuts[] = { reverbLowCutCoefficients, reverbHighCutCoefficients };
    BiquadState left[] = { reverbLowCut[0], reverbHighCut[0] };
    BiquadState right[] = { reverbLowCut[1], reverbHighCut[1] };
    const bool stereo = n == 2;
    runStereoCascade<2> (cuts, left, stereo ? right : nullptr, 2, buffer.getWritePointer (0),
                         stereo ? buffer.getWritePointer (1) : nullptr, numSamples, numSamples);
    reverbLowCut[0] = left[0];
    reverbHighCut[0] = left[1];
    if (stereo)
    {
        reverbLowCut[1] = right[0];
        reverbHighCut[1] = right[1];
    }

    for (int c = 0; c < n; ++c)
    {
        auto* data = buffer.getWritePointer (c);
        const auto* dry = dryBuffer.getReadPointer (c);
        for (int j = 0; j < numSamples; ++j)
            data[j] = dry[j] * (1.0f - s.mix) + data[j] * s.mix;
    }
}
} // namespace myr
