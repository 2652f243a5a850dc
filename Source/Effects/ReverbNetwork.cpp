#include "Effects/ReverbNetwork.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "DSP/Simd/FloatLanesMoves.h"

// The four-lane comb loop reproduces JUCE_UNDENORMALISE as it is on Intel processors (elsewhere it is empty); where
// the processor has AVX2 (chosen at run time), two groups of four combs share a register.
#if JUCE_INTEL && MYR_SSE2 && MYR_VECTOR_LANES
 #define MYR_COMB_LANES 1
 #if MYR_WIDE_LANES
  #include "DSP/Simd/LaneWidth.h"
  #define MYR_COMB_WIDE 1
 #endif
#endif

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

bool ReverbNetwork::withinFloor (const float* values, int count) noexcept
{
    // On the bits: a magnitude's bits order as the magnitudes do, and a signed comparison of them is one the
    // compiler vectorises (a NaN counts as beyond).
    const auto floorBits = __builtin_bit_cast(std::int32_t, floorLevel);
    bool beyond = false;
    for (int i = 0; i < count; ++i)
        beyond |= (__builtin_bit_cast(std::int32_t, values[i]) & 0x7fffffff) > floorBits;
    return ! beyond;
}

bool ReverbNetwork::Line::latestWithinFloor (int numWritten) const noexcept
{
    const int count = juce::jmin (numWritten, size);
    const int beforeWrap = juce::jmin (count, index);
    return withinFloor (buffer.data() + index - beforeWrap, beforeWrap)
           && withinFloor (buffer.data() + size - (count - beforeWrap), count - beforeWrap);
}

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
    longestComb = longestAllPass = 1;
    for (int c = 0; c < 2; ++c)
    {
        for (const auto& comb : combs[c])
            longestComb = juce::jmax (longestComb, comb.size);
        for (const auto& line : allPasses[c])
            longestAllPass = juce::jmax (longestAllPass, line.size);
    }
    reset();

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
    clear = combsClear = true;
    samplesAtRest = 0;
}

void ReverbNetwork::trackTail (int channels, int len) noexcept
{
    // While the reverb is played the first input sample already tells.
    const float* begin = chunk.input;
    const float* end = begin + len;
    if (std::find_if (begin, end, [] (float x) { return ! (std::abs (x) < negligibleInput); }) != end)
    {
        clear = combsClear = false;
        samplesAtRest = 0;
        return;
    }
    // A clear network stays clear: the guard rounds a negligible input to +0.0, and +0.0 in gives +0.0 out.
    if (clear)
        return;

    if (! combsClear)
    {
        bool within = true;
        for (int c = 0; c < channels; ++c)
        {
            for (const auto& comb : combs[c])
                within = within && comb.latestWithinFloor (len);
            within = within && withinFloor (combLast[c], numCombs);
        }
        samplesAtRest = within ? juce::jmin (samplesAtRest + len, longestComb) : 0;

        // Frozen, the tail is meant to hold; mono leaves the right channel's combs as they are.
        if (samplesAtRest >= longestComb && parameters.freezeMode < 0.5f && channels == 2)
        {
            for (int c = 0; c < 2; ++c)
            {
                for (auto& comb : combs[c])
                    comb.clear();
                std::fill (combLast[c], combLast[c] + numCombs, 0.0f);
            }
            combsClear = true;
            samplesAtRest = 0;
        }
        return;
    }

    // Clear combs stay clear (the guard rounds a negligible input to +0.0) and give out +0.0. The all-passes then
    // halve what they hold on every pass, down to the floor too (where the guard's rounding holds a step or two).
    bool within = true;
    for (int c = 0; c < channels; ++c)
        for (const auto& line : allPasses[c])
            within = within && line.latestWithinFloor (len);
    samplesAtRest = within ? juce::jmin (samplesAtRest + len, longestAllPass) : 0;
    if (samplesAtRest >= longestAllPass)
    {
        for (int c = 0; c < 2; ++c)
            for (auto& line : allPasses[c])
                line.clear();
        clear = true;
    }
}

void ReverbNetwork::advanceClear (int numChannels, int numSamples) noexcept
{
    jassert (clear);
    // Each smoothed value takes one step a sample while it moves (a value at rest returns its target and stays),
    // as the processing loops take them; mono does not move the second wet gain.
    const auto step = [numSamples] (juce::SmoothedValue<float>& value)
    {
        for (int i = 0; i < numSamples && value.isSmoothing(); ++i)
            value.getNextValue();
    };
    for (auto* value : { &damping, &feedback, &dryGain, &wetGain1 })
        step (*value);
    if (numChannels == 2)
        step (wetGain2);

    // A block is shorter than every line but at the lowest rates: a division only then.
    const auto advance = [numSamples] (Line& line)
    { line.advance (numSamples < line.size ? numSamples : numSamples % line.size); };
    for (int c = 0; c < numChannels; ++c)
    {
        for (auto& comb : combs[c])
            advance (comb);
        for (auto& line : allPasses[c])
            advance (line);
    }
}

void ReverbNetwork::fillChunk (int len) noexcept
{
    // A value that is not smoothing gives its target every sample.
    if (! damping.isSmoothing() && ! feedback.isSmoothing())
    {
        std::fill (chunk.damp, chunk.damp + len, damping.getTargetValue());
        std::fill (chunk.feedback, chunk.feedback + len, feedback.getTargetValue());
        return;
    }
    for (int i = 0; i < len; ++i)
    {
        chunk.damp[i] = damping.getNextValue();
        chunk.feedback[i] = feedback.getNextValue();
    }
}

bool ReverbNetwork::gainsAreSteady() const noexcept
{
    return ! dryGain.isSmoothing() && ! wetGain1.isSmoothing() && ! wetGain2.isSmoothing();
}

#if MYR_COMB_WIDE
MYR_BEGIN_AVX2
namespace lanes8
{
 #include "DSP/Simd/FloatLanes8.h"

namespace
{
// One step of two groups' combs, as the four-wide step takes it in each lane; perSample's values in both halves.
forcedinline FloatLanes combStepPair (FloatLanes output, FloatLanes& last, const FourLanes* perSample,
                                      FloatLanes guard) noexcept
{
    FloatLanes l = output * bothHalvesAt (perSample + 1) + last * bothHalvesAt (perSample);
    l = (l + guard) - guard;
    const FloatLanes temp = bothHalvesAt (perSample + 3) + l * bothHalvesAt (perSample + 2);
    last = l;
    return (temp + guard) - guard;
}
} // namespace

// stepCombGroups over whole groups of four samples with two groups to a register (the even group in the low
// half); returns where it stopped, for stepCombGroups to finish the run.
template <int pairs>
int stepCombPairs (float* const* p, FourLanes* lastV, const FourLanes (*perSample)[4], int run) noexcept
{
    const FloatLanes guard = broadcastLanes (0.1f);
    FloatLanes last[(size_t) pairs]; // (a size_t bound: GCC 12 warns about an int template bound here)
    for (int pair = 0; pair < pairs; ++pair)
        last[pair] = joinHalves (lastV[2 * pair], lastV[2 * pair + 1]);
    int i = 0;
    for (; i + 4 <= run; i += 4)
        for (int pair = 0; pair < pairs; ++pair)
        {
            float* const* low = p + 8 * pair;
            float* const* high = low + 4;
            FloatLanes s[4];
            for (int k = 0; k < 4; ++k)
                s[k] = joinHalves (myr::loadLanes (low[k] + i), myr::loadLanes (high[k] + i));
            transposeQuads (s[0], s[1], s[2], s[3]);
            for (int k = 0; k < 4; ++k)
                s[k] = combStepPair (s[k], last[pair], perSample[i + k], guard);
            transposeQuads (s[0], s[1], s[2], s[3]);
            for (int k = 0; k < 4; ++k)
            {
                myr::storeLanes (low[k] + i, lowHalf (s[k]));
                myr::storeLanes (high[k] + i, highHalf (s[k]));
            }
        }
    for (int pair = 0; pair < pairs; ++pair)
    {
        lastV[2 * pair] = lowHalf (last[pair]);
        lastV[2 * pair + 1] = highHalf (last[pair]);
    }
    return i;
}
} // namespace lanes8
MYR_END_AVX2
#endif

#if MYR_COMB_LANES
namespace
{
// Every group of four combs through a run, the groups side by side: each group's feedback loop is a chain of
// dependent steps, and stepping all of them in one loop lets the chains overlap.
template <int groups, typename Step>
forcedinline void stepCombGroups (float* const* p, FloatLanes* lastV, const FloatLanes (*perSample)[4], int first,
                                  int run, const Step& step) noexcept
{
    int i = first;
    // Four samples of the four combs at a time: loaded along each comb's line and turned into one register per
    // sample, stepped, turned back and stored.
    for (; i + 4 <= run; i += 4)
        for (int g = 0; g < groups; ++g)
        {
            float* const* q = p + 4 * g;
            FloatLanes s0 = loadLanes (q[0] + i), s1 = loadLanes (q[1] + i), s2 = loadLanes (q[2] + i),
                       s3 = loadLanes (q[3] + i);
            transposeQuads (s0, s1, s2, s3);
            s0 = step (s0, lastV[g], perSample[i]);
            s1 = step (s1, lastV[g], perSample[i + 1]);
            s2 = step (s2, lastV[g], perSample[i + 2]);
            s3 = step (s3, lastV[g], perSample[i + 3]);
            transposeQuads (s0, s1, s2, s3);
            storeLanes (q[0] + i, s0);
            storeLanes (q[1] + i, s1);
            storeLanes (q[2] + i, s2);
            storeLanes (q[3] + i, s3);
        }
    for (; i < run; ++i)
        for (int g = 0; g < groups; ++g)
        {
            float* const* q = p + 4 * g;
            const FloatLanes temp = step (FloatLanes { q[0][i], q[1][i], q[2][i], q[3][i] }, lastV[g], perSample[i]);
            for (int k = 0; k < 4; ++k)
                q[k][i] = temp[k];
        }
}

// Four combs in one register: the outputs of a run are the cells as they were before it (each step reads its
// cell before it writes it, and no cell is stepped twice in a run), so they are summed first, comb by comb in
// the framework's order; then the four feedback loops of a group step together.
void runCombsInLanes (int channels, int run, float* (&cells)[2][ReverbNetwork::numCombs],
                      float (&last)[2][ReverbNetwork::numCombs], const float* input, const float* damp, const float* fb,
                      float* outL, float* outR) noexcept
{
    constexpr int numCombs = ReverbNetwork::numCombs;
    for (int c = 0; c < channels; ++c)
    {
        // Each output sample takes the combs in order, in one pass (a pass per comb stored and reloaded it),
        // starting from +0.0 as the framework's sum does.
        float* out = c == 0 ? outL : outR;
        const float* const* line = cells[c];
        int i = 0;
        for (; i + 4 <= run; i += 4)
        {
            FloatLanes sum = broadcastLanes (0.0f);
            for (int j = 0; j < numCombs; ++j)
                sum = sum + loadLanes (line[j] + i);
            storeLanes (out + i, sum);
        }
        for (; i < run; ++i)
        {
            float sum = 0.0f;
            for (int j = 0; j < numCombs; ++j)
                sum += line[j][i];
            out[i] = sum;
        }
    }

    constexpr int groupsPerChannel = numCombs / 4;
    const int groups = channels * groupsPerChannel;
    float* p[2 * numCombs];
    FloatLanes lastV[2 * groupsPerChannel];
    for (int g = 0; g < groups; ++g)
    {
        const int c = g / groupsPerChannel, first = 4 * (g % groupsPerChannel);
        for (int l = 0; l < 4; ++l)
            p[4 * g + l] = cells[c][first + l];
        lastV[g] = loadLanes (&last[c][first]);
    }

    // JUCE_UNDENORMALISE on Intel: add and subtract 0.1.
    const FloatLanes guard = broadcastLanes (0.1f);
    const auto step = [guard] (FloatLanes output, FloatLanes& lastOfGroup, const FloatLanes* perSample) noexcept
    {
        // perSample: damp, 1 - damp, feedback and input, each in all four lanes.
        FloatLanes l = output * perSample[1] + lastOfGroup * perSample[0];
        l = (l + guard) - guard;
        const FloatLanes temp = perSample[3] + l * perSample[2];
        lastOfGroup = l;
        return (temp + guard) - guard;
    };

    // The per-sample values each in all four lanes, shared by every group.
    constexpr int maxRun = 256;
    jassert (run <= maxRun);
    FloatLanes perSample[maxRun][4];
    for (int i = 0; i < run; ++i)
    {
        perSample[i][0] = splatLanes (damp[i]);
        perSample[i][1] = splatLanes (1.0f - damp[i]);
        perSample[i][2] = splatLanes (fb[i]);
        perSample[i][3] = splatLanes (input[i]);
    }

    int first = 0;
 #if MYR_COMB_WIDE
    if (voiceLaneWidth() == 8)
        first = groups == 2 * groupsPerChannel ? lanes8::stepCombPairs<groupsPerChannel> (p, lastV, perSample, run)
                                               : lanes8::stepCombPairs<groupsPerChannel / 2> (p, lastV, perSample, run);
 #endif
    if (groups == 2 * groupsPerChannel)
        stepCombGroups<2 * groupsPerChannel> (p, lastV, perSample, first, run, step);
    else
        stepCombGroups<groupsPerChannel> (p, lastV, perSample, first, run, step);

    for (int g = 0; g < groups; ++g)
        storeLanes (&last[g / groupsPerChannel][4 * (g % groupsPerChannel)], lastV[g]);
}
} // namespace
#endif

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

#if MYR_COMB_LANES
        runCombsInLanes (channels, run, cells, last, input, damp, fb, outL, outR);
#else
        if (channels == 2)
        {
            for (int i = 0; i < run; ++i)
            {
                const float oneMinusDamp = 1.0f - damp[i];
                float l = 0.0f, r = 0.0f;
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
                float l = 0.0f;
                for (int j = 0; j < numCombs; ++j)
                    l += combStep (cells[0][j][i], last[0][j], input[i], damp[i], oneMinusDamp, fb[i]);
                outL[i] = l;
            }
        }
#endif

        for (int c = 0; c < channels; ++c)
            for (auto& comb : combs[c])
                comb.advance (run);
        start += run;
    }

    std::copy (&last[0][0], &last[0][0] + 2 * numCombs, &combLast[0][0]);
}

namespace
{
// One all-pass step, as the framework writes it: the cell takes the input plus half of what it held (through the
// denormal guard), and what it held minus the input goes on.
inline float allPassStep (float& cell, float x) noexcept
{
    const float bufferedValue = cell;
    float temp = x + (bufferedValue * 0.5f);
    JUCE_UNDENORMALISE (temp);
    cell = temp;
    return bufferedValue - x;
}

#if MYR_COMB_LANES
// The same for four samples of one line: four cells, none of which another of the four steps.
inline FloatLanes allPassStep4 (float* cells, FloatLanes x) noexcept
{
    const FloatLanes half = broadcastLanes (0.5f), guard = broadcastLanes (0.1f);
    const FloatLanes bufferedValue = loadLanes (cells);
    const FloatLanes temp = x + bufferedValue * half;
    storeLanes (cells, (temp + guard) - guard);
    return bufferedValue - x;
}
#endif
} // namespace

void ReverbNetwork::runAllPasses (int channel, float* data, int len) noexcept
{
    auto& lines = allPasses[channel];
    if (std::all_of (std::begin (lines), std::end (lines), [len] (const Line& line) { return line.room() >= len; }))
    {
        // No line wraps in this chunk (the usual case): each sample goes through the four lines in one loop.
        // Every line still steps its cells in sample order, and only the sample passes from line to line, so
        // the same values come out as one line after another over the whole chunk.
        float* cells[numAllPasses];
        for (int k = 0; k < numAllPasses; ++k)
            cells[k] = lines[k].buffer.data() + lines[k].index;
        int i = 0;
#if MYR_COMB_LANES
        for (; i + 4 <= len; i += 4)
        {
            FloatLanes x = loadLanes (data + i);
            for (auto* cell : cells)
                x = allPassStep4 (cell + i, x);
            storeLanes (data + i, x);
        }
#endif
        for (; i < len; ++i)
            for (auto* cell : cells)
                data[i] = allPassStep (cell[i], data[i]);
        for (auto& line : lines)
            line.advance (len);
        return;
    }

    for (auto& line : lines)
    {
        for (int start = 0; start < len;)
        {
            const int run = juce::jmin (len - start, line.room());
            float* cells = line.buffer.data() + line.index;
            float* x = data + start;
            int i = 0;
#if MYR_COMB_LANES
            // No cell is stepped twice in a run, so its samples are independent: four at a time.
            for (; i + 4 <= run; i += 4)
                storeLanes (x + i, allPassStep4 (cells + i, loadLanes (x + i)));
#endif
            for (; i < run; ++i)
                x[i] = allPassStep (cells[i], x[i]);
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
        trackTail (2, len);

        const auto mixOut = [&] (int i, float dry, float wet1, float wet2)
        {
            const float outL = chunk.outL[i], outR = chunk.outR[i];
            l[i] = outL * wet1 + outR * wet2 + l[i] * dry;
            r[i] = outR * wet1 + outL * wet2 + r[i] * dry;
        };
        if (gainsAreSteady())
        {
            const float dry = dryGain.getTargetValue(), wet1 = wetGain1.getTargetValue(),
                        wet2 = wetGain2.getTargetValue();
            for (int i = 0; i < len; ++i)
                mixOut (i, dry, wet1, wet2);
        }
        else
        {
            for (int i = 0; i < len; ++i)
            {
                const float dry = dryGain.getNextValue();
                const float wet1 = wetGain1.getNextValue();
                const float wet2 = wetGain2.getNextValue();
                mixOut (i, dry, wet1, wet2);
            }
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
        trackTail (1, len);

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
