#include "Plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <thread>

// The message thread moves parameters, loads state, plays page notes, patches cables and asks for a
// panic while the audio thread renders. Under the thread sanitiser this shows every crossing is safe.
TEST (Concurrency, MessageThreadWorkWhileTheAudioThreadRenders)
{
    MyrtoneAudioProcessor proc;
    proc.prepareToPlay (48000.0, 256);
    juce::MemoryBlock state;
    proc.getStateInformation (state);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            while (running.load())
            {
                midi.clear();
                proc.processBlock (buffer, midi);
                blocks.fetch_add (1);
            }
        });

    juce::Random random (7);
    const auto& params = proc.getParameters();
    for (int i = 0; i < 400; ++i)
    {
        params[random.nextInt (params.size())]->setValueNotifyingHost (random.nextFloat());
        proc.getSynth().getKeyboardState().noteOn (1, 40 + random.nextInt (40), 0.8f);
        proc.connectPatch ("LFO1_OUT", "MOD3");
        if (i % 10 == 0)
            proc.setStateInformation (state.getData(), (int) state.getSize());
        if (i % 25 == 0)
            proc.requestPanic();
        proc.getSynth().getKeyboardState().allNotesOff (1);
        proc.disconnectPatch ("LFO1_OUT", "MOD3");
        juce::MemoryBlock saved;
        proc.getStateInformation (saved);
        std::this_thread::yield();
    }
    while (blocks.load() < 50)
        std::this_thread::yield();
    running.store (false);
    audio.join();
    EXPECT_GE (blocks.load(), 50);
}
