/*
 * Checks the processor's fixed answers to a host: its name, MIDI in but no MIDI out, a two-second
 * tail, one unnamed program, an editor, no inputs and one stereo bus named Output, an empty patch
 * mask, and update checks on by default. It also checks that a layout is accepted only when its
 * output is stereo, and that createEditor returns an editor bound to this processor.
 */
#include "Plugin/PluginProcessor.h"

#include <gtest/gtest.h>

TEST (Lifecycle, FixedAnswersToTheHost)
{
    MyrtoneAudioProcessor proc;
    EXPECT_EQ (proc.getName(), "Myrtone");
    EXPECT_TRUE (proc.acceptsMidi());
    EXPECT_FALSE (proc.producesMidi());
    EXPECT_FALSE (proc.isMidiEffect());
    EXPECT_DOUBLE_EQ (proc.getTailLengthSeconds(), 2.0);
    EXPECT_EQ (proc.getNumPrograms(), 1);
    EXPECT_EQ (proc.getCurrentProgram(), 0);
    EXPECT_TRUE (proc.getProgramName (0).isEmpty());
    EXPECT_TRUE (proc.hasEditor());
    EXPECT_EQ (proc.getTotalNumInputChannels(), 0);
    EXPECT_EQ (proc.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (proc.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (proc.getPatchMask(), 0);
    EXPECT_TRUE (proc.isUpdateCheckEnabled());
}

TEST (Lifecycle, OnlyAStereoOutputIsSupported)
{
    MyrtoneAudioProcessor proc;
    using Set = juce::AudioChannelSet;
    // Builds a layout with the given output, leaving the output list empty when the set is
    // disabled, and optionally a stereo input bus.
    auto layout = [] (Set out, bool withInput)
    {
        juce::AudioProcessor::BusesLayout l;
        if (! out.isDisabled())
            l.outputBuses.add (out);
        if (withInput)
            l.inputBuses.add (Set::stereo());
        return l;
    };
    // Each output is tried with and without a stereo input, so an input bus neither breaks stereo
    // nor makes another output acceptable.
    for (bool withInput : { false, true })
    {
        EXPECT_TRUE (proc.isBusesLayoutSupported (layout (Set::stereo(), withInput)));
        EXPECT_FALSE (proc.isBusesLayoutSupported (layout (Set::mono(), withInput)));
        EXPECT_FALSE (proc.isBusesLayoutSupported (layout (Set::create5point1(), withInput)));
        EXPECT_FALSE (proc.isBusesLayoutSupported (layout (Set::disabled(), withInput)));
    }
}

TEST (Lifecycle, GenericEditorWithoutThePlugInBuild)
{
    MyrtoneAudioProcessor proc;
    // Declared after proc, so the editor is destroyed first; it holds a reference back to the
    // processor.
    std::unique_ptr<juce::AudioProcessorEditor> editor (proc.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (&editor->processor, &proc);
}
