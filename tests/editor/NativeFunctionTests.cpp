/*
 * Tests the bridge functions the editor page calls, each run against a fresh
 * `MyrtoneAudioProcessor` from the fixture. Results come back as `juce::var` and are checked
 * directly, as compact JSON, or through the processor's own state: the parameter values, the MIDI
 * queued in the keyboard state, the patch mask, the panic flag and the view state. The
 * update-check test points the check at a `LocalServer` through `ScopedUpdateServer`. It then
 * waits with `eventually` until the worker thread has finished.
 */
#include "Editor/NativeFunctions.h"
#include "Editor/PluginEditor.h"
#include "LocalServer.h"
#include "Plugin/PluginProcessor.h"

#include <gtest/gtest.h>

namespace bridge = myr::bridge;
using Args = bridge::Arguments;

namespace
{
// Compact JSON with no spacing, so expected strings can be written without whitespace.
juce::String json (const juce::var& v)
{
    return juce::JSON::toString (v, juce::JSON::FormatOptions {}.withSpacing (juce::JSON::Spacing::none));
}

// Property names in the object's own order, which lets a test compare member order. The argument
// must hold a `DynamicObject`.
juce::StringArray keysOf (const juce::var& object)
{
    juce::StringArray keys;
    for (const auto& p : object.getDynamicObject()->getProperties())
        keys.add (p.name.toString());
    return keys;
}

// The MIDI the next block would see from the keyboard state, as raw bytes per message.
std::vector<std::vector<juce::uint8>> pendingMidi (MyrtoneAudioProcessor& p)
{
    // Passing `true` pulls in the events that `noteOn` and `noteOff` queued, and the call consumes
    // them, so each later call sees only notes sent since the last one.
    juce::MidiBuffer buffer;
    p.getSynth().getKeyboardState().processNextMidiBuffer (buffer, 0, 512, true);
    std::vector<std::vector<juce::uint8>> messages;
    for (const auto metadata : buffer)
        messages.emplace_back (metadata.data, metadata.data + metadata.numBytes);
    return messages;
}

using Bytes = std::vector<std::vector<juce::uint8>>;
} // namespace

class NativeFunctions : public ::testing::Test
{
protected:
    MyrtoneAudioProcessor processor;
};

// The three lists hold 78 + 21 + 23 = 122 ids. Each id must name a parameter of the matching
// class, no id may repeat, and the total must equal the processor's parameter count, so every
// parameter is listed exactly once.
TEST_F (NativeFunctions, IdListsNameEveryParameterOnceByKind)
{
    EXPECT_EQ (MyrtoneAudioProcessorEditor::sliderParamIds.size(), 78);
    EXPECT_EQ (MyrtoneAudioProcessorEditor::comboParamIds.size(), 21);
    EXPECT_EQ (MyrtoneAudioProcessorEditor::toggleParamIds.size(), 23);

    juce::StringArray listed;
    const auto check = [&] (const juce::StringArray& ids, auto isKind)
    {
        for (const auto& id : ids)
        {
            auto* parameter = processor.getValueTreeState().getParameter (id);
            ASSERT_NE (parameter, nullptr) << id;
            EXPECT_TRUE (isKind (parameter)) << id;
            EXPECT_FALSE (listed.contains (id)) << id;
            listed.add (id);
        }
    };
    check (MyrtoneAudioProcessorEditor::sliderParamIds,
           [] (auto* p) { return dynamic_cast<juce::AudioParameterFloat*> (p) != nullptr; });
    check (MyrtoneAudioProcessorEditor::comboParamIds,
           [] (auto* p) { return dynamic_cast<juce::AudioParameterChoice*> (p) != nullptr; });
    check (MyrtoneAudioProcessorEditor::toggleParamIds,
           [] (auto* p) { return dynamic_cast<juce::AudioParameterBool*> (p) != nullptr; });
    EXPECT_EQ (listed.size(), processor.getParameters().size());
}

TEST_F (NativeFunctions, GetAllParamsOnAFreshInstance)
{
    // The result's keys must follow the slider, combo and toggle lists in that order.
    const auto all = bridge::getAllParams (processor, {});

    juce::StringArray order;
    order.addArray (MyrtoneAudioProcessorEditor::sliderParamIds);
    order.addArray (MyrtoneAudioProcessorEditor::comboParamIds);
    order.addArray (MyrtoneAudioProcessorEditor::toggleParamIds);
    EXPECT_EQ (keysOf (all), order);

    for (const auto& id : MyrtoneAudioProcessorEditor::sliderParamIds)
    {
        auto* p = processor.getValueTreeState().getParameter (id);
        ASSERT_TRUE (all[id.toRawUTF8()].isDouble()) << id;
        // Slider values are in real units: the default value, which is normalised, is converted
        // through the parameter's range before comparing.
        EXPECT_FLOAT_EQ ((float) (double) all[id.toRawUTF8()], p->convertFrom0to1 (p->getDefaultValue())) << id;
    }
    for (const auto& id : MyrtoneAudioProcessorEditor::comboParamIds)
        EXPECT_TRUE (all[id.toRawUTF8()].isInt()) << id;
    for (const auto& id : MyrtoneAudioProcessorEditor::toggleParamIds)
    {
        auto* p = processor.getValueTreeState().getParameter (id);
        EXPECT_TRUE (all[id.toRawUTF8()].isBool()) << id;
        // A toggle reports `true` exactly when its normalised default is at least 0.5.
        EXPECT_EQ ((bool) all[id.toRawUTF8()], p->getDefaultValue() >= 0.5f) << id;
    }
    EXPECT_EQ ((int) all["voiceMode"], 2);
    EXPECT_EQ ((int) all["noiseColor"], 1);
    EXPECT_EQ ((double) all["filterCutoff"], 20000.0);
}

TEST_F (NativeFunctions, GetAllParamsFollowsParameterChanges)
{
    // `setValueNotifyingHost` takes a normalised value, so 0 is the bottom of each range: cutoff
    // 20 Hz, the first voice mode, and 1 switches the arpeggiator on.
    processor.getValueTreeState().getParameter ("filterCutoff")->setValueNotifyingHost (0.0f);
    processor.getValueTreeState().getParameter ("voiceMode")->setValueNotifyingHost (0.0f);
    processor.getValueTreeState().getParameter ("arpOn")->setValueNotifyingHost (1.0f);
    const auto all = bridge::getAllParams (processor, {});
    EXPECT_EQ ((double) all["filterCutoff"], 20.0);
    EXPECT_EQ ((int) all["voiceMode"], 0);
    EXPECT_TRUE ((bool) all["arpOn"]);
}

TEST_F (NativeFunctions, NotesReachTheNextBlockOnChannelOne)
{
    // A velocity of 0.9 becomes 0.9 × 127 = 114.3, sent as 114. The note-off carries velocity 0.
    // Status bytes 0x90 and 0x80 are channel 1.
    EXPECT_TRUE (bridge::noteOn (processor, { 60, 0.9 }).isVoid());
    EXPECT_TRUE (bridge::noteOff (processor, { 60 }).isVoid());
    EXPECT_EQ (pendingMidi (processor), (Bytes { { 0x90, 60, 114 }, { 0x80, 60, 0 } }));

    // Missing arguments read as zero; a velocity out of range is limited.
    bridge::noteOn (processor, {});
    // A velocity of 3.0 would be 381, so it is limited to 127.
    bridge::noteOn (processor, { 61, 3.0 });
    EXPECT_EQ (pendingMidi (processor), (Bytes { { 0x90, 0, 0 }, { 0x90, 61, 127 } }));

    // Numbers sent as text are read as numbers. An exponent too long for any number reads as infinite or as
    // 0, and "nan" as no number; a velocity that is not finite is 0, a note that is no number plays nothing.
    using juce::var;
    // "6.2e1" reads as note 62. Velocity "0.5" gives 63.5, which becomes 64.
    bridge::noteOn (processor, { var ("6.2e1"), var ("0.5") });
    bridge::noteOn (processor, { var (" 63"), var ("7E4000000059604645") });
    bridge::noteOn (processor, { var (64), var ("7E-4000000059604645") });
    bridge::noteOn (processor, { var (65), var ("NaN") });
    // A note that reads as no number sends nothing, so five calls yield only four messages.
    bridge::noteOn (processor, { var ("nan"), var (1.0) });
    EXPECT_EQ (pendingMidi (processor),
               (Bytes { { 0x90, 62, 64 }, { 0x90, 63, 0 }, { 0x90, 64, 0 }, { 0x90, 65, 0 } }));
}

TEST_F (NativeFunctions, BadNotesAreIgnored)
{
    // Notes outside 0 to 127 are dropped before any MIDI is queued.
    const Args ignored[] = { { -1, 0.5 }, { 128, 0.5 }, { 1000, 1.0 } };
    for (const auto& args : ignored)
        EXPECT_TRUE (bridge::noteOn (processor, args).isVoid());
    // A note-off for a note that is not held adds no message either.
    bridge::noteOff (processor, { 64 }); // not on
    bridge::noteOff (processor, { -1 });
    bridge::noteOff (processor, { 128 });
    EXPECT_TRUE (pendingMidi (processor).empty());
}

TEST_F (NativeFunctions, PatchCablesByNameAndAlias)
{
    const auto connections = [this] { return json (bridge::getPatchConnections (processor, {})); };
    EXPECT_EQ (connections(), "[]");

    // The cable is reported under the name `MOD3`, not the `LPF_IN` it was connected by.
    EXPECT_TRUE (bridge::patchConnect (processor, { "LFO1_OUT", "LPF_IN" }).isVoid());
    EXPECT_EQ (connections(), R"([["LFO1_OUT","MOD3"]])");
    // Connecting the same source to `HPF_IN` still leaves a single `MOD3` cable in the listing.
    bridge::patchConnect (processor, { "LFO1_OUT", "HPF_IN" });
    EXPECT_EQ (connections(), R"([["LFO1_OUT","MOD3"]])");

    const auto before = processor.getPatchMask();
    // Unknown names, a lower-case name and missing arguments change nothing, whether connecting or
    // disconnecting.
    const Args unchanged[] = { { "OSC1", "NOWHERE" }, { "NOWHERE", "MIX_IN" }, { "osc1", "MIX_IN" }, {}, { "OSC1" } };
    for (const auto& args : unchanged)
    {
        bridge::patchConnect (processor, args);
        bridge::patchDisconnect (processor, args);
    }
    bridge::patchDisconnect (processor, { "KYBD", "PITCH1" }); // not present
    EXPECT_EQ (processor.getPatchMask(), before);

    bridge::patchConnect (processor, { "KYBD", "VCA_IN" });
    bridge::patchConnect (processor, { "LFO1_OUT", "PITCH1" });
    bridge::patchConnect (processor, { "ENV_OUT", "MIX_IN" });
    // The listing follows the code's own order of cables, not the order they were connected in.
    EXPECT_EQ (connections(), R"([["LFO1_OUT","PITCH1"],["LFO1_OUT","MOD3"],["ENV_OUT","MIX_IN"],["KYBD","MOD4"]])");

    // A cable can be removed by the name the listing reports.
    bridge::patchDisconnect (processor, { "LFO1_OUT", "MOD3" });
    EXPECT_EQ (connections(), R"([["LFO1_OUT","PITCH1"],["ENV_OUT","MIX_IN"],["KYBD","MOD4"]])");

    // Clearing empties the mask as well as the listing.
    EXPECT_TRUE (bridge::patchClear (processor, {}).isVoid());
    EXPECT_EQ (processor.getPatchMask(), 0);
    EXPECT_EQ (connections(), "[]");
}

TEST_F (NativeFunctions, PanicIsRequestedForTheNextBlock)
{
    EXPECT_TRUE (bridge::panic (processor, {}).isVoid());
    EXPECT_TRUE (processor.getSynth().isPanicPending());
}

TEST (NativeFunctionsWrapper, IsStandaloneOnlyInTheStandaloneApp)
{
    MyrtoneAudioProcessor plugin;
    EXPECT_EQ (bridge::isStandalone (plugin, {}), juce::var (false));

    // The wrapper type is set before construction and reset straight after, so later processors in
    // the run are not standalone.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    MyrtoneAudioProcessor standalone;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    EXPECT_EQ (bridge::isStandalone (standalone, {}), juce::var (true));
}

TEST_F (NativeFunctions, ViewStateMembersInOrder)
{
    // Members come in the order version, updateCheck, update. With no update found, the update
    // member is an empty string.
    EXPECT_EQ (json (bridge::getViewState (processor, {})),
               "{\"version\":\"" + juce::String (myr::versionText) + R"(","updateCheck":true,"update":""})");

    processor.setUpdateCheckEnabled (false);
    processor.setAvailableUpdate ("0.2.0");
    EXPECT_EQ (json (bridge::getViewState (processor, {})),
               "{\"version\":\"" + juce::String (myr::versionText) + R"(","updateCheck":false,"update":"0.2.0"})");
}

TEST_F (NativeFunctions, SetUpdateCheckStoresReportsAndStartsOneCheck)
{
    LocalServer server ({ 200, R"({"version":"0.1.30"})" });
    // Lives until the end of the test, then points the check back at the closed port.
    ScopedUpdateServer useIt (server.baseAddress());

    EXPECT_EQ (bridge::setUpdateCheck (processor, { false }), juce::var (false));
    EXPECT_FALSE ((bool) bridge::getViewState (processor, {})["updateCheck"]);
    // A null, undefined or missing argument only reports the current setting. It neither changes
    // it nor starts a check, as the request count of 0 confirms.
    for (const Args& args : { Args {}, Args { juce::var() }, Args { juce::var::undefined() } })
        EXPECT_EQ (bridge::setUpdateCheck (processor, args), juce::var (false)) << "reports without changing";
    EXPECT_EQ (server.requestCount(), 0);

    // Switching on returns the new setting and starts one check on another thread. The test waits
    // for it to finish before reading the result.
    EXPECT_EQ (bridge::setUpdateCheck (processor, { true }), juce::var (true));
    ASSERT_TRUE (eventually ([this] { return ! processor.isUpdateCheckRunning(); }));
    EXPECT_EQ (server.requestCount(), 1);
    EXPECT_EQ (bridge::getViewState (processor, {})["update"], juce::var ("0.1.30"));
    // Reporting again, after the check, gives the setting left at `true`.
    EXPECT_EQ (bridge::setUpdateCheck (processor, {}), juce::var (true));
}
