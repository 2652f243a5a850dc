#include "Effects/ReverbNetwork.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The four-lane comb loop reproduces JUCE_UNDENORMALISE as it is on Intel processors (elsewhere it is empty); where
// the processor has AVX2 (chosen at run time), two groups of four combs share a register.
#if JUCE_INTEL && (defined(__SSE2__) || defined(_M_X64))
 #include <emmintrin.h>
 #define MYR_COMB_SSE2 1
 #if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
  #include "DSP/Simd/LaneWidth.h"
  #include <immintrin.h>
  #define MYR_COMB_AVX2 1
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

#if MYR_COMB_SSE2
namespace
{
// Every group of four combs through a run, the groups side by side: each group's feedback loop is a chain of
// dependent steps, and stepping all of them in one loop lets the chains overlap.
template <int groups, typename Step>
forcedinline void stepCombGroups (float* const* p, __m128* lastV, const __m128 (*perSample)[4], int first, int run,
                                  const Step& step) noexcept
{
    int i = first;
    // Four samples of the four combs at a time: loaded along each comb's line and turned into one register per
    // sample, stepped, turned back and stored.
    for (; i + 4 <= run; i += 4)
        for (int g = 0; g < groups; ++g)
        {
            float* const* q = p + 4 * g;
            __m128 s0 = _mm_loadu_ps (q[0] + i), s1 = _mm_loadu_ps (q[1] + i), s2 = _mm_loadu_ps (q[2] + i),
                   s3 = _mm_loadu_ps (q[3] + i);
            _MM_TRANSPOSE4_PS (s0, s1, s2, s3);
            s0 = step (s0, lastV[g], perSample[i]);
            s1 = step (s1, lastV[g], perSample[i + 1]);
            s2 = step (s2, lastV[g], perSample[i + 2]);
            s3 = step (s3, lastV[g], perSample[i + 3]);
            _MM_TRANSPOSE4_PS (s0, s1, s2, s3);
            _mm_storeu_ps (q[0] + i, s0);
            _mm_storeu_ps (q[1] + i, s1);
            _mm_storeu_ps (q[2] + i, s2);
            _mm_storeu_ps (q[3] + i, s3);
        }
    for (; i < run; ++i)
        for (int g = 0; g < groups; ++g)
        {
            float* const* q = p + 4 * g;
            const __m128 temp = step (_mm_setr_ps (q[0][i], q[1][i], q[2][i], q[3][i]), lastV[g], perSample[i]);
            _mm_store_ss (q[0] + i, temp);
            _mm_store_ss (q[1] + i, _mm_shuffle_ps (temp, temp, _MM_SHUFFLE (1, 1, 1, 1)));
            _mm_store_ss (q[2] + i, _mm_shuffle_ps (temp, temp, _MM_SHUFFLE (2, 2, 2, 2)));
            _mm_store_ss (q[3] + i, _mm_shuffle_ps (temp, temp, _MM_SHUFFLE (3, 3, 3, 3)));
        }
}

 #if MYR_COMB_AVX2
  #define MYR_AVX2_INLINE __attribute__ ((target ("avx2"), always_inline)) inline

// One step of two groups' combs, as the four-wide step takes it in each lane; perSample's values in both halves.
MYR_AVX2_INLINE __m256 combStepPair (__m256 output, __m256& last, const __m128* perSample, __m256 guard) noexcept
{
    __m256 l = _mm256_add_ps (_mm256_mul_ps (output, _mm256_broadcast_ps (perSample + 1)),
                              _mm256_mul_ps (last, _mm256_broadcast_ps (perSample)));
    l = _mm256_sub_ps (_mm256_add_ps (l, guard), guard);
    const __m256 temp =
        _mm256_add_ps (_mm256_broadcast_ps (perSample + 3), _mm256_mul_ps (l, _mm256_broadcast_ps (perSample + 2)));
    last = l;
    return _mm256_sub_ps (_mm256_add_ps (temp, guard), guard);
}

// _MM_TRANSPOSE4_PS in each 128-bit half.
MYR_AVX2_INLINE void transposeHalves (__m256& r0, __m256& r1, __m256& r2, __m256& r3) noexcept
{
    const __m256 t0 = _mm256_unpacklo_ps (r0, r1), t1 = _mm256_unpackhi_ps (r0, r1);
    const __m256 t2 = _mm256_unpacklo_ps (r2, r3), t3 = _mm256_unpackhi_ps (r2, r3);
    r0 = _mm256_shuffle_ps (t0, t2, _MM_SHUFFLE (1, 0, 1, 0));
    r1 = _mm256_shuffle_ps (t0, t2, _MM_SHUFFLE (3, 2, 3, 2));
    r2 = _mm256_shuffle_ps (t1, t3, _MM_SHUFFLE (1, 0, 1, 0));
    r3 = _mm256_shuffle_ps (t1, t3, _MM_SHUFFLE (3, 2, 3, 2));
}

// stepCombGroups over whole groups of four samples with two groups to a register (the even group in the low
// half); returns where it stopped, for stepCombGroups to finish the run.
template <int pairs>
__attribute__ ((target ("avx2"))) int stepCombPairs (float* const* p, __m128* lastV, const __m128 (*perSample)[4],
                                                     int run) noexcept
{
    const __m256 guard = _mm256_set1_ps (0.1f);
    __m256 last[(size_t) pairs]; // (a size_t bound: GCC 12 warns about an int template bound here)
    for (int pair = 0; pair < pairs; ++pair)
        last[pair] = _mm256_set_m128 (lastV[2 * pair + 1], lastV[2 * pair]);
    int i = 0;
    for (; i + 4 <= run; i += 4)
        for (int pair = 0; pair < pairs; ++pair)
        {
            float* const* low = p + 8 * pair;
            float* const* high = low + 4;
            __m256 s[4];
            for (int k = 0; k < 4; ++k)
                s[k] = _mm256_set_m128 (_mm_loadu_ps (high[k] + i), _mm_loadu_ps (low[k] + i));
            transposeHalves (s[0], s[1], s[2], s[3]);
            for (int k = 0; k < 4; ++k)
                s[k] = combStepPair (s[k], last[pair], perSample[i + k], guard);
            transposeHalves (s[0], s[1], s[2], s[3]);
            for (int k = 0; k < 4; ++k)
            {
                _mm_storeu_ps (low[k] + i, _mm256_castps256_ps128 (s[k]));
                _mm_storeu_ps (high[k] + i, _mm256_extractf128_ps (s[k], 1));
            }
        }
    for (int pair = 0; pair < pairs; ++pair)
    {
        lastV[2 * pair] = _mm256_castps256_ps128 (last[pair]);
        lastV[2 * pair + 1] = _mm256_extractf128_ps (last[pair], 1);
    }
    return i;
}
 #endif

// Four combs in one register: the outputs of a run are the cells as they were before it (each step reads its
// cell before it writes it, and no cell is stepped twice in a run), so they are summed first, comb by comb in
// the framework's order; then the four feedback loops of a group step together.
void runCombsSse (int channels, int run, float* (&cells)[2][ReverbNetwork::numCombs],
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
            __m128 sum = _mm_setzero_ps();
            for (int j = 0; j < numCombs; ++j)
                sum = _mm_add_ps (sum, _mm_loadu_ps (line[j] + i));
            _mm_storeu_ps (out + i, sum);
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
    __m128 lastV[2 * groupsPerChannel];
    for (int g = 0; g < groups; ++g)
    {
        const int c = g / groupsPerChannel, first = 4 * (g % groupsPerChannel);
        for (int l = 0; l < 4; ++l)
            p[4 * g + l] = cells[c][first + l];
        lastV[g] = _mm_loadu_ps (&last[c][first]);
    }

    // JUCE_UNDENORMALISE on Intel: add and subtract 0.1.
    const __m128 guard = _mm_set1_ps (0.1f);
    const auto step = [guard] (__m128 output, __m128& lastOfGroup, const __m128* perSample) noexcept
    {
        // perSample: damp, 1 - damp, feedback and input, each in all four lanes.
        __m128 l = _mm_add_ps (_mm_mul_ps (output, perSample[1]), _mm_mul_ps (lastOfGroup, perSample[0]));
        l = _mm_sub_ps (_mm_add_ps (l, guard), guard);
        __m128 temp = _mm_add_ps (perSample[3], _mm_mul_ps (l, perSample[2]));
        lastOfGroup = l;
        return _mm_sub_ps (_mm_add_ps (temp, guard), guard);
    };

    // The per-sample values each in all four lanes, shared by every group.
    constexpr int maxRun = 256;
    jassert (run <= maxRun);
    __m128 perSample[maxRun][4];
    for (int i = 0; i < run; ++i)
    {
        perSample[i][0] = _mm_set1_ps (damp[i]);
        perSample[i][1] = _mm_set1_ps (1.0f - damp[i]);
        perSample[i][2] = _mm_set1_ps (fb[i]);
        perSample[i][3] = _mm_set1_ps (input[i]);
    }

    int first = 0;
 #if MYR_COMB_AVX2
    if (voiceLaneWidth() == 8)
        first = groups == 2 * groupsPerChannel ? stepCombPairs<groupsPerChannel> (p, lastV, perSample, run)
                                               : stepCombPairs<groupsPerChannel / 2> (p, lastV, perSample, run);
 #endif
    if (groups == 2 * groupsPerChannel)
        stepCombGroups<2 * groupsPerChannel> (p, lastV, perSample, first, run, step);
    else
        stepCombGroups<groupsPerChannel> (p, lastV, perSample, first, run, step);

    for (int g = 0; g < groups; ++g)
        _mm_storeu_ps (&last[g / groupsPerChannel][4 * (g % groupsPerChannel)], lastV[g]);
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

#if MYR_COMB_SSE2
        runCombsSse (channels, run, cells, last, input, damp, fb, outL, outR);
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

#if MYR_COMB_SSE2
// The same for four samples of one line: four cells, none of which another of the four steps.
inline __m128 allPassStep4 (float* cells, __m128 x) noexcept
{
    const __m128 half = _mm_set1_ps (0.5f), guard = _mm_set1_ps (0.1f);
    const __m128 bufferedValue = _mm_loadu_ps (cells);
    const __m128 temp = _mm_add_ps (x, _mm_mul_ps (bufferedValue, half));
    _mm_storeu_ps (cells, _mm_sub_ps (_mm_add_ps (temp, guard), guard));
    return _mm_sub_ps (bufferedValue, x);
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
#if MYR_COMB_SSE2
        for (; i + 4 <= len; i += 4)
        {
            __m128 x = _mm_loadu_ps (data + i);
            for (auto* cell : cells)
                x = allPassStep4 (cell + i, x);
            _mm_storeu_ps (data + i, x);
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
#if MYR_COMB_SSE2
            // No cell is stepped twice in a run, so its samples are independent: four at a time.
            for (; i + 4 <= run; i += 4)
                _mm_storeu_ps (x + i, allPassStep4 (cells + i, _mm_loadu_ps (x + i)));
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
