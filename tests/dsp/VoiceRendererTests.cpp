#include "VoiceTestFixture.h"

#include "DSP/Simd/LaneWidth.h"
#include "DSP/VoiceRenderer.h"

#include <array>
#include <cstring>

using namespace myr;
using namespace myr::test;

namespace
{
constexpr int kVoices = 6;  // two groups of lanes, one part full
constexpr int kBlock = 300; // not a whole number of runs

// The eight monitor taps of one block.
struct Taps
{
    Taps()
    {
        for (auto& b : buffers)
            b.assign ((size_t) kBlock, 0.0f);
        view = { buffers[0].data(), buffers[1].data(), buffers[2].data(), buffers[3].data(),
                 buffers[4].data(), buffers[5].data(), buffers[6].data(), buffers[7].data() };
    }
    std::array<std::vector<float>, 8> buffers;
    VoiceMonitorBuffers view;
};

// The plain way: each voice in turn, sample by sample, its filter through VoiceFilter::process; voice 0 lends its
// taps to the others when `taps` is given.
void renderOneByOne (std::array<Voice, kVoices>& voices, juce::AudioBuffer<float>& buffer, const VoiceParams& params,
                     uint64_t mask = 0, const float* lfo = nullptr, Taps* taps = nullptr)
{
    std::vector<float> mix (kBlock), cutoff (kBlock), amp (kBlock);
    for (size_t k = 0; k < voices.size(); ++k)
    {
        auto& voice = voices[k];
        if (! voice.active)
        {
            if (k == 0 && taps != nullptr)
                voice.writeIdleMonitorTaps (taps->view, kBlock);
            continue;
        }
        const auto block = voice.beginBlock (params, mask);
        voice.renderControls (block, params, 0, kBlock, lfo, nullptr, k > 0 && taps ? &taps->view : nullptr,
                              k == 0 && taps ? &taps->view : nullptr, mix.data(), cutoff.data(), amp.data());
        for (int j = 0; j < kBlock; ++j)
        {
            const float filtered =
                block.settings.filterOn ? voice.filter.process (mix[(size_t) j], cutoff[(size_t) j]) : mix[(size_t) j];
            const float y = filtered * block.settings.masterGain * amp[(size_t) j];
            buffer.getWritePointer (0)[j] += y;
            buffer.getWritePointer (1)[j] += y;
        }
        voice.endBlock();
    }
}
} // namespace

// Voices rendered together (their oscillators and filters side by side) give exactly the samples of the voices one
// by one, for every shape, unison, sync, FM, ring, pitch envelope, glide, noise colour and filter mode, while
// voices start, end and leave part groups behind, and while sources that nobody heard are opened.
TEST (VoiceRenderer, TogetherEqualsOneByOne)
{
    const struct
    {
        const char* name;
        void (*set) (VoicePatch&);
    } cases[] = {
        { "default patch", [] (VoicePatch&) {} },
        { "low-pass, resonant", [] (VoicePatch& p) { p.filterResonance = 7.0f; } },
        { "band-pass", [] (VoicePatch& p) { p.filterMode = 1.0f, p.filterResonance = 4.0f; } },
        { "high-pass", [] (VoicePatch& p) { p.filterMode = 2.0f, p.filterResonance = 9.0f; } },
        { "filter off", [] (VoicePatch& p) { p.filterOn = 0.0f; } },
        { "square and triangle with unison", [] (VoicePatch& p)
          { p.osc1Wave = 1.0f, p.osc2Wave = 2.0f, p.osc1Voices = 5.0f, p.osc2Voices = 16.0f, p.osc2Spread = 60.0f; } },
        { "sines, sine sub, pink noise",
          [] (VoicePatch& p) { p.osc1Wave = 3.0f, p.osc2Wave = 3.0f, p.subWave = 1.0f, p.noiseColor = 1.0f; } },
        { "triangle sub, red and blue noise",
          [] (VoicePatch& p) { p.subWave = 2.0f, p.noiseColor = 2.0f, p.mixNoise = 6.0f; } },
        { "sync, FM and ring", [] (VoicePatch& p)
          { p.osc2Sync = 1.0f, p.fmAmount = 3.0f, p.ringModMix = 5.0f, p.osc2Tune = 7.0f, p.osc1Voices = 3.0f; } },
        { "pitch envelope", [] (VoicePatch& p) { p.pitchEnvOn = 1.0f, p.pitchEnvDecay = 2.0f; } },
        { "square oscillator 2 with sync, a sine sub and pink noise, unheard until opened",
          [] (VoicePatch& p)
          {
              p.osc2Wave = 1.0f, p.osc2Voices = 3.0f, p.osc2Sync = 1.0f, p.subWave = 1.0f, p.mixSub = 0.0f;
              p.mixNoise = 0.0f;
          } },
        { "white noise, unheard until opened", [] (VoicePatch& p) { p.noiseColor = 0.0f, p.mixNoise = 0.0f; } },
        { "red noise, unheard until opened", [] (VoicePatch& p) { p.noiseColor = 2.0f, p.mixNoise = 0.0f; } },
        { "blue noise, unheard until opened", [] (VoicePatch& p) { p.noiseColor = 3.0f, p.mixNoise = 0.0f; } },
    };

    // At each width of lanes (eight only where the processor has them).
    for (const int width : { 4, 8 })
        for (const auto& c : cases)
        {
            const ScopedVoiceLaneWidth limit (width);
            SCOPED_TRACE (::testing::Message() << c.name << ", " << voiceLaneWidth() << " lanes");
            VoicePatch patch;
            patch.filterCutoff = 800.0f;
            patch.filterEnvDecay = 3.0f; // the cutoff moves on every sample for a while
            patch.envRelease = 1.0f;
            patch.osc2On = 1.0f;
            patch.mixSub = 4.0f;
            patch.mixNoise = 2.0f;
            c.set (patch);
            const auto params = patch.params();

            std::array<Voice, kVoices> together, alone;
            for (int k = 0; k < kVoices; ++k)
            {
                together[(size_t) k].prepare (48000.0);
                together[(size_t) k].noteOn (40 + 5 * k, 0.5f + 0.08f * (float) k, params, 0.0f);
                if (k == 1)
                    together[1].glideTo (60, 1.0f, 0.02f); // a glide across the first blocks
                alone[(size_t) k] = together[(size_t) k];  // the same noise seed and state
            }
            std::array<VoiceJob, kVoices> jobs;
            for (int k = 0; k < kVoices; ++k)
                jobs[(size_t) k] = { &together[(size_t) k], nullptr, nullptr };

            juce::AudioBuffer<float> a (2, kBlock), b (2, kBlock);
            int mismatches = 0;
            for (int blockIndex = 0; blockIndex < 40; ++blockIndex)
            {
                if (blockIndex == 6 || blockIndex == 12) // two voices released, later two more
                    for (int k : { blockIndex / 6 - 1, blockIndex / 6 + 2 })
                    {
                        together[(size_t) k].release();
                        alone[(size_t) k].release();
                    }
                if (blockIndex
                    == 20) // sources that nobody heard so far (only their phases and states moved) are opened
                {
                    patch.mixOsc2 = 5.0f;
                    patch.mixSub = 6.0f;
                    patch.mixNoise = 3.0f;
                }
                a.clear();
                b.clear();
                renderVoices (jobs.data(), kVoices, a, 0, kBlock, params, nullptr, nullptr, 0);
                renderOneByOne (alone, b, params);
                for (int ch = 0; ch < 2; ++ch)
                    for (int j = 0; j < kBlock; ++j)
                        mismatches += juce::exactlyEqual (a.getSample (ch, j), b.getSample (ch, j)) ? 0 : 1;
            }
            EXPECT_EQ (mismatches, 0);
            int sounding = 0;
            for (const auto& v : together)
                sounding += v.active ? 1 : 0;
            EXPECT_EQ (sounding, 2) << "four released voices end, two keep sounding";
        }
}

// With cables the voices that read voice 0's taps run side by side after it, and give exactly its samples too.
TEST (VoiceRenderer, CablesTogetherEqualOneByOne)
{
    const auto cable = [] (int source, int target) { return uint64_t { 1 } << patchBit (source, target); };
    // LFO 1 to pitch 1 and cutoff, the amplitude envelope to pitch 2, the filter envelope and the keyboard to
    // the amplifier, voice 0's oscillator 1 and noise to the mix.
    const uint64_t mask =
        cable (0, 0) | cable (0, 2) | cable (2, 1) | cable (3, 3) | cable (11, 3) | cable (4, 4) | cable (7, 4);
    VoicePatch patch;
    patch.osc2On = 1.0f;
    patch.mixOsc2 = 6.0f;
    patch.filterResonance = 5.0f;
    patch.filterEnvDecay = 3.0f;
    patch.envRelease = 1.0f;
    const auto params = patch.params();

    std::vector<float> lfo (kBlock);
    for (int j = 0; j < kBlock; ++j)
        lfo[(size_t) j] = std::sin (0.05f * (float) j);

    for (const int width : { 4, 8 })
    {
        const ScopedVoiceLaneWidth limit (width);
        SCOPED_TRACE (::testing::Message() << voiceLaneWidth() << " lanes");
        std::array<Voice, kVoices> together, alone;
        for (int k = 0; k < kVoices; ++k)
        {
            together[(size_t) k].prepare (48000.0);
            together[(size_t) k].noteOn (45 + 4 * k, 0.9f - 0.1f * (float) k, params, 0.0f);
            alone[(size_t) k] = together[(size_t) k];
        }
        Taps tapsTogether, tapsAlone;
        std::array<VoiceJob, kVoices> jobs;
        for (int k = 0; k < kVoices; ++k)
            jobs[(size_t) k] = { &together[(size_t) k], k > 0 ? &tapsTogether.view : nullptr,
                                 k == 0 ? &tapsTogether.view : nullptr };

        juce::AudioBuffer<float> a (2, kBlock), b (2, kBlock);
        int mismatches = 0;
        for (int blockIndex = 0; blockIndex < 30; ++blockIndex)
        {
            if (blockIndex == 10)
                for (int k : { 0, 3 }) // voice 0 ends: the others read its idle taps
                {
                    together[(size_t) k].release();
                    alone[(size_t) k].release();
                }
            a.clear();
            b.clear();
            renderVoices (jobs.data(), kVoices, a, 0, kBlock, params, lfo.data(), nullptr, mask);
            renderOneByOne (alone, b, params, mask, lfo.data(), &tapsAlone);
            for (int ch = 0; ch < 2; ++ch)
                for (int j = 0; j < kBlock; ++j)
                    mismatches += juce::exactlyEqual (a.getSample (ch, j), b.getSample (ch, j)) ? 0 : 1;
        }
        EXPECT_EQ (mismatches, 0);
        EXPECT_GT (a.getMagnitude (0, 0, kBlock), 0.0f);
    }
}

// The engine keeps the block settings between render calls: a move of any voice knob, or of the MIDI pitch
// wheel, must reach them in the next call (a knob the cache left out would hold its old setting for ever).
TEST (VoiceBlockSettings, TheKeptSettingsFollowEveryKnob)
{
    const auto same = [] (const VoiceBlockSettings& a, const VoiceBlockSettings& b)
    {
        const float fa[] = { a.osc1Ratio, a.osc2Ratio, a.subRatio,   a.osc1Gain,        a.osc2Gain,  a.osc1Level,
                             a.osc2Level, a.subLevel,  a.noiseLevel, a.filterResonance, a.masterGain };
        const float fb[] = { b.osc1Ratio, b.osc2Ratio, b.subRatio,   b.osc1Gain,        b.osc2Gain,  b.osc1Level,
                             b.osc2Level, b.subLevel,  b.noiseLevel, b.filterResonance, b.masterGain };
        const int ia[] = {
            a.osc1Shape, a.osc2Shape, a.subShape, a.noiseColour, a.osc1Units, a.osc2Units, a.filterMode
        };
        const int ib[] = {
            b.osc1Shape, b.osc2Shape, b.subShape, b.noiseColour, b.osc1Units, b.osc2Units, b.filterMode
        };
        return std::memcmp (fa, fb, sizeof fa) == 0 && std::memcmp (ia, ib, sizeof ia) == 0 && a.filterOn == b.filterOn
               && std::memcmp (a.osc1IncrementPerHz, b.osc1IncrementPerHz, sizeof a.osc1IncrementPerHz) == 0
               && std::memcmp (a.osc2IncrementPerHz, b.osc2IncrementPerHz, sizeof a.osc2IncrementPerHz) == 0;
    };
    test::VoicePatch patch;
    patch.osc1Voices = 3.0f;
    patch.osc2Voices = 4.0f;
    auto params = patch.params();
    VoiceBlockSettingsCache kept;
    params.blockSettings = &kept;
    std::vector<std::atomic<float>*> knobs;
#define X_ROW(name, value) knobs.push_back (&patch.name);
    MYR_RECORD_ROWS_V
#undef X_ROW
    knobs.push_back (&patch.midiPitchBend);

    int stale = 0;
    for (auto* knob : knobs)
    {
        kept.read (params, 48000.0);
        // Up by one (switches and choices move to their next position), or down where one is the top.
        const float was = knob->load();
        knob->store (was >= 1.0f && was <= 2.0f ? was - 1.0f : was + 1.0f);
        stale += same (kept.read (params, 48000.0), VoiceBlockSettings::read (params, 48000.0)) ? 0 : 1;
        knob->store (was);
    }
    EXPECT_EQ (stale, 0);
    // And a new rate, with nothing else moved.
    kept.read (params, 48000.0);
    EXPECT_TRUE (same (kept.read (params, 44100.0), VoiceBlockSettings::read (params, 44100.0)));
}
