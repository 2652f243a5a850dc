/*
 * Turns the page's native calls into actions on the processor or the user preset folder, and
 * builds each call's answer as a var. Arguments are read from their position, so a missing one
 * reads as an empty var and the range and type checks here decide whether anything happens.
 * midiNote sorts out note numbers for the note calls. cable shapes each patch connection for
 * getPatchConnections, and outcome shapes the preset calls' results.
 */
#include "NativeFunctions.h"

#include "PluginEditor.h"
#include "Engine/PatchBay.h"
#include "Plugin/PluginProcessor.h"
#include "Plugin/NumberText.h"
#include "UserPresets.h"

#include <cmath>
#include <optional>

namespace
{
// The page's note number, truncated like any number-to-integer conversion; nothing for a value that is not
// a note (NaN, infinities and huge numbers are checked before they are converted; a string is read as a
// number first).
std::optional<int> midiNote (const juce::var& value)
{
    // -1 stays for a double or string outside (-1, 128), so the final range check rejects it. For
    // example, 127.9 becomes 127, and -0.5 truncates to 0.
    int note = -1;
    if (value.isDouble() || value.isString())
    {
        const double d = myr::numberFromVar (value);
        if (d > -1.0 && d < 128.0)
            note = (int) d;
    }
    else
    {
        // Integers and other var types use var's own integer conversion; the range check below
        // still applies to them.
        note = value;
    }
    if (note >= 0 && note <= 127)
        return note;
    return std::nullopt;
}

juce::var cable (const juce::String& source, const juce::String& target)
{
    // A cable is a two-element [source, target] array.
    return juce::Array<juce::var> { source, target };
}

juce::var outcome (const juce::Result& result)
{
    auto* answer = new juce::DynamicObject();
    // The error key is only set when the result failed, so a success answers { ok: true } alone.
    answer->setProperty ("ok", result.wasOk());
    if (result.failed())
        answer->setProperty ("error", result.getErrorMessage());
    return juce::var (answer);
}
} // namespace

namespace myr::bridge
{
juce::var noteOn (MyrtoneAudioProcessor& p, const Arguments& args)
{
    // A NaN or infinite velocity plays at 0, and others are clamped: 1.7 gives 1.0 and -0.2 gives
    // 0.0. An invalid note ignores the velocity.
    const double velocity = myr::numberFromVar (args[1]);
    if (const auto note = midiNote (args[0]))
        p.pageNoteOn (*note, std::isfinite (velocity) ? (float) juce::jlimit (0.0, 1.0, velocity) : 0.0f);
    return {};
}

juce::var noteOff (MyrtoneAudioProcessor& p, const Arguments& args)
{
    if (const auto note = midiNote (args[0]))
        p.pageNoteOff (*note);
    return {};
}

juce::var patchConnect (MyrtoneAudioProcessor& p, const Arguments& args)
{
    // Missing arguments reach the processor as empty strings.
    p.connectPatch (args[0].toString(), args[1].toString());
    return {};
}

juce::var patchDisconnect (MyrtoneAudioProcessor& p, const Arguments& args)
{
    p.disconnectPatch (args[0].toString(), args[1].toString());
    return {};
}

juce::var patchClear (MyrtoneAudioProcessor& p, const Arguments&)
{
    p.clearPatches();
    return {};
}

juce::var panic (MyrtoneAudioProcessor& p, const Arguments&)
{
    p.requestPanic();
    return {};
}

juce::var isStandalone (MyrtoneAudioProcessor& p, const Arguments&)
{
    return p.wrapperType == juce::AudioProcessor::wrapperType_Standalone;
}

juce::var getAllParams (MyrtoneAudioProcessor& p, const Arguments&)
{
    auto* result = new juce::DynamicObject();
    const auto value = [&p] (const juce::String& id)
    { return p.getValueTreeState().getRawParameterValue (id)->load(); };

    // Each kind answers in its own type: sliders as doubles, choices as the rounded index, and
    // toggles as true from 0.5 up.
    for (const auto& id : MyrtoneAudioProcessorEditor::sliderParamIds)
        result->setProperty (id, (double) value (id));
    for (const auto& id : MyrtoneAudioProcessorEditor::comboParamIds)
        result->setProperty (id, juce::roundToInt (value (id)));
    for (const auto& id : MyrtoneAudioProcessorEditor::toggleParamIds)
        result->setProperty (id, value (id) >= 0.5f);
    return juce::var (result);
}

juce::var getPatchConnections (MyrtoneAudioProcessor& p, const Arguments&)
{
    juce::Array<juce::var> cables;
    for (const auto& c : p.getPatchConnections())
        cables.add (cable (c.source, c.target));
    return cables;
}

juce::var getViewState (MyrtoneAudioProcessor& p, const Arguments&)
{
    auto* state = new juce::DynamicObject();
    state->setProperty ("version", myr::versionText);
    state->setProperty ("updateCheck", p.isUpdateCheckEnabled());
    state->setProperty ("update", p.getAvailableUpdate());
    return juce::var (state);
}

juce::var setUpdateCheck (MyrtoneAudioProcessor& p, const Arguments& args)
{
    // An absent or undefined switch only reports the setting, so a stray call never turns checking off.
    if (! args.isEmpty() && ! args[0].isVoid() && ! args[0].isUndefined())
    {
        // Converted with var's own boolean conversion.
        const bool enabled = args[0];
        p.setUpdateCheckEnabled (enabled);
        // Turning checking on starts a check at once.
        if (enabled)
            p.checkForUpdate();
    }
    // The answer is the setting after any change, so a call without a switch just reports it.
    return p.isUpdateCheckEnabled();
}

juce::var listUserPresets (const juce::File& folder, const Arguments&)
{
    const auto listing = myr::userPresets::list (folder);
    auto* answer = new juce::DynamicObject();
    answer->setProperty ("presets", listing.presets);
    juce::Array<juce::var> skipped;
    for (const auto& name : listing.skipped)
        skipped.add (name);
    answer->setProperty ("skipped", skipped);
    return juce::var (answer);
}

juce::var saveUserPreset (const juce::File& folder, const Arguments& args)
{
    // Argument 0 is the preset name and argument 1 its data; outcome turns the result into { ok[,
    // error] }.
    return outcome (myr::userPresets::save (folder, args[0], args[1]));
}

juce::var deleteUserPreset (const juce::File& folder, const Arguments& args)
{
    return outcome (myr::userPresets::remove (folder, args[0]));
}

juce::var openDownloadPage (const std::function<bool (const juce::URL&)>& open, const Arguments&)
{
    // A null opener answers false without trying to open anything.
    return open != nullptr && open (juce::URL (downloadPageUrl));
}
} // namespace myr::bridge
