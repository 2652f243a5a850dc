#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace myr
{
// The chain's delay line: one channel, linear interpolation, and exactly the framework line's arithmetic
// (same circular buffer walked downwards, same clamp, split and interpolation, so the same samples out).
// It exists for speed: the framework's line is compiled out of line and divides on every read and write,
// which made the delay lines the largest cost of the whole chain. Everything here inlines, and the wrap is
// a compare.
class LinearDelayLine
{
public:
    explicit LinearDelayLine (int maximumDelayInSamples = 0) { setMaximumDelayInSamples (maximumDelayInSamples); }

    // One channel only; the rate and block size do not matter to a line. Clears it.
    void prepare (const juce::dsp::ProcessSpec&) { reset(); }

    // Delays from 0 to n samples become available (two samples more are stored). Clears the line; the
    // storage is reused when it is already large enough.
    void setMaximumDelayInSamples (int maximumDelayInSamples)
    {
        jassert (maximumDelayInSamples >= 0);
        totalSize = juce::jmax (4, maximumDelayInSamples + 2);
        buffer.resize ((size_t) totalSize);
        reset();
    }

    int getMaximumDelayInSamples() const noexcept { return totalSize - 2; }

    void reset() noexcept
    {
        writePos = 0;
        readPos = 0;
        std::fill (buffer.begin(), buffer.end(), 0.0f);
    }

    void setDelay (float newDelayInSamples) noexcept
    {
        delay = juce::jlimit (0.0f, (float) getMaximumDelayInSamples(), newDelayInSamples);
        // The delay is never negative here, so truncation is the framework's floor (without a library call).
        delayInt = static_cast<int> (delay);
        delayFrac = delay - (float) delayInt;
    }

    float getDelay() const noexcept { return delay; }

    void pushSample (int channel, float sample) noexcept
    {
        jassert (channel == 0);
        juce::ignoreUnused (channel);
        buffer[(size_t) writePos] = sample;
        writePos = writePos == 0 ? totalSize - 1 : writePos - 1;
    }

    // Writes a sample and moves the read position on as a read would, without reading: for a tap whose value
    // nobody hears (an effect at mix 0 whose writes do not depend on its reads).
    void pushSampleSkippingRead (float sample) noexcept
    {
        pushSample (0, sample);
        readPos = readPos == 0 ? totalSize - 1 : readPos - 1;
    }

    // A negative delay keeps the one set before.
    float popSample (int channel, float delayInSamples = -1.0f, bool updateReadPointer = true) noexcept
    {
        jassert (channel == 0);
        juce::ignoreUnused (channel);
        if (delayInSamples >= 0.0f)
            setDelay (delayInSamples);

        // readPos < totalSize and delayInt <= totalSize - 2, so one subtraction wraps either index.
        int index1 = readPos + delayInt;
        int index2 = index1 + 1;
        if (index2 >= totalSize)
        {
            index1 = index1 >= totalSize ? index1 - totalSize : index1;
            index2 -= totalSize;
        }
        const float value1 = buffer[(size_t) index1];
        const float value2 = buffer[(size_t) index2];
        const float result = value1 + delayFrac * (value2 - value1);

        if (updateReadPointer)
            readPos = readPos == 0 ? totalSize - 1 : readPos - 1;
        return result;
    }

private:
    std::vector<float> buffer;
    int totalSize = 4;
    int writePos = 0, readPos = 0;
    float delay = 0.0f, delayFrac = 0.0f;
    int delayInt = 0;
};
} // namespace myr
