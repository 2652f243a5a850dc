#include "Parameters.h"

namespace myr
{
const juce::StringArray divisionChoices { "1/1", "1/2", "1/4", "1/8", "1/16", "1/8t", "1/4t" };

namespace
{
using Layout = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

void addFloat (Layout& list, const char* id, const char* name, float min, float max, float def)
{
    list.push_back (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name,
                                                                 juce::NormalisableRange<float> (min, max), def));
}

void addStepped (Layout& list, const char* id, const char* name, float min, float max, float step, float skew,
                 float def)
{
    list.push_back (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { id, 1 }, name, juce::NormalisableRange<float> (min, max, step, skew), def));
}

void addChoice (Layout& list, const char* id, const char* name, const juce::StringArray& choices, int def)
{
    list.push_back (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, 1 }, name, choices, def));
}

void addBool (Layout& list, const char* id, const char* name, bool def)
{
    list.push_back (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 1 }, name, def));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    Layout p;
    const juce::StringArray waves { "Saw", "Square", "Triangle" };
    const juce::StringArray slopes { "12", "24", "36", "48" };
    const juce::StringArray lfoShapes { "Sine", "Square", "Triangle", "Random" };
    const juce::StringArray filterModes { "Lowpass", "Bandpass", "Highpass" };

    addFloat (p, "masterVolume", "Master Volume", -24.0f, 6.0f, 0.0f);
    addChoice (p, "voiceMode", "Voice Mode", { "Poly", "Unison", "Mono" }, 2);
    addFloat (p, "glide", "Glide", 0.0f, 10.0f, 0.0f);

    addBool (p, "osc1On", "Osc 1 On", true);
    addChoice (p, "osc1Wave", "Osc 1 Wave", waves, 0);
    addFloat (p, "osc1Tune", "Osc 1 Tune", -12.0f, 12.0f, 0.0f);
    addFloat (p, "osc1Detune", "Osc 1 Detune", -50.0f, 50.0f, 0.0f);
    addFloat (p, "osc1Octave", "Osc 1 Octave", -2.0f, 2.0f, 0.0f);
    addStepped (p, "osc1Voices", "Osc 1 Voices", 1.0f, 16.0f, 1.0f, 1.0f, 1.0f);
    addFloat (p, "osc1Spread", "Osc 1 Spread", 0.0f, 100.0f, 15.0f);
    addBool (p, "osc2On", "Osc 2 On", true);
    addChoice (p, "osc2Wave", "Osc 2 Wave", waves, 0);
    addFloat (p, "osc2Tune", "Osc 2 Tune", -12.0f, 12.0f, 0.0f);
    addFloat (p, "osc2Detune", "Osc 2 Detune", -50.0f, 50.0f, 0.0f);
    addFloat (p, "osc2Octave", "Osc 2 Octave", -2.0f, 2.0f, 0.0f);
    addStepped (p, "osc2Voices", "Osc 2 Voices", 1.0f, 16.0f, 1.0f, 1.0f, 1.0f);
    addFloat (p, "osc2Spread", "Osc 2 Spread", 0.0f, 100.0f, 15.0f);
    addBool (p, "osc2Sync", "Osc 2 Sync", false);
    addFloat (p, "fmAmount", "FM Amount", 0.0f, 10.0f, 0.0f);
    addBool (p, "subNoiseOn", "Sub/Noise On", true);
    addChoice (p, "subWave", "Sub Wave", { "Square", "Sine", "Triangle" }, 0);
    addFloat (p, "subOctave", "Sub Octave", -2.0f, -1.0f, -1.0f);
    addChoice (p, "noiseColor", "Noise Color", { "White", "Pink", "Red", "Blue" }, 1);

    addFloat (p, "mixOsc1", "Mix Osc 1", 0.0f, 10.0f, 7.0f);
    addFloat (p, "mixOsc2", "Mix Osc 2", 0.0f, 10.0f, 0.0f);
    addFloat (p, "mixSub", "Mix Sub", 0.0f, 10.0f, 0.0f);
    addFloat (p, "mixNoise", "Mix Noise", 0.0f, 10.0f, 0.0f);
    addFloat (p, "ringModMix", "Ring Mod Mix", 0.0f, 10.0f, 0.0f);

    addBool (p, "filterOn", "Filter On", true);
    addStepped (p, "filterCutoff", "Filter Cutoff", 20.0f, 20000.0f, 1.0f, 0.3f, 20000.0f);
    addFloat (p, "filterResonance", "Filter Resonance", 0.0f, 10.0f, 0.0f);
    addChoice (p, "filterMode", "Filter Mode", filterModes, 0);
    addFloat (p, "envAttack", "Amp Attack", 0.0f, 10.0f, 0.0f);
    addFloat (p, "envDecay", "Amp Decay", 0.0f, 10.0f, 7.49f);
    addFloat (p, "envSustain", "Amp Sustain", 0.0f, 10.0f, 6.5f);
    addFloat (p, "envRelease", "Amp Release", 0.0f, 10.0f, 6.8f);
    addFloat (p, "filterEnvAttack", "Filter Env Attack", 0.0f, 10.0f, 0.0f);
    addFloat (p, "filterEnvDecay", "Filter Env Decay", 0.0f, 10.0f, 7.49f);
    addFloat (p, "filterEnvSustain", "Filter Env Sustain", 0.0f, 10.0f, 6.5f);
    addFloat (p, "filterEnvRelease", "Filter Env Release", 0.0f, 10.0f, 6.8f);
    addBool (p, "pitchEnvOn", "Pitch Env On", false);
    addFloat (p, "pitchEnvAttack", "Pitch Env Attack", 0.0f, 10.0f, 0.0f);
    addFloat (p, "pitchEnvDecay", "Pitch Env Decay", 0.0f, 10.0f, 7.49f);
    addFloat (p, "pitchEnvSustain", "Pitch Env Sustain", 0.0f, 10.0f, 0.0f);
    addFloat (p, "pitchEnvRelease", "Pitch Env Release", 0.0f, 10.0f, 6.8f);

    addBool (p, "eqOn", "EQ On", true);
    addChoice (p, "eqLowType", "EQ Low Type", { "Shelf", "High Pass" }, 0);
    addStepped (p, "eqLowFreq", "EQ Low Freq", 20.0f, 1000.0f, 1.0f, 0.4f, 120.0f);
    addFloat (p, "eqLowGain", "EQ Low Gain", -24.0f, 24.0f, 0.0f);
    addFloat (p, "eqLowQ", "EQ Low Q", 0.2f, 12.0f, 0.707f);
    addChoice (p, "eqLowSlope", "EQ Low Slope", slopes, 1);
    addFloat (p, "eqLowMidFreq", "EQ Low Mid Freq", 100.0f, 2000.0f, 400.0f);
    addFloat (p, "eqLowMidGain", "EQ Low Mid Gain", -24.0f, 24.0f, 0.0f);
    addFloat (p, "eqLowMidQ", "EQ Low Mid Q", 0.2f, 24.0f, 0.9f);
    addFloat (p, "eqHiMidFreq", "EQ Hi Mid Freq", 500.0f, 8000.0f, 2500.0f);
    addFloat (p, "eqHiMidGain", "EQ Hi Mid Gain", -24.0f, 24.0f, 0.0f);
    addFloat (p, "eqHiMidQ", "EQ Hi Mid Q", 0.2f, 24.0f, 0.9f);
    addChoice (p, "eqHighType", "EQ High Type", { "Shelf", "Low Pass" }, 0);
    addStepped (p, "eqHighFreq", "EQ High Freq", 500.0f, 20000.0f, 1.0f, 0.4f, 8000.0f);
    addFloat (p, "eqHighGain", "EQ High Gain", -24.0f, 24.0f, 0.0f);
    addFloat (p, "eqHighQ", "EQ High Q", 0.2f, 12.0f, 0.707f);
    addChoice (p, "eqHighSlope", "EQ High Slope", slopes, 1);

    addBool (p, "distOn", "Distortion On", true);
    addChoice (p, "distType", "Distortion Type", { "Soft", "Hard", "Overdrive", "Fold", "Tube", "Bitcrush" }, 0);
    addFloat (p, "distDrive", "Distortion Drive", 0.0f, 10.0f, 0.0f);
    addFloat (p, "distTone", "Distortion Tone", 0.0f, 10.0f, 7.0f);
    addFloat (p, "distMix", "Distortion Mix", 0.0f, 1.0f, 0.0f);
    addBool (p, "distStereo", "Distortion Stereo", false);
    addBool (p, "distOversample", "Distortion Oversample", false);
    addBool (p, "distFilterOn", "Distortion Filter On", false);
    addChoice (p, "distFilterType", "Distortion Filter Type", filterModes, 0);
    addStepped (p, "distFilterFreq", "Distortion Filter Freq", 20.0f, 20000.0f, 1.0f, 0.3f, 2000.0f);
    addFloat (p, "distFilterRes", "Distortion Filter Resonance", 0.0f, 10.0f, 0.0f);

    addBool (p, "delayOn", "Delay On", true);
    addFloat (p, "delayTime", "Delay Time", 0.01f, 1.5f, 0.3f);
    addFloat (p, "delayFeedback", "Delay Feedback", 0.0f, 0.95f, 0.25f);
    addFloat (p, "delayMix", "Delay Mix", 0.0f, 1.0f, 0.0f);
    addBool (p, "chorusOn", "Chorus On", true);
    addStepped (p, "chorusRate", "Chorus Rate", 0.05f, 8.0f, 0.001f, 0.4f, 1.0f);
    addFloat (p, "chorusDepth", "Chorus Depth", 0.0f, 1.0f, 0.3f);
    addFloat (p, "chorusMix", "Chorus Mix", 0.0f, 1.0f, 0.0f);
    addBool (p, "flangerOn", "Flanger On", true);
    addStepped (p, "flangerRate", "Flanger Rate", 0.02f, 5.0f, 0.001f, 0.4f, 0.25f);
    addFloat (p, "flangerDepth", "Flanger Depth", 0.0f, 1.0f, 0.5f);
    addFloat (p, "flangerFeedback", "Flanger Feedback", 0.0f, 0.9f, 0.4f);
    addFloat (p, "flangerMix", "Flanger Mix", 0.0f, 1.0f, 0.0f);
    addBool (p, "reverbOn", "Reverb On", true);
    addFloat (p, "reverbSize", "Reverb Size", 0.0f, 10.0f, 5.0f);
    addStepped (p, "reverbDecay", "Reverb Decay", 0.6f, 8.0f, 0.01f, 0.4f, 1.72f);
    addFloat (p, "reverbMix", "Reverb Mix", 0.0f, 1.0f, 0.0f);
    addFloat (p, "reverbPreDelay", "Reverb Pre-Delay", 0.0f, 200.0f, 0.0f);
    addStepped (p, "reverbLowCut", "Reverb Low Cut", 20.0f, 1000.0f, 1.0f, 0.4f, 20.0f);
    addStepped (p, "reverbHighCut", "Reverb High Cut", 1000.0f, 20000.0f, 1.0f, 0.4f, 20000.0f);
    addFloat (p, "reverbWidth", "Reverb Width", 0.0f, 1.0f, 1.0f);
    addBool (p, "reverbFreeze", "Reverb Freeze", false);

    addFloat (p, "bpm", "BPM", 40.0f, 240.0f, 120.0f);
    addBool (p, "delaySync", "Delay Sync", false);
    addChoice (p, "delayDivision", "Delay Division", divisionChoices, 2);
    addBool (p, "arpOn", "Arp On", false);
    addChoice (p, "arpMode", "Arp Mode", { "Up", "Down", "Up-Down", "Random" }, 0);
    addStepped (p, "arpRate", "Arp Rate", 1.0f, 20.0f, 0.01f, 0.4f, 8.0f);
    addBool (p, "arpSync", "Arp Sync", false);
    addChoice (p, "arpDivision", "Arp Division", divisionChoices, 2);
    addChoice (p, "arpOctaves", "Arp Octaves", { "1", "2", "3" }, 0);
    addFloat (p, "arpSwing", "Arp Swing", 0.0f, 90.0f, 0.0f);
    addFloat (p, "arpGate", "Arp Gate", 5.0f, 100.0f, 100.0f);

    addBool (p, "modOn", "Modulation On", true);
    addStepped (p, "lfo1Rate", "LFO 1 Rate", 0.05f, 40.0f, 0.001f, 0.4f, 2.0f);
    addChoice (p, "lfo1Shape", "LFO 1 Shape", lfoShapes, 0);
    addFloat (p, "lfo1Amount", "LFO 1 Amount", 0.0f, 20.0f, 5.0f);
    addChoice (p, "lfo1Division", "LFO 1 Division", divisionChoices, 2);
    addBool (p, "lfo1ModWheelLink", "LFO1 Mod Wheel Link", false);
    addStepped (p, "lfo2Rate", "LFO 2 Rate", 0.05f, 40.0f, 0.001f, 0.4f, 4.0f);
    addChoice (p, "lfo2Shape", "LFO 2 Shape", lfoShapes, 0);
    addFloat (p, "lfo2Amount", "LFO 2 Amount", 0.0f, 20.0f, 5.0f);
    addChoice (p, "lfo2Division", "LFO 2 Division", divisionChoices, 2);
    addBool (p, "lfo2ModWheelLink", "LFO2 Mod Wheel Link", false);
    addBool (p, "modSync", "Mod Sync", false);
    addFloat (p, "modWheel", "Mod Wheel", 0.0f, 1.0f, 0.0f);
    addFloat (p, "masterTune", "Master Tune", -12.0f, 12.0f, 0.0f);
    addFloat (p, "pitchWheel", "Pitch Wheel", -1.0f, 1.0f, 0.0f);

    juce::StringArray bendRanges;
    for (int i = 0; i <= 24; ++i)
        bendRanges.add (juce::String (i));
    addChoice (p, "pitchBendRange", "Pitch Bend Range", bendRanges, 2);

    return { p.begin(), p.end() };
}
} // namespace myr
