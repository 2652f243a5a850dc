/*
 * Wraps one synth behind plain C calls. A MyrEngine owns the parameter values, the synth, a queue
 * of MIDI events for the next block, and two output arrays. Parameter setters write clamped values
 * into atomics that the synth reads through pointers it resolved at construction. Note and
 * pitch-wheel calls only queue events. myr_process hands the queue and the arrays to the synth,
 * then empties the queue. Every call taking an engine does nothing, or returns a neutral value,
 * when the engine is nullptr.
 */
#include "Wasm/EngineApi.h"

#include "Engine/PatchBay.h"
#include "Engine/Synth.h"
#include "Engine/Parameters.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

struct MyrEngine
{
    MyrEngine (double sampleRate, int maxBlockSize)
        : maxBlock (maxBlockSize),
          left ((size_t) maxBlockSize, 0.0f),
          right ((size_t) maxBlockSize, 0.0f)
    {
        // Defaults are stored before the synth resolves its pointers, so the first block already
        // reads valid values.
        for (int i = 0; i < myr::numParameters; ++i)
            values[(size_t) i].store (myr::parameterTable[i].defaultValue);
        // Each ID is found by a linear strcmp scan over the table, and its slot in values is
        // returned; an unknown ID gets nullptr. The synth member is declared after values, so it
        // is destroyed first and never outlives these pointers.
        synth.attachParameters (
            [this] (const char* id) -> std::atomic<float>*
            {
                for (int i = 0; i < myr::numParameters; ++i)
                    if (std::strcmp (id, myr::parameterTable[i].id) == 0)
                        return &values[(size_t) i];
                return nullptr;
            });
        synth.prepare (sampleRate, maxBlockSize);
        // Room for every event the worklet's queue can hold (4095 notes of 9 bytes each), so that adding the
        // events of one block never allocates.
        pending.ensureSize (4096 * 9);
    }

    const int maxBlock;
    // One atomic per table row in table order, so a row's index is also its slot here.
    std::array<std::atomic<float>, (size_t) myr::numParameters> values;
    myr::Synth synth;
    juce::MidiBuffer pending;
    // Sized once to maxBlock and never resized, so the pointers myr_output returns stay valid for
    // the engine's life.
    std::vector<float> left, right;
    // Zero-filled, so the buffer holds an empty terminated string until the caller writes a name.
    char scratch[64] = {};
};

namespace
{
bool validParameter (int index)
{
    return index >= 0 && index < myr::numParameters;
}

bool validCable (int source, int target)
{
    return source >= 0 && source < myr::numPatchSources && target >= 0 && target < myr::numPatchTargets;
}

// The shift is done on a 64-bit value, so any bit from 0 to 63 that patchBit returns fits the
// mask.
int64_t cableBit (int source, int target)
{
    return (int64_t) 1 << myr::patchBit (source, target);
}
} // namespace

MyrEngine* myr_create (double sampleRate, int maxBlock)
{
    // Written as a negated range test so that a NaN rate, which fails both comparisons, is also
    // rejected.
    if (! (sampleRate >= 8000.0 && sampleRate <= 384000.0) || maxBlock < 1 || maxBlock > 8192)
        return nullptr;
    return new MyrEngine (sampleRate, maxBlock);
}

void myr_destroy (MyrEngine* engine)
{
    delete engine;
}

int myr_param_count()
{
    return myr::numParameters;
}

const char* myr_param_id (int index)
{
    return validParameter (index) ? myr::parameterTable[index].id : "";
}

int myr_param_kind (int index)
{
    return validParameter (index) ? (int) myr::parameterTable[index].kind : -1;
}

float myr_param_min (int index)
{
    return validParameter (index) ? myr::parameterTable[index].min : 0.0f;
}

float myr_param_max (int index)
{
    return validParameter (index) ? myr::parameterTable[index].max : 0.0f;
}

float myr_param_step (int index)
{
    return validParameter (index) ? myr::parameterTable[index].step : 0.0f;
}

float myr_param_skew (int index)
{
    return validParameter (index) ? myr::parameterTable[index].skew : 1.0f;
}

float myr_param_default (int index)
{
    return validParameter (index) ? myr::parameterTable[index].defaultValue : 0.0f;
}

void myr_set_parameter (MyrEngine* engine, int index, float value)
{
    if (engine == nullptr || ! validParameter (index) || std::isnan (value))
        return;
    const auto& row = myr::parameterTable[index];
    // The value is clamped to the row's range; for example 5 on a 0..1 row stores 1, and infinity
    // stores the max.
    engine->values[(size_t) index].store (juce::jlimit (row.min, row.max, value));
}

float myr_get_parameter (MyrEngine* engine, int index)
{
    return engine != nullptr && validParameter (index) ? engine->values[(size_t) index].load() : 0.0f;
}

void myr_note_on (MyrEngine* engine, int note, float velocity)
{
    if (engine != nullptr && note >= 0 && note <= 127)
        engine->pending.addEvent (juce::MidiMessage::noteOn (1, note, juce::jlimit (0.0f, 1.0f, velocity)), 0);
}

void myr_note_off (MyrEngine* engine, int note)
{
    if (engine != nullptr && note >= 0 && note <= 127)
        engine->pending.addEvent (juce::MidiMessage::noteOff (1, note), 0);
}

void myr_pitch_wheel (MyrEngine* engine, float position)
{
    if (engine == nullptr || std::isnan (position))
        return;
    // Position -1..1 maps onto 0..16383: -1 gives 0, 0 gives 8192, and 1 gives 16384, which the
    // outer limit turns into 16383.
    const int value =
        juce::jlimit (0, 16383, (int) std::lround ((juce::jlimit (-1.0f, 1.0f, position) + 1.0f) * 8192.0f));
    engine->pending.addEvent (juce::MidiMessage::pitchWheel (1, value), 0);
}

int myr_patch_source_index (const char* name)
{
    int index = -1;
    if (name != nullptr)
        myr::patchSourceIndex (juce::String::fromUTF8 (name), index);
    return index;
}

int myr_patch_target_index (const char* name)
{
    int index = -1;
    if (name != nullptr)
        myr::patchTargetIndex (juce::String::fromUTF8 (name), index);
    return index;
}

char* myr_scratch (MyrEngine* engine)
{
    return engine != nullptr ? engine->scratch : nullptr;
}

void myr_patch_connect (MyrEngine* engine, int source, int target)
{
    if (engine != nullptr && validCable (source, target))
        engine->synth.setPatchMask (engine->synth.getPatchMask() | cableBit (source, target));
}

void myr_patch_disconnect (MyrEngine* engine, int source, int target)
{
    if (engine != nullptr && validCable (source, target))
        engine->synth.setPatchMask (engine->synth.getPatchMask() & ~cableBit (source, target));
}

void myr_patch_clear (MyrEngine* engine)
{
    if (engine != nullptr)
        engine->synth.clearPatches();
}

int myr_patch_connected (MyrEngine* engine, int source, int target)
{
    return engine != nullptr && validCable (source, target)
           && (engine->synth.getPatchMask() & cableBit (source, target)) != 0;
}

void myr_panic (MyrEngine* engine)
{
    if (engine != nullptr)
        engine->synth.requestPanic();
}

void myr_seed (MyrEngine* engine, int seed)
{
    if (engine != nullptr)
        engine->synth.seedRandomGenerators (seed);
}

int myr_process (MyrEngine* engine, int frames)
{
    if (engine == nullptr || frames <= 0)
        return 0;
    // If frames exceeds maxBlock, only maxBlock frames are rendered. The caller must loop on the
    // returned count.
    const int n = juce::jmin (frames, engine->maxBlock);
    float* channels[] = { engine->left.data(), engine->right.data() };
    // The buffer refers to the engine's own arrays instead of allocating, so the rendered audio
    // lands directly where myr_output points.
    juce::AudioBuffer<float> buffer (channels, 2, n);
    engine->synth.process (buffer, engine->pending);
    // Emptied after each block, so queued events are played exactly once.
    engine->pending.clear();
    return n;
}

float* myr_output (MyrEngine* engine, int channel)
{
    if (engine == nullptr || channel < 0 || channel > 1)
        return nullptr;
    return channel == 0 ? engine->left.data() : engine->right.data();
}
