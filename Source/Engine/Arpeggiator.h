#pragma once

#include "DSP/Voice.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace myr
{
// Plays the held keys one step at a time on voice 0, up, down, up-down or at random over one to
// three octaves, with swing and a gate length. Steps start on block boundaries; their average spacing
// is exact because the countdown carries its remainder.
class Arpeggiator
{
public:
    enum Mode
    {
        up = 0,
        down = 1,
        upDown = 2,
        randomOrder = 3
    };

    // Values read once per block while the arpeggiator is on.
    struct Settings
    {
        int mode = up;
        float rate = 8.0f;
        bool sync = false;
        float division = 2.0f;
        int octaves = 0; // choice index: 0 = one octave
        float swing = 0.0f;
        float gate = 100.0f;
        float bpm = 120.0f;
    };

    Arpeggiator();

    void addHeldNote (int note);
    void removeHeldNote (int note);

    // One step of the arpeggiator for a block of numSamples.
    void process (const Settings& settings, double sampleRate, int numSamples, Voice& voice,
                  const VoiceParams& voiceParams);

    // Builds the sequence of this step from the held keys into `sequence`.
    void buildSequence (int mode, int octaves);

    std::vector<int> arpHeldNotes;
    bool notesHeld = false;
    uint64_t stepIndex = 0;
    double samplesToNextStep = 0.0;
    double gateCountdown = -1.0;
    juce::Random random;
    std::vector<int> sequence;
};
} // namespace myr
