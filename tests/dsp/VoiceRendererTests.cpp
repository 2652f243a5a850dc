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

// Voices rendered together (their filters side by side) give exactly the samples of the voices one by one, in
// every filter mode and with the filter off, while voices start, end and leave part groups behind.
TEST (VoiceRenderer, TogetherEqualsOneByOne)
{
    const struct
    {
        const char* name;
        float filterOn, filterMode, resonance;
    } cases[] = { { "low-pass", 1, 0, 7 }, { "band-pass", 1, 1, 4 }, { "high-pass", 1, 2, 9 }, { "off", 0, 0, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VoicePatch patch;
        patch.filterOn = c.filterOn;
        patch.filterMode = c.filterMode;
        patch.filterResonance = c.resonance;
        patch.filterCutoff = 800.0f;
        patch.filterEnvDecay = 3.0f; // the cutoff moves on every sample for a while
        patch.envRelease = 1.0f;
        patch.osc2On = 1.0f;
        const auto params = patch.params();

        std::array<Voice, kVoices> together, alone;
        for (int k = 0; k < kVoices; ++k)
        {
            together[(size_t) k].prepare (48000.0);
            together[(size_t) k].noteOn (40 + 5 * k, 0.5f + 0.08f * (float) k, params, 0.0f);
            alone[(size_t) k] = together[(size_t) k]; // the same noise seed and state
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
