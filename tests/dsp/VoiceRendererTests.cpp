#include "VoiceTestFixture.h"

#include "DSP/VoiceRenderer.h"

#include <array>

using namespace myr;
using namespace myr::test;

namespace
{
constexpr int kVoices = 6;  // a full group of four and a part group
constexpr int kBlock = 300; // not a whole number of runs

// The plain way: each voice in turn, its filter sample by sample through VoiceFilter::process.
void renderOneByOne (std::array<Voice, kVoices>& voices, juce::AudioBuffer<float>& buffer, const VoiceParams& params)
{
    std::vector<float> mix (kBlock), cutoff (kBlock), amp (kBlock);
    for (auto& voice : voices)
    {
        if (! voice.active)
            continue;
        const auto block = voice.beginBlock (params, 0);
        voice.renderControls (block, params, 0, kBlock, nullptr, nullptr, nullptr, nullptr, mix.data(), cutoff.data(),
                              amp.data());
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
// voices start, end and leave part groups behind.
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
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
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
