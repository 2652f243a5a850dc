/*
 * Keeps the set of held keys and, once per block, decides whether a step starts, which note it
 * plays and when its gate ends, driving the given voice through noteOn and release. The held list
 * holds no duplicates. process rebuilds the sorted sequence from it at each step, so pressing or
 * releasing keys changes the pattern from the next step on. The step countdown, gate countdown and
 * step index carry over between blocks, and all three reset once no key is held.
 */
#include "Engine/Arpeggiator.h"

#include "Effects/TempoDivisions.h"

#include <algorithm>

namespace myr
{
namespace
{
// Every MIDI key held at once, over three octaves, plus the inner notes of an up-down run.
constexpr size_t maxHeldNotes = 128;
// Three octaves of 128 keys give 384 notes, and up-down adds at most 382 inner notes. Both fit in
// 768.
constexpr size_t maxSequenceLength = maxHeldNotes * 3 * 2;
} // namespace

Arpeggiator::Arpeggiator()
{
    random.setSeedRandomly();
    arpHeldNotes.reserve (maxHeldNotes);
    sequence.reserve (maxSequenceLength);
}

void Arpeggiator::addHeldNote (int note)
{
    // Room for every key is reserved up front, so holding keys never allocates on the audio thread.
    if (arpHeldNotes.size() < arpHeldNotes.capacity()
        && std::find (arpHeldNotes.begin(), arpHeldNotes.end(), note) == arpHeldNotes.end())
        arpHeldNotes.push_back (note);
}

void Arpeggiator::removeHeldNote (int note)
{
    // Removing a note that is not held changes nothing.
    arpHeldNotes.erase (std::remove (arpHeldNotes.begin(), arpHeldNotes.end(), note), arpHeldNotes.end());
}

void Arpeggiator::buildSequence (int mode, int octaves)
{
    sequence.clear();
    const auto sortedBegin = sequence.size();
    sequence.insert (sequence.end(), arpHeldNotes.begin(), arpHeldNotes.end());
    std::sort (sequence.begin() + (std::ptrdiff_t) sortedBegin, sequence.end());

    const auto count = sequence.size();
    // Octave index 0 adds no copies. For example, held {60, 64} with index 1 gives 60, 64, 72, 76.
    for (int o = 1; o <= std::max (0, octaves); ++o)
        for (size_t i = 0; i < count; ++i)
            sequence.push_back (sequence[i] + 12 * o);

    if (mode == down)
        std::reverse (sequence.begin(), sequence.end());
    else if (mode == upDown && sequence.size() >= 2)
        for (auto i = sequence.size() - 2; i >= 1; --i)
            sequence.push_back (sequence[i]);
}

void Arpeggiator::process (const Settings& s, double sampleRate, int numSamples, Voice& voice,
                           const VoiceParams& voiceParams)
{
    // The voice is released only in the block where the last key has just gone up.
    if (notesHeld && arpHeldNotes.empty())
        voice.release();
    notesHeld = ! arpHeldNotes.empty();

    if (arpHeldNotes.empty())
    {
        stepIndex = 0;
        samplesToNextStep = 0.0;
        gateCountdown = -1.0;
        return;
    }

    const double stepSeconds =
        s.sync ? divisionSeconds (s.division, (double) s.bpm) : 1.0 / std::max ((double) s.rate, 0.01);
    const double swing = juce::jlimit (0.0, 0.9, (double) s.swing / 100.0);
    // The factor alternates with the parity of stepIndex. Swing 50 gives 0.5 and 1.5 of the step
    // length.
    const double factor = (stepIndex % 2 == 0) ? 1.0 - swing : 1.0 + swing;

    bool gateEnds = false;
    if (gateCountdown >= 0.0)
    {
        gateCountdown -= numSamples;
        if (gateCountdown <= 0.0)
        {
            gateCountdown = -1.0;
            gateEnds = true;
        }
    }

    int note = -1;
    samplesToNextStep -= numSamples;
    if (samplesToNextStep <= 0.0)
    {
        // The length is at least one sample, and the overshoot is kept by adding rather than
        // setting. For example, 1/8 at 120 bpm and 48 kHz gives 0.25 s, which is 12000 samples.
        const double length = std::max (1.0, sampleRate * stepSeconds * factor);
        samplesToNextStep += length;

        buildSequence (s.mode, s.octaves);
        const auto size = sequence.size();
        if (s.mode == randomOrder)
        {
            note = sequence[(size_t) random.nextInt ((int) size)];
        }
        else
        {
            note = sequence[(size_t) (stepIndex % size)];
            ++stepIndex;
        }

        const double gate = juce::jlimit (0.0, 1.0, (double) s.gate / 100.0);
        // A gate of 0.98 or more never releases, so each note lasts until the next one. A gate of
        // 50% of 12000 samples releases after 6000.
        gateCountdown = gate < 0.98 ? std::max (1.0, length * gate) : -1.0;
    }

    // The release comes before noteOn, so a gate ending in the same block as a new step does not
    // cut off the new note.
    if (gateEnds)
        voice.release();
    if (note >= 0)
        voice.noteOn (note, 0.9f, voiceParams, 0.0f);
}
} // namespace myr
