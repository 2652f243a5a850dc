#pragma once

#include "DSP/Simd/FloatLanes.h"
#include "Effects/PositiveZero.h"

#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace myr
{
// A left and a right sample with the arithmetic the chain's per-sample steps use, channel by channel.
struct StereoSample
{
    float l, r;

    friend StereoSample operator+ (StereoSample a, StereoSample b) noexcept { return { a.l + b.l, a.r + b.r }; }
    friend StereoSample operator- (StereoSample a, StereoSample b) noexcept { return { a.l - b.l, a.r - b.r }; }
    friend StereoSample operator* (StereoSample a, float g) noexcept { return { a.l * g, a.r * g }; }
    friend StereoSample operator* (float g, StereoSample a) noexcept { return { g * a.l, g * a.r }; }
};

// cells[-j] = samples[j] for j < n: a line's cells run down as its samples run up (four at a time where there are
// lanes, each four turned around).
inline void copyDown (const float* samples, float* cells, int n) noexcept
{
    int j = 0;
#if MYR_VECTOR_LANES
    for (; j + kLanes <= n; j += kLanes)
    {
        const FloatLanes v = loadLanes (samples + j);
        storeLanes (cells - j - 3, __builtin_shufflevector (v, v, 3, 2, 1, 0));
    }
#endif
    for (; j < n; ++j)
        cells[-j] = samples[j];
}

// The chain's delay line: one channel, linear interpolation, and exactly the framework line's arithmetic
// (same circular buffer walked downwards, same clamp, split and interpolation, so the same samples out).
// It exists for speed: the framework's line is compiled out of line and divides on every read and write,
// which made the delay lines the largest cost of the whole chain. Everything here inlines, and the wrap is
// a compare.
class LinearDelayLine
{
public:
    // The positions and the split delay, with the per-sample steps. A block loop works on a local copy
    // (cursor() ... setCursor()), so that the positions stay in registers instead of being stored and
    // reloaded around every write into the buffer; the line's own calls run the same steps in place.
    struct Cursor
    {
        float* buffer = nullptr;
        int totalSize = 4;
        int writePos = 0, readPos = 0;
        float delay = 0.0f, delayFrac = 0.0f;
        int delayInt = 0;

        void setDelay (float newDelayInSamples) noexcept
        {
            delay = juce::jlimit (0.0f, (float) (totalSize - 2), newDelayInSamples);
            // The delay is never negative here, so truncation is the framework's floor (without a library call).
            delayInt = static_cast<int> (delay);
            delayFrac = delay - (float) delayInt;
        }

        void push (float sample) noexcept
        {
            buffer[writePos] = sample;
            writePos = writePos == 0 ? totalSize - 1 : writePos - 1;
        }

        void skipRead() noexcept { readPos = readPos == 0 ? totalSize - 1 : readPos - 1; }

        // Both positions where numSamples pairs of push and skipRead leave them.
        void advance (int numSamples) noexcept
        {
            const int steps =
                numSamples < totalSize ? numSamples : numSamples % totalSize; // a division only when needed
            writePos -= steps;
            if (writePos < 0)
                writePos += totalSize;
            readPos -= steps;
            if (readPos < 0)
                readPos += totalSize;
        }

        // What numSamples pairs of push and skipRead do, with the wrap checked once per run instead of per
        // sample.
        void pushSkippingReads (const float* samples, int numSamples) noexcept
        {
            for (int i = 0; i < numSamples;)
            {
                // The write position walks down to 0, then wraps to the top.
                const int run = juce::jmin (numSamples - i, writePos + 1);
                float* cells = buffer + writePos;
                copyDown (samples + i, cells, run);
                writePos -= run;
                if (writePos < 0)
                    writePos += totalSize;
                i += run;
            }
            readPos -= numSamples % totalSize;
            if (readPos < 0)
                readPos += totalSize;
        }

        // The two cells a read at the current delay interpolates between.
        void readIndices (int& index1, int& index2) const noexcept
        {
            // readPos < totalSize and delayInt <= totalSize - 2, so one subtraction wraps either index.
            index1 = readPos + delayInt;
            index2 = index1 + 1;
            if (index2 >= totalSize)
            {
                index1 = index1 >= totalSize ? index1 - totalSize : index1;
                index2 -= totalSize;
            }
        }

        float pop() noexcept
        {
            int index1, index2;
            readIndices (index1, index2);
            const float value1 = buffer[index1];
            const float value2 = buffer[index2];
            return value1 + delayFrac * (value2 - value1);
        }
    };

    // A left and a right line of the same size whose positions move together (a stereo effect's two lines): the
    // steps of a Cursor on both at once, each step's delay split and wraps worked out once.
    struct StereoCursor
    {
        Cursor left;
        float* rightBuffer = nullptr;

        void setDelay (float newDelayInSamples) noexcept { left.setDelay (newDelayInSamples); }
        void skipRead() noexcept { left.skipRead(); }

        void push (StereoSample sample) noexcept
        {
            rightBuffer[left.writePos] = sample.r;
            left.push (sample.l);
        }

        StereoSample pop() noexcept
        {
            int index1, index2;
            left.readIndices (index1, index2);
            const StereoSample value1 { left.buffer[index1], rightBuffer[index1] };
            const StereoSample value2 { left.buffer[index2], rightBuffer[index2] };
            return value1 + left.delayFrac * (value2 - value1);
        }
    };

    explicit LinearDelayLine (int maximumDelayInSamples = 0) { setMaximumDelayInSamples (maximumDelayInSamples); }

    // The cursor points into the line's own storage: a copy would write into the original's.
    LinearDelayLine (const LinearDelayLine&) = delete;
    LinearDelayLine& operator= (const LinearDelayLine&) = delete;

    // One channel only; the rate and block size do not matter to a line. Clears it.
    void prepare (const juce::dsp::ProcessSpec&) { reset(); }

    // Delays from 0 to n samples become available (two samples more are stored). Clears the line; the
    // storage is reused when it is already large enough.
    void setMaximumDelayInSamples (int maximumDelayInSamples)
    {
        jassert (maximumDelayInSamples >= 0);
        state.totalSize = juce::jmax (4, maximumDelayInSamples + 2);
        buffer.resize ((size_t) state.totalSize);
        state.buffer = buffer.data();
        reset();
    }

    int getMaximumDelayInSamples() const noexcept { return state.totalSize - 2; }

    void reset() noexcept
    {
        state.writePos = 0;
        state.readPos = 0;
        std::fill (buffer.begin(), buffer.end(), 0.0f);
        zeroWrites = state.totalSize;
    }

    // Whether every cell holds +0.0: the last totalSize writes were all +0.0 (a reset counts as such writes).
    // Only writes that were looked at (noteWrites) count; the cells are not scanned as a whole.
    bool isClear() const noexcept { return zeroWrites >= state.totalSize; }

    // After numWritten samples were pushed: looks at the cells they went into.
    void noteWrites (int numWritten) noexcept
    {
        const int total = state.totalSize;
        const int count = juce::jmin (numWritten, total);
        // The newest cell is just above the write position; older ones follow upwards, wrapping to 0.
        const int newest = state.writePos + 1 == total ? 0 : state.writePos + 1;
        const int firstRun = juce::jmin (count, total - newest);
        const bool zero =
            allPositiveZero (state.buffer + newest, firstRun) && allPositiveZero (state.buffer, count - firstRun);
        zeroWrites = zero ? juce::jmin (total, zeroWrites + numWritten) : 0;
    }

    // After writes that were not looked at: the line may hold anything.
    void noteUnknownWrites() noexcept { zeroWrites = 0; }

    // On a clear line: what numSamples zeros pushed and read (each read at a delay the caller sets) would do.
    // The cells stay +0.0, only the positions move.
    void advanceClear (int numSamples) noexcept
    {
        jassert (isClear());
        state.advance (numSamples);
    }

    void setDelay (float newDelayInSamples) noexcept { state.setDelay (newDelayInSamples); }

    float getDelay() const noexcept { return state.delay; }

    void pushSample (int channel, float sample) noexcept
    {
        jassert (channel == 0);
        juce::ignoreUnused (channel);
        state.push (sample);
    }

    // Writes a sample and moves the read position on as a read would, without reading: for a tap whose value
    // nobody hears (an effect at mix 0 whose writes do not depend on its reads).
    void pushSampleSkippingRead (float sample) noexcept
    {
        state.push (sample);
        state.skipRead();
    }

    // A negative delay keeps the one set before.
    float popSample (int channel, float delayInSamples = -1.0f, bool updateReadPointer = true) noexcept
    {
        jassert (channel == 0);
        juce::ignoreUnused (channel);
        if (delayInSamples >= 0.0f)
            state.setDelay (delayInSamples);
        const float result = state.pop();
        if (updateReadPointer)
            state.skipRead();
        return result;
    }

    Cursor cursor() const noexcept { return state; }
    void setCursor (const Cursor& c) noexcept { state = c; }

    // Whether two lines can share a StereoCursor: the same size, positions and delay.
    static bool movesWith (const LinearDelayLine& a, const LinearDelayLine& b) noexcept
    {
        return a.state.totalSize == b.state.totalSize && a.state.writePos == b.state.writePos
               && a.state.readPos == b.state.readPos && juce::exactlyEqual (a.state.delay, b.state.delay);
    }

    static StereoCursor stereoCursor (const LinearDelayLine& left, const LinearDelayLine& right) noexcept
    {
        jassert (movesWith (left, right));
        return { left.state, right.state.buffer };
    }

    static void setStereoCursor (LinearDelayLine& left, LinearDelayLine& right, const StereoCursor& c) noexcept
    {
        left.state = c.left;
        right.state = c.left;
        right.state.buffer = c.rightBuffer;
    }

private:
    std::vector<float> buffer;
    Cursor state;
    int zeroWrites = 0;
};

// One sample through a line that is read before it is written (the delay, the flanger), its delay already set: the
// tap is popped, the read moves on, x plus the tap times feedback is written, and the dry and wet mix comes out.
// Line is a Cursor with float samples or a StereoCursor with StereoSamples.
template <typename Line, typename Sample>
inline Sample feedbackLineSample (Line& line, Sample x, float feedback, float mix) noexcept
{
    const Sample y = line.pop();
    line.skipRead();
    line.push (x + y * feedback);
    return x * (1.0f - mix) + y * mix;
}
} // namespace myr
