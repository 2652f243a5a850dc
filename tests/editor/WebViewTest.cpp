// The editor with its real web view: the page loads from the compiled-in files, reaches the native functions and
// moves a parameter through its relay. Needs a display (the CTest entry starts Xvfb when there is none).
#include "Editor/PluginEditor.h"
#include "PluginProcessor.h"

#include <gtest/gtest.h>

// The framework's own step of its message loop, used here to wait without a modal loop.
namespace juce::detail
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}
extern "C" int juce_gtkWebkitMain (int argc, const char* const* argv);

namespace
{
// Serves the message queue until the condition holds or the time runs out.
template <typename Condition>
bool pumpUntil (Condition condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        if (! juce::detail::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (5);
    }
    return true;
}

// The value of a script's last expression, or void when it failed or did not answer in time.
juce::var evaluate (juce::WebBrowserComponent& view, const juce::String& script, int timeoutMs = 5000)
{
    std::optional<juce::var> result;
    view.evaluateJavascript (script,
                             [&result] (juce::WebBrowserComponent::EvaluationResult r)
                             {
                                 const auto* value = r.getResult();
                                 result = value != nullptr ? *value : juce::var();
                             });
    pumpUntil ([&result] { return result.has_value(); }, timeoutMs);
    return result.value_or (juce::var());
}

// Polls a script until it yields true.
bool waitForScript (juce::WebBrowserComponent& view, const juce::String& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (juce::Time::getMillisecondCounter() < end)
    {
        if ((bool) evaluate (view, "!!(" + condition + ")"))
            return true;
        pumpUntil ([] { return false; }, 100);
    }
    return false;
}
} // namespace

TEST (EditorWebView, PageLoadsCallsNativeFunctionsAndMovesParameters)
{
    MyrtoneAudioProcessor processor;
    processor.setUpdateCheckEnabled (false); // no network from a test
    auto editor = std::make_unique<MyrtoneAudioProcessorEditor> (processor);
    EXPECT_EQ (editor->getWebView(), nullptr) << "no browser before the editor is on screen";

    juce::StringArray calls;
    editor->onNativeCall = [&calls] (const juce::String& name) { calls.add (name); };
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    auto* view = editor->getWebView();
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (view->getBounds(), editor->getLocalBounds());

    ASSERT_TRUE (waitForScript (*view, "document.readyState === 'complete' && window.__JUCE__", 60000))
        << "the page did not load";

    const bool hasBridge = waitForScript (*view, "window.__myrBridge", 5000);
    if (hasBridge)
    {
        // The page's own start-up asks for these.
        for (const auto* name : { "getViewState", "isStandalone", "getAllParams", "getPatchConnections" })
            EXPECT_TRUE (pumpUntil ([&] { return calls.contains (name); }, 10000)) << name;

        evaluate (*view, "window.__myrBridge.pushParam('filterCutoff', 1000)");
    }
    else
    {
        std::cout
            << "[ NOTE     ] window.__myrBridge is not on this page yet; driving the framework library directly\n";
        // The same round trip through the framework's library: a native call, then the cutoff's relay.
        evaluate (*view, R"(import('./juce/index.js').then(async (Juce) => {
                                window.__viewState = await Juce.getNativeFunction('getViewState')();
                                const s = Juce.getSliderState('filterCutoff');
                                const push = () => {
                                    const p = s.properties;
                                    const r = Math.min(1, Math.max(0, (1000 - p.start) / (p.end - p.start)));
                                    s.setNormalisedValue(Math.pow(r, p.skew));
                                };
                                s.propertiesChangedEvent.addListener(push);
                                push();
                            }); 0)");
        ASSERT_TRUE (waitForScript (*view, "window.__viewState", 10000));
        EXPECT_EQ (evaluate (*view, "window.__viewState.version"), juce::var (myr::versionText));
        EXPECT_TRUE (calls.contains ("getViewState"));
    }

    auto* cutoff = processor.getValueTreeState().getRawParameterValue ("filterCutoff");
    EXPECT_TRUE (pumpUntil ([cutoff] { return std::abs (cutoff->load() - 1000.0f) < 0.5f; }, 10000))
        << "filterCutoff is " << cutoff->load();

    editor.reset();
}

int main (int argc, char** argv)
{
    // The web view runs its browser engine in a copy of this program started with this argument.
    if (argc >= 2 && juce::String (argv[1]) == "--juce-gtkwebkitfork-child")
        return juce_gtkWebkitMain (argc, argv);

    // Lets the web view start that copy by executing this program, as it does in an application.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
