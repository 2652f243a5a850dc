#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace myr
{
// The two free-running LFOs shared by every voice. Once per block they are computed sample by sample
// into two buffers that the voices read as the patch-bay sources LFO1_OUT and LFO2_OUT.
struct Lfos
{
    // Values read once per block.
    struct Settings
    {
        float rate[2] { 2.0f, 4.0f };
        int shape[2] { 0, 0 };
        float amount[2] { 5.0f, 5.0f };
        float division[2] { 2.0f, 2.0f };
        bool modWheelLink[2] { false, false };
        bool sync = false;
        float modWheel = 0.0f;
        float bpm = 120.0f;
        // Whether anything reads each LFO's values this block (a cable from it): an unread LFO only moves on.
        bool read[2] { true, true };
    };

    enum Shape
    {
        sine = 0,
        square = 1,
        triangle = 2,
        randomLevel = 3
    };

    void prepare (int maxBlockSize);
    void process (const Settings& settings, double sampleRate, int numSamples);

    // Rate in hertz of one LFO for these settings (synced rates come from the division at the tempo).
    static float rateFor (const Settings& settings, int lfo);

    std::vector<float> buffer[2];
    float phase[2] { 0.0f, 0.0f };
    float heldValue[2] { 0.0f, 0.0f };
    juce::Random random;

private:
    // Neither LFO read: the phases and held levels where numSamples samples of the loop leave them.
    void moveOn (const float (&increment)[2], int numSamples);
};
} // namespace myr
