#include "Engine/Lfos.h"

#include "DSP/SineRun.h"
#include "Effects/TempoDivisions.h"

#include <cmath>

namespace myr
{
void Lfos::prepare (int maxBlockSize)
{
    for (auto& b : buffer)
        b.resize ((size_t) juce::jmax (0, maxBlockSize));
}

float Lfos::rateFor (const Settings& settings, int lfo)
{
    if (settings.sync)
        return (float) (1.0 / divisionSeconds (settings.division[lfo], (double) settings.bpm));
    return settings.rate[lfo];
}

void Lfos::process (const Settings& settings, double sampleRate, int numSamples)
{
    float depth[2], increment[2];
    for (int k = 0; k < 2; ++k)
    {
        depth[k] = settings.amount[k] / 10.0f * (settings.modWheelLink[k] ? settings.modWheel : 1.0f);
        increment[k] = rateFor (settings, k) / (float) sampleRate;
        // Within capacity after prepare; only a block larger than prepared grows the buffer.
        buffer[k].resize ((size_t) juce::jmax (0, numSamples));
    }

    // Each LFO's shape sample by sample; a sine's argument first, its sines for the whole block after.
    bool takesSine[2];
    for (int k = 0; k < 2; ++k)
        takesSine[k] = settings.shape[k] != square && settings.shape[k] != triangle && settings.shape[k] != randomLevel;
    for (int i = 0; i < numSamples; ++i)
    {
        for (int k = 0; k < 2; ++k)
        {
            if (! settings.read[k])
                continue;
            const float p = phase[k];
            float value;
            switch (settings.shape[k])
            {
            case square:
                value = p < 0.5f ? 1.0f : -1.0f;
                break;
            case triangle:
                value = p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
                break;
            case randomLevel:
                value = heldValue[k];
                break;
            default:
                value = 6.2831855f * p;
                break;
            }
            buffer[k][(size_t) i] = value;
        }

        // Both phases advance after both values; LFO 1 draws its new level before LFO 2.
        for (int k = 0; k < 2; ++k)
        {
            phase[k] += increment[k];
            if (phase[k] >= 1.0f)
            {
                phase[k] -= 1.0f;
                heldValue[k] = 2.0f * random.nextFloat() - 1.0f;
            }
        }
    }

    for (int k = 0; k < 2; ++k)
    {
        if (! settings.read[k])
            continue;
        float* values = buffer[k].data();
        if (takesSine[k])
            sineRun (values, values, numSamples);
        for (int i = 0; i < numSamples; ++i)
            values[i] *= depth[k];
    }
}
} // namespace myr
