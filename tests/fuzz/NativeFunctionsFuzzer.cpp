// Calls the page's native functions with arbitrary argument lists: whatever the page sends, a function
// completes, changes nothing it should not, and never sets a patch bit outside the twelve sources.
#include "Editor/NativeFunctions.h"
#include "Plugin/PluginProcessor.h"
#include "Plugin/UpdateCheck.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
using Function = juce::var (*) (MyrtoneAudioProcessor&, const myr::bridge::Arguments&);
const Function functions[] = {
    myr::bridge::noteOn,          myr::bridge::noteOff,       myr::bridge::patchConnect,
    myr::bridge::patchDisconnect, myr::bridge::patchClear,    myr::bridge::panic,
    myr::bridge::isStandalone,    myr::bridge::getAllParams,  myr::bridge::getPatchConnections,
    myr::bridge::getViewState,    myr::bridge::setUpdateCheck
};

// A string as the page's JSON delivers it: always valid text (invalid bytes are folded into ASCII).
juce::String makeString (juce::MemoryInputStream& in)
{
    char bytes[32] {};
    const int length = (int) (uint8_t) in.readByte() % 31;
    in.read (bytes, length);
    if (! juce::CharPointer_UTF8::isValidString (bytes, length))
        for (auto& b : bytes)
            b = (char) (b & 0x7f);
    return juce::String::fromUTF8 (bytes, length);
}

// Turns fuzz bytes into the values a page can send: numbers of every kind, strings (patch names among them),
// booleans, undefined, nested arrays and objects.
juce::var makeValue (juce::MemoryInputStream& in, int depth)
{
    static const char* const names[] = { "LFO1_OUT", "KYBD", "MOD3", "VCA_IN", "MIX_IN", "PITCH1", "" };
    switch (in.readByte() % 10)
    {
    case 0:
        return in.readInt();
    case 1:
    {
        // The page's arguments cross as JSON, which has no NaN; infinities and huge values do arrive.
        const double d = in.readDouble();
        return std::isnan (d) ? 0.0 : d;
    }
    case 2:
        return in.readBool();
    case 3:
        return juce::var::undefined();
    case 4:
        return {};
    case 5:
        return names[(uint8_t) in.readByte() % 7];
    case 6:
        return makeString (in);
    case 7:
    {
        if (depth > 3)
            return {};
        juce::Array<juce::var> list;
        for (int n = in.readByte() % 4; n > 0; --n)
            list.add (makeValue (in, depth + 1));
        return list;
    }
    case 8:
        return (juce::int64) in.readInt64();
    default:
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("x", in.readFloat());
        return object;
    }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Made once and never destroyed: the fuzzer ends the process with exit().
    static auto* juceInit = new juce::ScopedJuceInitialiser_GUI();
    static auto& proc = *new MyrtoneAudioProcessor();
    juce::ignoreUnused (juceInit);
    static const bool isolated = []
    {
        // A check the fuzzer starts must not leave the machine: point it at a closed local port.
        myr::setUpdateServerForTesting ({ "http://127.0.0.1:9/api", 50 });
        return true;
    }();
    juce::ignoreUnused (isolated);

    juce::MemoryInputStream in (data, size, false);
    while (! in.isExhausted())
    {
        const auto function = functions[(uint8_t) in.readByte() % std::size (functions)];
        myr::bridge::Arguments args;
        for (int n = in.readByte() % 4; n > 0; --n)
            args.add (makeValue (in, 0));
        function (proc, args);

        if (((uint64_t) proc.getPatchMask() >> 60) != 0)
            std::abort();
    }
    proc.getSynth().getKeyboardState().reset();
    return 0;
}
