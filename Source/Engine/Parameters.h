#pragma once

// The parameter table: every host parameter once, in host order. The layout, the engine's value pointers, the
// editor's relay lists, `myrtone-render --list-params` and the test fixtures are all derived from it.

#include "DSP/VoiceParams.h"
#include "Effects/MasterEffectsParams.h"
#include "Effects/TempoDivisions.h"
#include "Engine/PerformanceParams.h"

#include <juce_core/juce_core.h>

#include <iterator>

// One row per parameter, in one of four shapes:
//   F (id, name, min, max, default, editorIndex, record)              continuous, linear, no step
//   S (id, name, min, max, step, skew, default, editorIndex, record)  continuous with a step and a skew
//   C (id, name, "choice|choice|...", default index, editorIndex, record)
//   B (id, name, default, editorIndex, record)                        switch
// editorIndex: the parameter's place in the editor's relay list of its kind (sliders, combo boxes, toggles),
// the order the page was built against. record: where the engine keeps the value pointer: V the voices'
// VoiceParams, E the effects' MasterEffectsParams, P the engine's PerformanceParams, EP both E and P.
// clang-format off
#define MYR_PARAMETERS(F, S, C, B) \
    /* Master and voice mode */ \
    F (masterVolume, "Master Volume", -24.0f, 6.0f, 0.0f, 0, V) \
    C (voiceMode, "Voice Mode", "Poly|Unison|Mono", 2, 0, P) \
    F (glide, "Glide", 0.0f, 10.0f, 0.0f, 18, P) \
    /* Oscillators */ \
    B (osc1On, "Osc 1 On", true, 4, V) \
    C (osc1Wave, "Osc 1 Wave", "Saw|Square|Triangle", 0, 1, V) \
    F (osc1Tune, "Osc 1 Tune", -12.0f, 12.0f, 0.0f, 1, V) \
    F (osc1Detune, "Osc 1 Detune", -50.0f, 50.0f, 0.0f, 2, V) \
    F (osc1Octave, "Osc 1 Octave", -2.0f, 2.0f, 0.0f, 3, V) \
    S (osc1Voices, "Osc 1 Voices", 1.0f, 16.0f, 1.0f, 1.0f, 1.0f, 7, V) \
    F (osc1Spread, "Osc 1 Spread", 0.0f, 100.0f, 15.0f, 8, V) \
    B (osc2On, "Osc 2 On", true, 5, V) \
    C (osc2Wave, "Osc 2 Wave", "Saw|Square|Triangle", 0, 2, V) \
    F (osc2Tune, "Osc 2 Tune", -12.0f, 12.0f, 0.0f, 4, V) \
    F (osc2Detune, "Osc 2 Detune", -50.0f, 50.0f, 0.0f, 5, V) \
    F (osc2Octave, "Osc 2 Octave", -2.0f, 2.0f, 0.0f, 6, V) \
    S (osc2Voices, "Osc 2 Voices", 1.0f, 16.0f, 1.0f, 1.0f, 1.0f, 9, V) \
    F (osc2Spread, "Osc 2 Spread", 0.0f, 100.0f, 15.0f, 10, V) \
    B (osc2Sync, "Osc 2 Sync", false, 22, V) \
    F (fmAmount, "FM Amount", 0.0f, 10.0f, 0.0f, 17, V) \
    B (subNoiseOn, "Sub/Noise On", true, 6, V) \
    C (subWave, "Sub Wave", "Square|Sine|Triangle", 0, 3, V) \
    F (subOctave, "Sub Octave", -2.0f, -1.0f, -1.0f, 11, V) \
    C (noiseColor, "Noise Color", "White|Pink|Red|Blue", 1, 4, V) \
    /* Mixer */ \
    F (mixOsc1, "Mix Osc 1", 0.0f, 10.0f, 7.0f, 12, V) \
    F (mixOsc2, "Mix Osc 2", 0.0f, 10.0f, 0.0f, 13, V) \
    F (mixSub, "Mix Sub", 0.0f, 10.0f, 0.0f, 14, V) \
    F (mixNoise, "Mix Noise", 0.0f, 10.0f, 0.0f, 15, V) \
    F (ringModMix, "Ring Mod Mix", 0.0f, 10.0f, 0.0f, 16, V) \
    /* Voice filter and envelopes */ \
    B (filterOn, "Filter On", true, 7, V) \
    S (filterCutoff, "Filter Cutoff", 20.0f, 20000.0f, 1.0f, 0.3f, 20000.0f, 19, V) \
    F (filterResonance, "Filter Resonance", 0.0f, 10.0f, 0.0f, 20, V) \
    C (filterMode, "Filter Mode", "Lowpass|Bandpass|Highpass", 0, 5, V) \
    F (envAttack, "Amp Attack", 0.0f, 10.0f, 0.0f, 21, V) \
    F (envDecay, "Amp Decay", 0.0f, 10.0f, 7.49f, 22, V) \
    F (envSustain, "Amp Sustain", 0.0f, 10.0f, 6.5f, 23, V) \
    F (envRelease, "Amp Release", 0.0f, 10.0f, 6.8f, 24, V) \
    F (filterEnvAttack, "Filter Env Attack", 0.0f, 10.0f, 0.0f, 25, V) \
    F (filterEnvDecay, "Filter Env Decay", 0.0f, 10.0f, 7.49f, 26, V) \
    F (filterEnvSustain, "Filter Env Sustain", 0.0f, 10.0f, 6.5f, 27, V) \
    F (filterEnvRelease, "Filter Env Release", 0.0f, 10.0f, 6.8f, 28, V) \
    B (pitchEnvOn, "Pitch Env On", false, 21, V) \
    F (pitchEnvAttack, "Pitch Env Attack", 0.0f, 10.0f, 0.0f, 29, V) \
    F (pitchEnvDecay, "Pitch Env Decay", 0.0f, 10.0f, 7.49f, 30, V) \
    F (pitchEnvSustain, "Pitch Env Sustain", 0.0f, 10.0f, 0.0f, 31, V) \
    F (pitchEnvRelease, "Pitch Env Release", 0.0f, 10.0f, 6.8f, 32, V) \
    /* Equaliser */ \
    B (eqOn, "EQ On", true, 9, E) \
    C (eqLowType, "EQ Low Type", "Shelf|High Pass", 0, 17, E) \
    S (eqLowFreq, "EQ Low Freq", 20.0f, 1000.0f, 1.0f, 0.4f, 120.0f, 33, E) \
    F (eqLowGain, "EQ Low Gain", -24.0f, 24.0f, 0.0f, 34, E) \
    F (eqLowQ, "EQ Low Q", 0.2f, 12.0f, 0.707f, 35, E) \
    C (eqLowSlope, "EQ Low Slope", "12|24|36|48", 1, 18, E) \
    F (eqLowMidFreq, "EQ Low Mid Freq", 100.0f, 2000.0f, 400.0f, 36, E) \
    F (eqLowMidGain, "EQ Low Mid Gain", -24.0f, 24.0f, 0.0f, 37, E) \
    F (eqLowMidQ, "EQ Low Mid Q", 0.2f, 24.0f, 0.9f, 38, E) \
    F (eqHiMidFreq, "EQ Hi Mid Freq", 500.0f, 8000.0f, 2500.0f, 39, E) \
    F (eqHiMidGain, "EQ Hi Mid Gain", -24.0f, 24.0f, 0.0f, 40, E) \
    F (eqHiMidQ, "EQ Hi Mid Q", 0.2f, 24.0f, 0.9f, 41, E) \
    C (eqHighType, "EQ High Type", "Shelf|Low Pass", 0, 19, E) \
    S (eqHighFreq, "EQ High Freq", 500.0f, 20000.0f, 1.0f, 0.4f, 8000.0f, 42, E) \
    F (eqHighGain, "EQ High Gain", -24.0f, 24.0f, 0.0f, 43, E) \
    F (eqHighQ, "EQ High Q", 0.2f, 12.0f, 0.707f, 44, E) \
    C (eqHighSlope, "EQ High Slope", "12|24|36|48", 1, 20, E) \
    /* Distortion */ \
    B (distOn, "Distortion On", true, 10, E) \
    C (distType, "Distortion Type", "Soft|Hard|Overdrive|Fold|Tube|Bitcrush", 0, 6, E) \
    F (distDrive, "Distortion Drive", 0.0f, 10.0f, 0.0f, 45, E) \
    F (distTone, "Distortion Tone", 0.0f, 10.0f, 7.0f, 46, E) \
    F (distMix, "Distortion Mix", 0.0f, 1.0f, 0.0f, 47, E) \
    B (distStereo, "Distortion Stereo", false, 16, E) \
    B (distOversample, "Distortion Oversample", false, 17, E) \
    B (distFilterOn, "Distortion Filter On", false, 18, E) \
    C (distFilterType, "Distortion Filter Type", "Lowpass|Bandpass|Highpass", 0, 7, E) \
    S (distFilterFreq, "Distortion Filter Freq", 20.0f, 20000.0f, 1.0f, 0.3f, 2000.0f, 48, E) \
    F (distFilterRes, "Distortion Filter Resonance", 0.0f, 10.0f, 0.0f, 49, E) \
    /* Delay, chorus, flanger, reverb */ \
    B (delayOn, "Delay On", true, 13, E) \
    F (delayTime, "Delay Time", 0.01f, 1.5f, 0.3f, 50, E) \
    F (delayFeedback, "Delay Feedback", 0.0f, 0.95f, 0.25f, 51, E) \
    F (delayMix, "Delay Mix", 0.0f, 1.0f, 0.0f, 52, E) \
    B (chorusOn, "Chorus On", true, 11, E) \
    S (chorusRate, "Chorus Rate", 0.05f, 8.0f, 0.001f, 0.4f, 1.0f, 53, E) \
    F (chorusDepth, "Chorus Depth", 0.0f, 1.0f, 0.3f, 54, E) \
    F (chorusMix, "Chorus Mix", 0.0f, 1.0f, 0.0f, 55, E) \
    B (flangerOn, "Flanger On", true, 12, E) \
    S (flangerRate, "Flanger Rate", 0.02f, 5.0f, 0.001f, 0.4f, 0.25f, 56, E) \
    F (flangerDepth, "Flanger Depth", 0.0f, 1.0f, 0.5f, 57, E) \
    F (flangerFeedback, "Flanger Feedback", 0.0f, 0.9f, 0.4f, 58, E) \
    F (flangerMix, "Flanger Mix", 0.0f, 1.0f, 0.0f, 59, E) \
    B (reverbOn, "Reverb On", true, 14, E) \
    F (reverbSize, "Reverb Size", 0.0f, 10.0f, 5.0f, 60, E) \
    S (reverbDecay, "Reverb Decay", 0.6f, 8.0f, 0.01f, 0.4f, 1.72f, 61, E) \
    F (reverbMix, "Reverb Mix", 0.0f, 1.0f, 0.0f, 62, E) \
    F (reverbPreDelay, "Reverb Pre-Delay", 0.0f, 200.0f, 0.0f, 63, E) \
    S (reverbLowCut, "Reverb Low Cut", 20.0f, 1000.0f, 1.0f, 0.4f, 20.0f, 64, E) \
    S (reverbHighCut, "Reverb High Cut", 1000.0f, 20000.0f, 1.0f, 0.4f, 20000.0f, 65, E) \
    F (reverbWidth, "Reverb Width", 0.0f, 1.0f, 1.0f, 66, E) \
    B (reverbFreeze, "Reverb Freeze", false, 15, E) \
    /* Tempo, delay sync and arpeggiator */ \
    F (bpm, "BPM", 40.0f, 240.0f, 120.0f, 67, EP) \
    B (delaySync, "Delay Sync", false, 0, E) \
    C (delayDivision, "Delay Division", MYR_DIVISIONS, 2, 8, E) \
    B (arpOn, "Arp On", false, 1, P) \
    C (arpMode, "Arp Mode", "Up|Down|Up-Down|Random", 0, 9, P) \
    S (arpRate, "Arp Rate", 1.0f, 20.0f, 0.01f, 0.4f, 8.0f, 68, P) \
    B (arpSync, "Arp Sync", false, 2, P) \
    C (arpDivision, "Arp Division", MYR_DIVISIONS, 2, 10, P) \
    C (arpOctaves, "Arp Octaves", "1|2|3", 0, 11, P) \
    F (arpSwing, "Arp Swing", 0.0f, 90.0f, 0.0f, 69, P) \
    F (arpGate, "Arp Gate", 5.0f, 100.0f, 100.0f, 70, P) \
    /* Modulation and performance controls */ \
    B (modOn, "Modulation On", true, 8, P) \
    S (lfo1Rate, "LFO 1 Rate", 0.05f, 40.0f, 0.001f, 0.4f, 2.0f, 71, P) \
    C (lfo1Shape, "LFO 1 Shape", "Sine|Square|Triangle|Random", 0, 13, P) \
    F (lfo1Amount, "LFO 1 Amount", 0.0f, 20.0f, 5.0f, 72, P) \
    C (lfo1Division, "LFO 1 Division", MYR_DIVISIONS, 2, 14, P) \
    B (lfo1ModWheelLink, "LFO1 Mod Wheel Link", false, 19, P) \
    S (lfo2Rate, "LFO 2 Rate", 0.05f, 40.0f, 0.001f, 0.4f, 4.0f, 73, P) \
    C (lfo2Shape, "LFO 2 Shape", "Sine|Square|Triangle|Random", 0, 15, P) \
    F (lfo2Amount, "LFO 2 Amount", 0.0f, 20.0f, 5.0f, 74, P) \
    C (lfo2Division, "LFO 2 Division", MYR_DIVISIONS, 2, 16, P) \
    B (lfo2ModWheelLink, "LFO2 Mod Wheel Link", false, 20, P) \
    B (modSync, "Mod Sync", false, 3, P) \
    F (modWheel, "Mod Wheel", 0.0f, 1.0f, 0.0f, 75, P) \
    F (masterTune, "Master Tune", -12.0f, 12.0f, 0.0f, 76, V) \
    F (pitchWheel, "Pitch Wheel", -1.0f, 1.0f, 0.0f, 77, V) \
    C (pitchBendRange, "Pitch Bend Range", "0|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21|22|23|24", 2, 12, V)
// clang-format on

namespace myr
{
enum class ParamKind
{
    continuous,
    choice,
    toggle
};

struct ParamRow
{
    const char* id;
    const char* name;
    ParamKind kind;
    float min, max, step, skew; // a choice runs 0..count-1 in steps of 1, a switch 0..1
    float defaultValue;         // raw: the choice index, 0 or 1 for a switch
    const char* choices;        // "|"-separated choice names; empty unless a choice
    int editorIndex;
};

namespace detail
{
constexpr int countChoices (const char* text)
{
    int n = 1;
    for (; *text != 0; ++text)
        n += *text == '|' ? 1 : 0;
    return n;
}
} // namespace detail

// clang-format off
#define MYR_SPEC_F(id, name, min, max, def, editor, record) \
    ParamRow { #id, name, ParamKind::continuous, min, max, 0.0f, 1.0f, def, "", editor },
#define MYR_SPEC_S(id, name, min, max, step, skew, def, editor, record) \
    ParamRow { #id, name, ParamKind::continuous, min, max, step, skew, def, "", editor },
#define MYR_SPEC_C(id, name, choices, def, editor, record) \
    ParamRow { #id, name, ParamKind::choice, 0.0f, (float) (detail::countChoices (choices) - 1), 1.0f, 1.0f, \
                (float) (def), choices, editor },
#define MYR_SPEC_B(id, name, def, editor, record) \
    ParamRow { #id, name, ParamKind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, (def) ? 1.0f : 0.0f, "", editor },
// clang-format on

inline constexpr ParamRow parameterTable[] = { MYR_PARAMETERS (MYR_SPEC_F, MYR_SPEC_S, MYR_SPEC_C, MYR_SPEC_B) };
inline constexpr int numParameters = (int) std::size (parameterTable);

#undef MYR_SPEC_F
#undef MYR_SPEC_S
#undef MYR_SPEC_C
#undef MYR_SPEC_B

// Each editor list holds every parameter of its kind exactly once.
constexpr bool editorIndicesArePermutations()
{
    for (const auto& p : parameterTable)
    {
        int sameKind = 0, sameIndex = 0;
        for (const auto& q : parameterTable)
        {
            sameKind += q.kind == p.kind ? 1 : 0;
            sameIndex += q.kind == p.kind && q.editorIndex == p.editorIndex ? 1 : 0;
        }
        if (p.editorIndex < 0 || p.editorIndex >= sameKind || sameIndex != 1)
            return false;
    }
    return true;
}
static_assert (numParameters == 122);
static_assert (editorIndicesArePermutations());

// The unit of a continuous parameter's raw value, for those whose raw value is in one: "Hz", "dB", "s", "ms", "%",
// "st" (semitones), "ct" (cents), "oct" (octaves), "BPM". Values on a 0..10 or 0..1 scale that the page shows scaled
// or mapped (glide in ms, mixes in %, resonance as Q) have none. The host parameters carry no label (unit suffix);
// the LV2 description names these units (units:unit).
struct ParamUnit
{
    const char* id;
    const char* unit;
};
inline constexpr ParamUnit parameterUnits[] = {
    { "masterVolume", "dB" },   { "osc1Tune", "st" },     { "osc1Detune", "ct" },    { "osc1Octave", "oct" },
    { "osc1Spread", "ct" },     { "osc2Tune", "st" },     { "osc2Detune", "ct" },    { "osc2Octave", "oct" },
    { "osc2Spread", "ct" },     { "subOctave", "oct" },   { "filterCutoff", "Hz" },  { "eqLowFreq", "Hz" },
    { "eqLowGain", "dB" },      { "eqLowMidFreq", "Hz" }, { "eqLowMidGain", "dB" },  { "eqHiMidFreq", "Hz" },
    { "eqHiMidGain", "dB" },    { "eqHighFreq", "Hz" },   { "eqHighGain", "dB" },    { "distFilterFreq", "Hz" },
    { "delayTime", "s" },       { "chorusRate", "Hz" },   { "flangerRate", "Hz" },   { "reverbDecay", "s" },
    { "reverbPreDelay", "ms" }, { "reverbLowCut", "Hz" }, { "reverbHighCut", "Hz" }, { "bpm", "BPM" },
    { "arpRate", "Hz" },        { "arpSwing", "%" },      { "arpGate", "%" },        { "lfo1Rate", "Hz" },
    { "lfo2Rate", "Hz" },       { "masterTune", "st" },
};

namespace detail
{
constexpr bool sameText (const char* a, const char* b)
{
    for (; *a != 0 && *a == *b; ++a, ++b)
    {
    }
    return *a == *b;
}

// Each unit names one continuous parameter of the table, once.
constexpr bool unitsNameContinuousParameters()
{
    for (const auto& u : parameterUnits)
    {
        int rows = 0, entries = 0;
        for (const auto& row : parameterTable)
            rows += sameText (row.id, u.id) && row.kind == ParamKind::continuous ? 1 : 0;
        for (const auto& v : parameterUnits)
            entries += sameText (v.id, u.id) ? 1 : 0;
        if (rows != 1 || entries != 1)
            return false;
    }
    return true;
}
} // namespace detail
static_assert (detail::unitsNameContinuousParameters());

// The unit of the parameter with this ID (see parameterUnits), or nullptr.
const char* unitOf (const char* id) noexcept;

// A choice parameter's names in index order; empty for other kinds.
juce::StringArray choiceNames (const ParamRow& row);

// The row with this ID, or nullptr.
const ParamRow* findParameter (const juce::String& id) noexcept;

// The IDs of one editor relay list (sliders: continuous, combo boxes: choice, toggles: switch) in its order.
juce::StringArray editorParamIds (ParamKind kind);

// Points every record field at the value `lookup` gives for its ID (lookup: const char* -> std::atomic<float>*).
// VoiceParams::midiPitchBend is not a parameter and is left alone.
template <typename Lookup>
void resolveParameterPointers (Lookup&& lookup, VoiceParams& voice, MasterEffectsParams& effects,
                               PerformanceParams& performance)
{
    // clang-format off
#define MYR_TO_V(id) voice.id = lookup (#id);
#define MYR_TO_E(id) effects.id = lookup (#id);
#define MYR_TO_P(id) performance.id = lookup (#id);
#define MYR_TO_EP(id) MYR_TO_E (id) MYR_TO_P (id)
#define MYR_RESOLVE_F(id, name, min, max, def, editor, record) MYR_TO_##record (id)
#define MYR_RESOLVE_S(id, name, min, max, step, skew, def, editor, record) MYR_TO_##record (id)
#define MYR_RESOLVE_C(id, name, choices, def, editor, record) MYR_TO_##record (id)
#define MYR_RESOLVE_B(id, name, def, editor, record) MYR_TO_##record (id)
    MYR_PARAMETERS (MYR_RESOLVE_F, MYR_RESOLVE_S, MYR_RESOLVE_C, MYR_RESOLVE_B)
#undef MYR_RESOLVE_F
#undef MYR_RESOLVE_S
#undef MYR_RESOLVE_C
#undef MYR_RESOLVE_B
#undef MYR_TO_V
#undef MYR_TO_E
#undef MYR_TO_P
#undef MYR_TO_EP
    // clang-format on
}
} // namespace myr
