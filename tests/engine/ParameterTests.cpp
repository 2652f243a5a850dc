/*
 * Checks the plug-in's host-facing parameter set against a hand-written table, how raw values snap
 * and clamp, and the table of units. The first test builds a processor and uses each row's index
 * to pick a parameter from getParameters(). It then compares that parameter's ID, name, flags,
 * NormalisableRange, default raw value, JUCE parameter class and choice labels with the row. The
 * second test pushes off-grid and out-of-range raw values through the normalised interface and
 * reads back what the value tree state stored. Each test builds its own processor, so no state
 * carries over between them.
 */
#include "Engine/Parameters.h"
#include "Plugin/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Names the JUCE class a row's parameter must be: continuous means AudioParameterFloat, toggle
// means AudioParameterBool, and choice means AudioParameterChoice, whose labels are also compared.
enum class Kind
{
    // A float parameter; its interval may be 0 (free) or a step such as 1 for osc1Voices.
    continuous,
    // A list parameter; the table gives it the range 0 to count minus 1 with interval 1, so
    // voiceMode's 0..2 covers "Poly|Unison|Mono".
    choice,
    // A switch; the table gives it the range 0..1 with interval 1, and a default of 0 or 1.
    toggle
};

// One row of the expected layout, which the first test walks in table order.
struct Expected
{
    // Position in the processor's parameter array; it must be below 122, the count asserted before
    // any row is used.
    int index;
    // Compared with getParameterID() and also used as the key when reading the default from the
    // value tree state.
    const char* id;
    // Compared with getName (100), so a name up to 100 characters is compared whole.
    const char* name;
    // Selects the branch of the class check in the first test.
    Kind kind;
    // The first four are compared with the range's start, end, interval and skew; def is the raw
    // default, not the normalised one. A skew below 1, such as 0.3 on filterCutoff over 20..20000,
    // puts more of the normalised travel near the low end.
    float min, max, interval, skew, def;
    // The labels joined with '|'; only choice rows read it, so it is empty everywhere else.
    const char* choices;
};

// The whole parameter set as the host sees it: order, IDs, names, ranges, steps, skews, defaults, choices.
const Expected expectedParameters[] = {
    { 0, "masterVolume", "Master Volume", Kind::continuous, -24.0f, 6.0f, 0.0f, 1.0f, 0.0f, "" },
    { 1, "voiceMode", "Voice Mode", Kind::choice, 0.0f, 2.0f, 1.0f, 1.0f, 2.0f, "Poly|Unison|Mono" },
    { 2, "glide", "Glide", Kind::continuous, 0.0f, 10.0f, 0.0f, 1.0f, 0.0f, "" },
    { 3, "osc1On", "Osc 1 On", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, "" },
    { 4, "osc1Wave", "Osc 1 Wave", Kind::choice, 0.0f, 2.0f, 1.0f, 1.0f, 0.0f, "Saw|Square|Triangle" },
    { 5, "osc1Tune", "Osc 1 Tune", Kind::continuous, -12.0f, 12.0f, 0.0f, 1.0f, 0.0f, "" },
    { 6, "osc1Detune", "Osc 1 Detune", Kind::continuous, -50.0f, 50.0f, 0.0f, 1.0f, 0.0f, "" },
    { 7, "osc1Octave", "Osc 1 Octave", Kind::continuous, -2.0f, 2.0f, 0.0f, 1.0f, 0.0f, "" },
    { 8, "osc1Voices", "Osc 1 Voices", Kind::continuous, 1.0f, 16.0f, 1.0f, 1.0f, 1.0f, "" },
    { 9, "osc1Spread", "Osc 1 Spread", Kind::continuous, 0.0f, 100.0f, 0.0f, 1.0f, 15.0f, "" },
    { 10, "osc2On", "Osc 2 On", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, "" },
    { 11, "osc2Wave", "Osc 2 Wave", Kind::choice, 0.0f, 2.0f, 1.0f, 1.0f, 0.0f, "Saw|Square|Triangle" },
    { 12, "osc2Tune", "Osc 2 Tune", Kind::continuous, -12.0f, 12.0f, 0.0f, 1.0f, 0.0f, "" },
    { 13, "osc2Detune", "Osc 2 Detune", Kind::continuous, -50.0f, 50.0f, 0.0f, 1.0f, 0.0f, "" },
    { 14, "osc2Octave", "Osc 2 Octave", Kind::continuous, -2.0f, 2.0f, 0.0f, 1.0f, 0.0f, "" },
    { 15, "osc2Voices", "Osc 2 Voices", Kind::continuous, 1.0f, 16.0f, 1.0f, 1.0f, 1.0f, "" },
    { 16, "osc2Spread", "Osc 2 Spread", Kind::continuous, 0.0f, 100.0f, 0.0f, 1.0f, 15.0f, "" },
    { 17, "osc2Sync", "Osc 2 Sync", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, "" },
    { 18, "fmAmount", "FM Amount", Kind::continuous, 0.0f, 10.0f, 0.0f, 1.0f, 0.0f, "" },
    { 19, "subNoiseOn", "Sub/Noise On", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, "" },
    { 20, "subWave", "Sub Wave", Kind::choice, 0.0f, 2.0f, 1.0f, 1.0f, 0.0f, "Square|Sine|Triangle" },
    { 21, "subOctave", "Sub Octave", Kind::continuous, -2.0f, -1.0f, 0.0f, 1.0f, -1.0f, "" },
    { 22, "noiseColor", "Noise Color", Kind::choice, 0.0f, 3.0f, 1.0f, 1.0f, 1.0f, "White|Pink|Red|Blue" },
    { 23, "mixOsc1", "Mix Osc 1", Kind::continuous, 0.0f, 10.0f, 0.0f, 1.0f, 7.0f, "" },
    { 24, "mixOsc2", "Mix Osc 2", Kind::continuous, 0.0f, 10.0f, 0.0f, 1.0f, 0.0f, "" },
    { 25, "mixSub", "Mix Sub", Kind::continuous, 0.0f, 10.0f, 0.0f, 1.0f, 0.0f, "" },
    { 26, "mixNoise", "Mix Noise", Kind::continuous, 0.0f, 10.0f, 0.0f, 1.0f, 0.0f, "" },
    { 27, "ringModMix", "Ring Mod Mix", Kind::continuous, 0.0f, 10.0f, 0.0f, 1.0f, 0.0f, "" },
    { 28, "filterOn", "Filter On", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, "" },
    { 29, "filterCutoff", "Filter Cutoff", Kind::continuous, 20.0f, 20000.0f, 1.0f, 0.3f, 20000.0f, "" },
    { 30, "filterResonance", "Filter Resonance", Kind::continuous, 0.0f, 10.0f, 0.0f, 1.0f, 0.0f, "" },
    { 31, "filterMode", "Filter Mode", Kind::choice, 0.0f, 2.0f, 1.0f, 1.0f, 0.0f, "Lowpass|Bandpass|Highpass" },
    { 32, "envAttack", "Amp Attack", Kind::continuous, 0.0f, 10.0f, 0.0f, 1.0f, 0.0f, "" },
    { 33, "envDecay", "Amp Decay", Kind::continuous, 0.0f, 10.0f, 0.0f, 1.0f, 7.49f, "" },
    { 34, "envSustain", "Amp Sustain", Kind::continuous, 0.0f, 10.0f, 0.0f, 1.0f, 6.5f, "" },
    { 35, "envRelease", "Amp Release", Kind::continuous, 0.0f, 10.0f, 0.0f, 1.0f, 6.8f, "" },
    { 36, "filterEnvAttack", "Filter Env Attack", Kind::continuous, 0.0f, 10.0f, 0.0f, 1.0f, 0.0f, "" },
    { 37, "filterEnvDecay", "Filter Env Decay", Kind::continuous, 0.0f, 10.0f, 0.0f, 1.0f, 7.49f, "" },
    { 38, "filterEnvSustain", "Filter Env Sustain", Kind::continuous, 0.0f, 10.0f, 0.0f, 1.0f, 6.5f, "" },
    { 39, "filterEnvRelease", "Filter Env Release", Kind::continuous, 0.0f, 10.0f, 0.0f, 1.0f, 6.8f, "" },
    { 40, "pitchEnvOn", "Pitch Env On", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, "" },
    { 41, "pitchEnvAttack", "Pitch Env Attack", Kind::continuous, 0.0f, 10.0f, 0.0f, 1.0f, 0.0f, "" },
    { 42, "pitchEnvDecay", "Pitch Env Decay", Kind::continuous, 0.0f, 10.0f, 0.0f, 1.0f, 7.49f, "" },
    { 43, "pitchEnvSustain", "Pitch Env Sustain", Kind::continuous, 0.0f, 10.0f, 0.0f, 1.0f, 0.0f, "" },
    { 44, "pitchEnvRelease", "Pitch Env Release", Kind::continuous, 0.0f, 10.0f, 0.0f, 1.0f, 6.8f, "" },
    { 45, "eqOn", "EQ On", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, "" },
    { 46, "eqLowType", "EQ Low Type", Kind::choice, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, "Shelf|High Pass" },
    { 47, "eqLowFreq", "EQ Low Freq", Kind::continuous, 20.0f, 1000.0f, 1.0f, 0.4f, 120.0f, "" },
    { 48, "eqLowGain", "EQ Low Gain", Kind::continuous, -24.0f, 24.0f, 0.0f, 1.0f, 0.0f, "" },
    { 49, "eqLowQ", "EQ Low Q", Kind::continuous, 0.2f, 12.0f, 0.0f, 1.0f, 0.707f, "" },
    { 50, "eqLowSlope", "EQ Low Slope", Kind::choice, 0.0f, 3.0f, 1.0f, 1.0f, 1.0f, "12|24|36|48" },
    { 51, "eqLowMidFreq", "EQ Low Mid Freq", Kind::continuous, 100.0f, 2000.0f, 0.0f, 1.0f, 400.0f, "" },
    { 52, "eqLowMidGain", "EQ Low Mid Gain", Kind::continuous, -24.0f, 24.0f, 0.0f, 1.0f, 0.0f, "" },
    { 53, "eqLowMidQ", "EQ Low Mid Q", Kind::continuous, 0.2f, 24.0f, 0.0f, 1.0f, 0.9f, "" },
    { 54, "eqHiMidFreq", "EQ Hi Mid Freq", Kind::continuous, 500.0f, 8000.0f, 0.0f, 1.0f, 2500.0f, "" },
    { 55, "eqHiMidGain", "EQ Hi Mid Gain", Kind::continuous, -24.0f, 24.0f, 0.0f, 1.0f, 0.0f, "" },
    { 56, "eqHiMidQ", "EQ Hi Mid Q", Kind::continuous, 0.2f, 24.0f, 0.0f, 1.0f, 0.9f, "" },
    { 57, "eqHighType", "EQ High Type", Kind::choice, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, "Shelf|Low Pass" },
    { 58, "eqHighFreq", "EQ High Freq", Kind::continuous, 500.0f, 20000.0f, 1.0f, 0.4f, 8000.0f, "" },
    { 59, "eqHighGain", "EQ High Gain", Kind::continuous, -24.0f, 24.0f, 0.0f, 1.0f, 0.0f, "" },
    { 60, "eqHighQ", "EQ High Q", Kind::continuous, 0.2f, 12.0f, 0.0f, 1.0f, 0.707f, "" },
    { 61, "eqHighSlope", "EQ High Slope", Kind::choice, 0.0f, 3.0f, 1.0f, 1.0f, 1.0f, "12|24|36|48" },
    { 62, "distOn", "Distortion On", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, "" },
    { 63, "distType", "Distortion Type", Kind::choice, 0.0f, 5.0f, 1.0f, 1.0f, 0.0f,
      "Soft|Hard|Overdrive|Fold|Tube|Bitcrush" },
    { 64, "distDrive", "Distortion Drive", Kind::continuous, 0.0f, 10.0f, 0.0f, 1.0f, 0.0f, "" },
    { 65, "distTone", "Distortion Tone", Kind::continuous, 0.0f, 10.0f, 0.0f, 1.0f, 7.0f, "" },
    { 66, "distMix", "Distortion Mix", Kind::continuous, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, "" },
    { 67, "distStereo", "Distortion Stereo", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, "" },
    { 68, "distOversample", "Distortion Oversample", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, "" },
    { 69, "distFilterOn", "Distortion Filter On", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, "" },
    { 70, "distFilterType", "Distortion Filter Type", Kind::choice, 0.0f, 2.0f, 1.0f, 1.0f, 0.0f,
      "Lowpass|Bandpass|Highpass" },
    { 71, "distFilterFreq", "Distortion Filter Freq", Kind::continuous, 20.0f, 20000.0f, 1.0f, 0.3f, 2000.0f, "" },
    { 72, "distFilterRes", "Distortion Filter Resonance", Kind::continuous, 0.0f, 10.0f, 0.0f, 1.0f, 0.0f, "" },
    { 73, "delayOn", "Delay On", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, "" },
    { 74, "delayTime", "Delay Time", Kind::continuous, 0.01f, 1.5f, 0.0f, 1.0f, 0.3f, "" },
    { 75, "delayFeedback", "Delay Feedback", Kind::continuous, 0.0f, 0.95f, 0.0f, 1.0f, 0.25f, "" },
    { 76, "delayMix", "Delay Mix", Kind::continuous, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, "" },
    { 77, "chorusOn", "Chorus On", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, "" },
    { 78, "chorusRate", "Chorus Rate", Kind::continuous, 0.05f, 8.0f, 0.001f, 0.4f, 1.0f, "" },
    { 79, "chorusDepth", "Chorus Depth", Kind::continuous, 0.0f, 1.0f, 0.0f, 1.0f, 0.3f, "" },
    { 80, "chorusMix", "Chorus Mix", Kind::continuous, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, "" },
    { 81, "flangerOn", "Flanger On", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, "" },
    { 82, "flangerRate", "Flanger Rate", Kind::continuous, 0.02f, 5.0f, 0.001f, 0.4f, 0.25f, "" },
    { 83, "flangerDepth", "Flanger Depth", Kind::continuous, 0.0f, 1.0f, 0.0f, 1.0f, 0.5f, "" },
    { 84, "flangerFeedback", "Flanger Feedback", Kind::continuous, 0.0f, 0.9f, 0.0f, 1.0f, 0.4f, "" },
    { 85, "flangerMix", "Flanger Mix", Kind::continuous, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, "" },
    { 86, "reverbOn", "Reverb On", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, "" },
    { 87, "reverbSize", "Reverb Size", Kind::continuous, 0.0f, 10.0f, 0.0f, 1.0f, 5.0f, "" },
    { 88, "reverbDecay", "Reverb Decay", Kind::continuous, 0.6f, 8.0f, 0.01f, 0.4f, 1.72f, "" },
    { 89, "reverbMix", "Reverb Mix", Kind::continuous, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, "" },
    { 90, "reverbPreDelay", "Reverb Pre-Delay", Kind::continuous, 0.0f, 200.0f, 0.0f, 1.0f, 0.0f, "" },
    { 91, "reverbLowCut", "Reverb Low Cut", Kind::continuous, 20.0f, 1000.0f, 1.0f, 0.4f, 20.0f, "" },
    { 92, "reverbHighCut", "Reverb High Cut", Kind::continuous, 1000.0f, 20000.0f, 1.0f, 0.4f, 20000.0f, "" },
    { 93, "reverbWidth", "Reverb Width", Kind::continuous, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, "" },
    { 94, "reverbFreeze", "Reverb Freeze", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, "" },
    { 95, "bpm", "BPM", Kind::continuous, 40.0f, 240.0f, 0.0f, 1.0f, 120.0f, "" },
    { 96, "delaySync", "Delay Sync", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, "" },
    { 97, "delayDivision", "Delay Division", Kind::choice, 0.0f, 6.0f, 1.0f, 1.0f, 2.0f,
      "1/1|1/2|1/4|1/8|1/16|1/8t|1/4t" },
    { 98, "arpOn", "Arp On", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, "" },
    { 99, "arpMode", "Arp Mode", Kind::choice, 0.0f, 3.0f, 1.0f, 1.0f, 0.0f, "Up|Down|Up-Down|Random" },
    { 100, "arpRate", "Arp Rate", Kind::continuous, 1.0f, 20.0f, 0.01f, 0.4f, 8.0f, "" },
    { 101, "arpSync", "Arp Sync", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, "" },
    { 102, "arpDivision", "Arp Division", Kind::choice, 0.0f, 6.0f, 1.0f, 1.0f, 2.0f,
      "1/1|1/2|1/4|1/8|1/16|1/8t|1/4t" },
    { 103, "arpOctaves", "Arp Octaves", Kind::choice, 0.0f, 2.0f, 1.0f, 1.0f, 0.0f, "1|2|3" },
    { 104, "arpSwing", "Arp Swing", Kind::continuous, 0.0f, 90.0f, 0.0f, 1.0f, 0.0f, "" },
    { 105, "arpGate", "Arp Gate", Kind::continuous, 5.0f, 100.0f, 0.0f, 1.0f, 100.0f, "" },
    { 106, "modOn", "Modulation On", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, "" },
    { 107, "lfo1Rate", "LFO 1 Rate", Kind::continuous, 0.05f, 40.0f, 0.001f, 0.4f, 2.0f, "" },
    { 108, "lfo1Shape", "LFO 1 Shape", Kind::choice, 0.0f, 3.0f, 1.0f, 1.0f, 0.0f, "Sine|Square|Triangle|Random" },
    { 109, "lfo1Amount", "LFO 1 Amount", Kind::continuous, 0.0f, 20.0f, 0.0f, 1.0f, 5.0f, "" },
    { 110, "lfo1Division", "LFO 1 Division", Kind::choice, 0.0f, 6.0f, 1.0f, 1.0f, 2.0f,
      "1/1|1/2|1/4|1/8|1/16|1/8t|1/4t" },
    { 111, "lfo1ModWheelLink", "LFO1 Mod Wheel Link", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, "" },
    { 112, "lfo2Rate", "LFO 2 Rate", Kind::continuous, 0.05f, 40.0f, 0.001f, 0.4f, 4.0f, "" },
    { 113, "lfo2Shape", "LFO 2 Shape", Kind::choice, 0.0f, 3.0f, 1.0f, 1.0f, 0.0f, "Sine|Square|Triangle|Random" },
    { 114, "lfo2Amount", "LFO 2 Amount", Kind::continuous, 0.0f, 20.0f, 0.0f, 1.0f, 5.0f, "" },
    { 115, "lfo2Division", "LFO 2 Division", Kind::choice, 0.0f, 6.0f, 1.0f, 1.0f, 2.0f,
      "1/1|1/2|1/4|1/8|1/16|1/8t|1/4t" },
    { 116, "lfo2ModWheelLink", "LFO2 Mod Wheel Link", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, "" },
    { 117, "modSync", "Mod Sync", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, "" },
    { 118, "modWheel", "Mod Wheel", Kind::continuous, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, "" },
    { 119, "masterTune", "Master Tune", Kind::continuous, -12.0f, 12.0f, 0.0f, 1.0f, 0.0f, "" },
    { 120, "pitchWheel", "Pitch Wheel", Kind::continuous, -1.0f, 1.0f, 0.0f, 1.0f, 0.0f, "" },
    { 121, "pitchBendRange", "Pitch Bend Range", Kind::choice, 0.0f, 24.0f, 1.0f, 1.0f, 2.0f,
      "0|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21|22|23|24" },
};
} // namespace

// Walks the table row by row and checks every property a host or a saved session depends on, so
// that reordering, renaming or retuning any parameter fails here.
TEST (Parameters, LayoutMatchesTheTableInOrder)
{
    // Construction alone builds the parameters; nothing in this test needs prepareToPlay.
    MyrtoneAudioProcessor proc;
    const auto& params = proc.getParameters();
    // An ASSERT ends the test on a count mismatch, so every index in the table is in bounds for
    // params below.
    ASSERT_EQ (params.size(), 122);

    // Each row names its own index, so the loop does not rely on the rows being sorted.
    for (const auto& e : expectedParameters)
    {
        // Tags any failure inside this iteration with the row's ID.
        SCOPED_TRACE (e.id);
        // A parameter that is not a RangedAudioParameter comes back null and stops the test before
        // it is dereferenced.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[e.index]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), e.id);
        EXPECT_EQ (p->getName (100), e.name);
        // Every parameter carries version hint 1.
        EXPECT_EQ (p->getVersionHint(), 1);
        // Every parameter must be automatable and none may be a meta-parameter.
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());
        // Units are not put in the label; they come from myr::unitOf, which the third test checks.
        EXPECT_TRUE (p->getLabel().isEmpty());

        // A reference into the parameter; the range is not copied.
        const auto& range = p->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, e.min);
        EXPECT_FLOAT_EQ (range.end, e.max);
        EXPECT_FLOAT_EQ (range.interval, e.interval);
        EXPECT_FLOAT_EQ (range.skew, e.skew);
        // Skew counts from the range's start, not out from its centre.
        EXPECT_FALSE (range.symmetricSkew);
        // Skewed ranges store their default through the normalised form, so allow float rounding.
        EXPECT_NEAR (proc.getValueTreeState().getRawParameterValue (e.id)->load(), e.def,
                     1.0e-5f + std::abs (e.def) * 1.0e-6f);

        // The row's kind decides which concrete class the parameter must be.
        switch (e.kind)
        {
        case Kind::continuous:
            // A continuous row that was built as a bool or a choice fails this cast.
            EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (p), nullptr);
            // A continuous row needs only the class check.
            break;
        case Kind::toggle:
            // Toggle rows need only the class check; their 0..1 step-1 range was already compared
            // above.
            EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (p), nullptr);
            break;
        // Only this branch compares labels.
        case Kind::choice:
        {
            // ASSERT rather than EXPECT, because c is dereferenced on the next line.
            auto* c = dynamic_cast<juce::AudioParameterChoice*> (p);
            ASSERT_NE (c, nullptr);
            // Label order matters: "Saw|Square|Triangle" and "Square|Saw|Triangle" differ, and
            // each label's position is its raw value.
            EXPECT_EQ (c->choices.joinIntoString ("|"), e.choices);
            // Leaves the braced choice case.
            break;
        }
        }
    }
}

// Sets raw values through convertTo0to1 and setValueNotifyingHost, as a host would, and checks
// that the stored raw value has been snapped to the interval and clamped into the range.
TEST (Parameters, RangesSnapAndClampThroughTheNormalisedInterface)
{
    // A fresh processor for each run; construction alone is enough here too.
    MyrtoneAudioProcessor proc;
    // One raw value to set and the raw value expected back.
    struct Case
    {
        // Looked up in the value tree state.
        const char* id;
        // Raw (denormalised) values, not normalised ones.
        float set, expected;
    };
    // Traced through the table: osc1Voices has interval 1, so 7.4 gives 7; delayTime tops out at
    // 1.5, so 1.6 gives 1.5; subOctave bottoms out at -2, so -3 gives -2; filterCutoff has
    // interval 1, so 1000.4 gives 1000; lfo1Rate has interval 0.001, so 2.00049 gives 2.0;
    // reverbDecay has interval 0.01, so 1.724 gives 1.72.
    const Case cases[] = { { "osc1Voices", 7.4f, 7.0f },   { "delayTime", 1.6f, 1.5f },
                           { "subOctave", -3.0f, -2.0f },  { "filterCutoff", 1000.4f, 1000.0f },
                           { "lfo1Rate", 2.00049f, 2.0f }, { "reverbDecay", 1.724f, 1.72f } };
    // The cases share one processor; each sets a different parameter, so they do not affect one
    // another.
    for (const auto& c : cases)
    {
        // Tags failures with the ID.
        SCOPED_TRACE (c.id);
        // Every case ID is in the table, so the lookup finds a parameter.
        auto* p = proc.getValueTreeState().getParameter (c.id);
        // The value passes through the normalised form, where the range snaps and clamps it before
        // it is stored.
        p->setValueNotifyingHost (p->convertTo0to1 (c.set));
        // The 1e-4 tolerance absorbs float error from the normalised round trip, including on
        // skewed ranges such as filterCutoff and reverbDecay.
        EXPECT_NEAR (proc.getValueTreeState().getRawParameterValue (c.id)->load(), c.expected, 1.0e-4f);
    }
}

// Units of raw values (the LV2 description's units:unit); the host parameters themselves carry no label.
TEST (Parameters, UnitsOfRawValues)
{
    // unitOf takes a parameter ID and returns a C string, compared by content with EXPECT_STREQ.
    EXPECT_STREQ (myr::unitOf ("filterCutoff"), "Hz");
    EXPECT_STREQ (myr::unitOf ("masterVolume"), "dB");
    EXPECT_STREQ (myr::unitOf ("delayTime"), "s");
    EXPECT_STREQ (myr::unitOf ("reverbPreDelay"), "ms");
    EXPECT_STREQ (myr::unitOf ("arpGate"), "%");
    EXPECT_STREQ (myr::unitOf ("osc1Tune"), "st");
    // Tune is in semitones and detune in cents, so the two oscillator controls carry different
    // units.
    EXPECT_STREQ (myr::unitOf ("osc1Detune"), "ct");
    EXPECT_EQ (myr::unitOf ("glide"), nullptr);     // 0..10, shown in ms through a curve
    EXPECT_EQ (myr::unitOf ("distMix"), nullptr);   // 0..1, shown in %
    EXPECT_EQ (myr::unitOf ("osc1On"), nullptr);    // a switch
    EXPECT_EQ (myr::unitOf ("voiceMode"), nullptr); // a choice
    // An unknown ID gives nullptr, the same as a known parameter without a unit.
    EXPECT_EQ (myr::unitOf ("noSuchParameter"), nullptr);
    // parameterUnits is a fixed array; adding or removing a unit entry means updating this count
    // of 34.
    EXPECT_EQ (std::size (myr::parameterUnits), 34u);
}
