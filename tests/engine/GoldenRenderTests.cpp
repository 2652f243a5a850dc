// Whole-instrument golden renders: five short performances through the real processor, compared sample by
// sample with the files under tests/data/golden. Any change to the sound, however small, fails here.
//
// Regenerate (only for an intended change of sound, and say so in the commit):
//   MYRTONE_REGENERATE_GOLDEN=1 build/release/tests/myrtone-tests --gtest_filter='GoldenRender.*'

#include "DSP/Simd/LaneWidth.h"
#include "Plugin/PluginProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kSamples = 12000; // 0.25 s at 48 kHz
constexpr juce::int64 kSeed = 1;

// Exact: the engine is plain IEEE single and double arithmetic without fast-math, and the files made by GCC's
// release build are reproduced bit for bit by clang's sanitiser build too.
constexpr float kTolerance = 0.0f;

struct TimedMessage
{
    int sample;
    juce::MidiMessage message;
};

struct GoldenCase
{
    const char* name;
    std::vector<std::pair<const char*, float>> settings;
    std::vector<TimedMessage> midi;
    bool allCables = false;
};

void PrintTo (const GoldenCase& c, std::ostream* os)
{
    *os << c.name;
}

juce::MidiMessage on (int note)
{
    return juce::MidiMessage::noteOn (1, note, (juce::uint8) 100);
}
juce::MidiMessage off (int note)
{
    return juce::MidiMessage::noteOff (1, note);
}

std::vector<TimedMessage> chord (std::initializer_list<int> notes, int offAt)
{
    std::vector<TimedMessage> m;
    for (int n : notes)
        m.push_back ({ 0, on (n) });
    for (int n : notes)
        m.push_back ({ offAt, off (n) });
    return m;
}

std::vector<GoldenCase> goldenCases()
{
    const auto eightNotes = chord ({ 48, 55, 60, 64, 67, 72, 76, 79 }, 7200);
    return {
        // Released at 0.15 s so the file holds attack, decay and release.
        { "default-one-note", {}, { { 0, on (60) }, { 7200, off (60) } } },
        { "poly-chord", { { "voiceMode", 0 } }, eightNotes },
        // FM stays at 0.5 and the master at -12 dB: from FM 1 up, the 60 cables drive the voices into the
        // +40 dBFS output ceiling for most of the render, and a file pinned at the ceiling would hide the voices.
        { "heaviest-everything",
          {
              { "voiceMode", 0 },       { "osc1Voices", 16 },   { "osc2Voices", 16 },    { "filterResonance", 10 },
              { "filterCutoff", 1200 }, { "fmAmount", 0.5f },   { "osc2Sync", 1 },       { "pitchEnvOn", 1 },
              { "mixOsc2", 6 },         { "mixSub", 4 },        { "mixNoise", 2 },       { "ringModMix", 3 },
              { "distDrive", 5 },       { "distMix", 0.5f },    { "distOversample", 1 }, { "distFilterOn", 1 },
              { "distStereo", 1 },      { "delayTime", 0.04f }, { "delayMix", 0.3f },    { "chorusMix", 0.4f },
              { "flangerMix", 0.3f },   { "reverbMix", 0.3f },  { "eqLowType", 1 },      { "eqHighType", 1 },
              { "eqLowSlope", 3 },      { "eqHighSlope", 3 },   { "eqLowMidGain", 6 },   { "eqHiMidGain", -6 },
              { "masterVolume", -12 },
          },
          eightNotes,
          true },
        // Gate 50 % so that steps also end inside the render.
        { "arp-sixteenths-240bpm",
          { { "arpOn", 1 },
            { "arpSync", 1 },
            { "arpDivision", 4 },
            { "bpm", 240 },
            { "arpOctaves", 2 },
            { "arpGate", 50 } },
          { { 0, on (60) }, { 0, on (64) }, { 0, on (67) } } },
        // Legato up a fifth and back while the first key stays down: both glides, no re-trigger.
        { "mono-glide-legato",
          { { "voiceMode", 2 }, { "glide", 4 } },
          { { 0, on (48) }, { 2400, on (55) }, { 6000, off (55) }, { 9600, off (48) } } },
    };
}

juce::AudioBuffer<float> render (const GoldenCase& c)
{
    MyrtoneAudioProcessor proc;
    for (auto [id, value] : c.settings)
    {
        auto* p = proc.getValueTreeState().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }
    if (c.allCables)
        for (const char* source : { "LFO1_OUT", "LFO2_OUT", "ENV_OUT", "EG_OUT", "OSC1", "OSC2", "SUB", "NOISE", "GATE",
                                    "TRIG", "VEL", "KYBD" })
            for (const char* target : { "PITCH1", "PITCH2", "MOD3", "MOD4", "MIX_IN" })
                proc.connectPatch (source, target);
    proc.seedRandomGenerators (kSeed);
    proc.setPlayConfigDetails (0, 2, kRate, kBlock);
    proc.prepareToPlay (kRate, kBlock);

    juce::AudioBuffer<float> out (2, kSamples);
    juce::AudioBuffer<float> block (2, kBlock);
    for (int pos = 0; pos < kSamples; pos += kBlock)
    {
        const int n = std::min (kBlock, kSamples - pos);
        block.setSize (2, n, false, false, true);
        juce::MidiBuffer midi;
        for (const auto& m : c.midi)
            if (m.sample >= pos && m.sample < pos + n)
                midi.addEvent (m.message, m.sample - pos);
        proc.processBlock (block, midi);
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, pos, block, ch, 0, n);
    }
    return out;
}

juce::File goldenFile (const char* name)
{
    return juce::File (MYRTONE_TEST_DATA_DIR).getChildFile ("golden").getChildFile (juce::String (name) + ".wav");
}

void writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    auto stream = file.createOutputStream();
    ASSERT_NE (stream, nullptr) << file.getFullPathName();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), kRate, 2, 32, {}, 0));
    ASSERT_NE (writer, nullptr);
    stream.release(); // the writer owns it now
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()));
}

bool readWav (const juce::File& file, juce::AudioBuffer<float>& audio)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr || reader->numChannels != 2 || reader->lengthInSamples != kSamples)
        return false;
    audio.setSize (2, kSamples);
    return reader->read (&audio, 0, kSamples, 0, true, true);
}

class GoldenRender : public ::testing::TestWithParam<GoldenCase>
{
};

TEST_P (GoldenRender, MatchesStoredFileSampleBySample)
{
    const auto& c = GetParam();
    const auto rendered = render (c);
    const auto file = goldenFile (c.name);

    if (const char* regenerate = std::getenv ("MYRTONE_REGENERATE_GOLDEN");
        regenerate != nullptr && juce::String (regenerate) == "1")
    {
        writeWav (file, rendered);
        std::printf ("regenerated %s\n", file.getFullPathName().toRawUTF8());
    }

    juce::AudioBuffer<float> expected;
    ASSERT_TRUE (readWav (file, expected))
        << "cannot read " << file.getFullPathName() << " as 2-channel float WAV of " << kSamples << " samples";

    // A render that went silent would match a silent file: the stored sound must be there.
    EXPECT_GT (expected.getMagnitude (0, kSamples), 0.01f);

    for (int ch = 0; ch < 2; ++ch)
    {
        const float* want = expected.getReadPointer (ch);
        const float* got = rendered.getReadPointer (ch);
        int firstDiff = -1;
        float maxDiff = 0.0f;
        for (int i = 0; i < kSamples; ++i)
        {
            const float d = std::abs (got[i] - want[i]);
            if (! (d <= kTolerance))
            {
                firstDiff = firstDiff < 0 ? i : firstDiff;
                maxDiff = std::isnan (d) ? d : std::max (maxDiff, d);
            }
        }
        EXPECT_EQ (firstDiff, -1) << c.name << ", channel " << ch << ": first difference at sample " << firstDiff
                                  << " (got " << got[std::max (firstDiff, 0)] << ", stored "
                                  << want[std::max (firstDiff, 0)] << "), largest " << maxDiff;
    }
}

// Voices four to a register give exactly what eight to a register give (where the processor has those).
TEST_P (GoldenRender, FourLanesMatchTheFullWidth)
{
    const auto& c = GetParam();
    const auto wide = render (c);
    const myr::ScopedVoiceLaneWidth four (4);
    const auto narrow = render (c);
    int differ = 0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < kSamples; ++i)
            differ += juce::exactlyEqual (wide.getSample (ch, i), narrow.getSample (ch, i)) ? 0 : 1;
    EXPECT_EQ (differ, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P (Instrument, GoldenRender, ::testing::ValuesIn (goldenCases()),
                          [] (const auto& testInfo)
                          {
                              auto name = juce::String (testInfo.param.name).replaceCharacter ('-', '_');
                              return name.toStdString();
                          });
} // namespace
