#include "Engine/Lfos.h"

#include "DSP/SineRun.h"
#include "Effects/PhaseSteps.h"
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

void Lfos::moveOn (const float (&increment)[2], int numSamples)
{
    // Each phase runs to its next wrap (see addSteps); the wraps are taken in the order of their samples, LFO 1
    // before LFO 2 within a sample, so that the new levels are drawn in the order the sample loop draws them.
    int done[2] = { 0, 0 };
    bool wraps[2];
    const auto runToWrap = [&] (int k)
    {
        const auto run = addSteps (phase[k], increment[k], numSamples - done[k], 1.0f, true);
        done[k] += run.steps;
        wraps[k] = run.reached;
    };
    runToWrap (0);
    runToWrap (1);
    while (wraps[0] || wraps[1])
    {
        const int k = wraps[0] && (! wraps[1] || done[0] <= done[1]) ? 0 : 1;
        phase[k] -= 1.0f;
        heldValue[k] = 2.0f * random.nextFloat() - 1.0f;
        runToWrap (k);
    }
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

    if (! settings.read[0] && ! settings.read[1])
    {
        moveOn (increment, numSamples);
        return;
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
