#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace myr
{
// The chain's reverb: the framework reverb's comb and all-pass network with exactly its arithmetic (the same
// tunings, the same float products and sums in the same order, the same denormal guard and the same
// parameter smoothing), so the same samples come out.
// It exists for speed: the framework's network steps every comb and all-pass one sample at a time and wraps
// each position with an integer division. Here the smoothed parameters are worked out once per chunk, the
// sixteen combs run side by side over runs of samples in which none of them wraps, and each all-pass runs
// over the whole chunk in one loop.
class ReverbNetwork
{
public:
    using Parameters = juce::Reverb::Parameters;

    ReverbNetwork();

    const Parameters& getParameters() const noexcept { return parameters; }
    void setParameters (const Parameters& newParams) noexcept;

    // Message thread: sizes the lines for the rate (allocates when a size changes) and clears them.
    void prepare (const juce::dsp::ProcessSpec& setup) { setSampleRate (setup.sampleRate); }
    void setSampleRate (double sampleRate);
    void reset() noexcept;

    void processStereo (float* left, float* right, int numSamples) noexcept;
    void processMono (float* samples, int numSamples) noexcept;

    // Whether every line and comb state holds +0.0. Then inputs of +0.0 give out +0.0 and leave it so.
    bool isClear() const noexcept { return clear; }
    // On a clear network: what processing numSamples zeros on one or two channels would do. The lines stay
    // clear; their positions and the parameter smoothing move on as they would.
    void advanceClear (int numChannels, int numSamples) noexcept;

    static constexpr int numCombs = 8, numAllPasses = 4;

    // The tail's floor. The denormal guard (add and subtract 0.1) rounds every comb and all-pass state to a
    // multiple of q = 2^-27, and a comb whose feedback g is near 1 holds any value below about q / (2 (1 - g)),
    // up to 25 q at g = 0.98, for ever: a limit cycle that the all-passes spread to about 1e-5 at the output.
    // Combs whose states have all stayed within 2^-20 (128 q, -120 dBFS) for the longest comb, while the input
    // is too small for the guard to keep (below q / 2), are in that cycle and are cleared to +0.0. The all-passes
    // then halve what they hold on every pass, but the same rounding keeps a step or two in them: they are
    // cleared in the same way once they have stayed within 2^-20 for the longest all-pass.
    static constexpr float floorLevel = 0x1p-20f;
    static constexpr float negligibleInput = 0x1p-28f;

private:
    struct Line
    {
        std::vector<float> buffer;
        int size = 0, index = 0;

        void setSize (int newSize);
        void clear() noexcept { std::fill (buffer.begin(), buffer.end(), 0.0f); }
        // Samples before the position wraps.
        int room() const noexcept { return size - index; }
        // Whether the numWritten cells just before the position are all within floorLevel.
        bool latestWithinFloor (int numWritten) const noexcept;
        void advance (int steps) noexcept
        {
            index += steps;
            if (index >= size)
                index -= size;
        }
    };

    // Per-sample values of one chunk: the input, the smoothed parameters in the framework's order, and the
    // combs' sums (each written once, by the run that covers its sample).
    static constexpr int chunkSize = 256;
    struct Chunk
    {
        float input[chunkSize], damp[chunkSize], feedback[chunkSize];
        float outL[chunkSize], outR[chunkSize];
    };

    void fillChunk (int len) noexcept;
    bool gainsAreSteady() const noexcept;
    void runCombs (int channels, int len) noexcept;
    void runAllPasses (int channel, float* data, int len) noexcept;
    void updateDamping() noexcept;
    static bool withinFloor (const float* values, int count) noexcept;
    // After a chunk: follows the tail towards +0.0 and clears it once it sits at the floor.
    void trackTail (int channels, int len) noexcept;

    Parameters parameters;
    float gain = 0.015f;
    Line combs[2][numCombs], allPasses[2][numAllPasses];
    float combLast[2][numCombs] {};
    juce::SmoothedValue<float> damping, feedback, dryGain, wetGain1, wetGain2;
    Chunk chunk;
    bool clear = true, combsClear = true;
    int longestComb = 1, longestAllPass = 1;
    // Samples since a comb state (while the combs hold something) or else an all-pass state went beyond
    // floorLevel.
    int samplesAtRest = 0;
};
} // namespace myr
