#include "Effects/ReverbNetwork.h"

namespace myr
{
namespace
{
// The framework's tunings in samples at 44100 Hz, and the right channel's extra length.
constexpr short combTunings[] = { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
constexpr short allPassTunings[] = { 556, 441, 341, 225 };
constexpr int stereoSpread = 23;

// One comb step, as the framework writes it: a damped feedback loop around the line.
inline float combStep (float& cell, float& last, float input, float damp, float oneMinusDamp, float feedback) noexcept
{
    const float output = cell;
    last = (output * oneMinusDamp) + (last * damp);
    JUCE_UNDENORMALISE (last);
    float temp = input + (last * feedback);
    JUCE_UNDENORMALISE (temp);
    cell = temp;
    return output;
}
} // namespace

void ReverbNetwork::Line::setSize (int newSize)
{
    // At least one cell, so that a position always has room to move (the framework needs one too).
    newSize = juce::jmax (1, newSize);
    if (newSize != size)
    {
        index = 0;
        buffer.assign ((size_t) newSize, 0.0f);
        size = newSize;
    }
    clear();
}

ReverbNetwork::ReverbNetwork()
{
    setParameters (Parameters());
    setSampleRate (44100.0);
}

void ReverbNetwork::setParameters (const Parameters& newParams) noexcept
{
    const float wetScaleFactor = 3.0f;
    const float dryScaleFactor = 2.0f;

    const float wet = newParams.wetLevel * wetScaleFactor;
    dryGain.setTargetValue (newParams.dryLevel * dryScaleFactor);
    wetGain1.setTargetValue (0.5f * wet * (1.0f + newParams.width));
    wetGain2.setTargetValue (0.5f * wet * (1.0f - newParams.width));

    const bool frozen = newParams.freezeMode >= 0.5f;
    gain = frozen ? 0.0f : 0.015f;
    parameters = newParams;
    updateDamping();
}

void ReverbNetwork::updateDamping() noexcept
{
    // Room size r becomes a comb feedback of 0.7 + 0.28 r; damping is scaled by 0.4. Frozen: no damping,
    // unity feedback.
    if (parameters.freezeMode >= 0.5f)
    {
        damping.setTargetValue (0.0f);
        feedback.setTargetValue (1.0f);
    }
    else
    {
        damping.setTargetValue (parameters.damping * 0.4f);
        feedback.setTargetValue (parameters.roomSize * 0.28f + 0.7f);
    }
}

void ReverbNetwork::setSampleRate (double sampleRate)
{
    jassert (sampleRate > 0);
    const int intSampleRate = (int) sampleRate;

    for (int i = 0; i < numCombs; ++i)
    {
        combs[0][i].setSize ((intSampleRate * combTunings[i]) / 44100);
        combs[1][i].setSize ((intSampleRate * (combTunings[i] + stereoSpread)) / 44100);
        combLast[0][i] = combLast[1][i] = 0.0f;
    }
    for (int i = 0; i < numAllPasses; ++i)
    {
        allPasses[0][i].setSize ((intSampleRate * allPassTunings[i]) / 44100);
        allPasses[1][i].setSize ((intSampleRate * (allPassTunings[i] + stereoSpread)) / 44100);
    }

    // The framework smooths every parameter over 10 ms.
    const double smoothTime = 0.01;
    for (auto* s : { &damping, &feedback, &dryGain, &wetGain1, &wetGain2 })
        s->reset (sampleRate, smoothTime);
}

void ReverbNetwork::reset() noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        for (int i = 0; i < numCombs; ++i)
        {
            combs[c][i].clear();
            combLast[c][i] = 0.0f;
        }
        for (auto& line : allPasses[c])
            line.clear();
    }
}

void ReverbNetwork::fillChunk (int len) noexcept
{
    for (int i = 0; i < len; ++i)
    {
        chunk.damp[i] = damping.getNextValue();
        chunk.feedback[i] = feedback.getNextValue();
        chunk.outL[i] = 0.0f;
        chunk.outR[i] = 0.0f;
    }
}

void ReverbNetwork::runCombs (int channels, int len) noexcept
{
    float last[2][numCombs];
    std::copy (&combLast[0][0], &combLast[0][0] + 2 * numCombs, &last[0][0]);

    for (int start = 0; start < len;)
    {
        // A run in which no comb wraps: every comb's cells are contiguous.
        int run = len - start;
        for (int c = 0; c < channels; ++c)
            for (const auto& comb : combs[c])
                run = juce::jmin (run, comb.room());

        float* cells[2][numCombs];
        for (int c = 0; c < channels; ++c)
            for (int j = 0; j < numCombs; ++j)
                cells[c][j] = combs[c][j].buffer.data() + combs[c][j].index;

        const float* input = chunk.input + start;
        const float* damp = chunk.damp + start;
        const float* fb = chunk.feedback + start;
        float* outL = chunk.outL + start;
        float* outR = chunk.outR + start;

        if (channels == 2)
        {
            for (int i = 0; i < run; ++i)
            {
                const float oneMinusDamp = 1.0f - damp[i];
                float l = outL[i], r = outR[i];
                for (int j = 0; j < numCombs; ++j)
                {
                    l += combStep (cells[0][j][i], last[0][j], input[i], damp[i], oneMinusDamp, fb[i]);
                    r += combStep (cells[1][j][i], last[1][j], input[i], damp[i], oneMinusDamp, fb[i]);
                }
                outL[i] = l;
                outR[i] = r;
            }
        }
        else
        {
            for (int i = 0; i < run; ++i)
            {
                const float oneMinusDamp = 1.0f - damp[i];
                float l = outL[i];
                for (int j = 0; j < numCombs; ++j)
                    l += combStep (cells[0][j][i], last[0][j], input[i], damp[i], oneMinusDamp, fb[i]);
                outL[i] = l;
            }
        }

        for (int c = 0; c < channels; ++c)
            for (auto& comb : combs[c])
                comb.advance (run);
        start += run;
    }

    std::copy (&last[0][0], &last[0][0] + 2 * numCombs, &combLast[0][0]);
}

void ReverbNetwork::runAllPasses (int channel, float* data, int len) noexcept
{
    for (auto& line : allPasses[channel])
    {
        for (int start = 0; start < len;)
        {
            const int run = juce::jmin (len - start, line.room());
            float* cells = line.buffer.data() + line.index;
            float* x = data + start;
            for (int i = 0; i < run; ++i)
            {
                const float bufferedValue = cells[i];
                float temp = x[i] + (bufferedValue * 0.5f);
                JUCE_UNDENORMALISE (temp);
                cells[i] = temp;
                x[i] = bufferedValue - x[i];
            }
            line.advance (run);
            start += run;
        }
    }
}

void ReverbNetwork::processStereo (float* left, float* right, int numSamples) noexcept
{
    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const int len = juce::jmin (chunkSize, numSamples - start);
        float* l = left + start;
        float* r = right + start;

        for (int i = 0; i < len; ++i)
            chunk.input[i] = (l[i] + r[i]) * gain;
        fillChunk (len);
        runCombs (2, len);
        runAllPasses (0, chunk.outL, len);
        runAllPasses (1, chunk.outR, len);

        for (int i = 0; i < len; ++i)
        {
            const float dry = dryGain.getNextValue();
            const float wet1 = wetGain1.getNextValue();
            const float wet2 = wetGain2.getNextValue();
            const float outL = chunk.outL[i], outR = chunk.outR[i];
            l[i] = outL * wet1 + outR * wet2 + l[i] * dry;
            r[i] = outR * wet1 + outL * wet2 + r[i] * dry;
        }
    }
}

void ReverbNetwork::processMono (float* samples, int numSamples) noexcept
{
    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const int len = juce::jmin (chunkSize, numSamples - start);
        float* s = samples + start;

        for (int i = 0; i < len; ++i)
            chunk.input[i] = s[i] * gain;
        fillChunk (len);
        runCombs (1, len);
        runAllPasses (0, chunk.outL, len);

        // Mono uses the first wet gain only; the second one does not move.
        for (int i = 0; i < len; ++i)
        {
            const float dry = dryGain.getNextValue();
            const float wet1 = wetGain1.getNextValue();
            s[i] = chunk.outL[i] * wet1 + s[i] * dry;
        }
    }
}
} // namespace myr
