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

    static constexpr int numCombs = 8, numAllPasses = 4;

private:
    struct Line
    {
        std::vector<float> buffer;
        int size = 0, index = 0;

        void setSize (int newSize);
        void clear() noexcept { std::fill (buffer.begin(), buffer.end(), 0.0f); }
        // Samples before the position wraps.
        int room() const noexcept { return size - index; }
        void advance (int steps) noexcept
        {
            index += steps;
            if (index >= size)
                index -= size;
        }
    };

    // Per-sample values of one chunk: the input, and the smoothed parameters in the framework's order.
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

    Parameters parameters;
    float gain = 0.015f;
    Line combs[2][numCombs], allPasses[2][numAllPasses];
    float combLast[2][numCombs] {};
    juce::SmoothedValue<float> damping, feedback, dryGain, wetGain1, wetGain2;
    Chunk chunk;
};
} // namespace myr
