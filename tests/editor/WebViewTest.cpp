// The editor with its real web view: the page loads from the compiled-in files, reaches the native functions and
// moves a parameter through its relay. Needs a display (the CTest entry starts Xvfb when there is none).
#include "Editor/PluginEditor.h"
#include "Plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <fstream>
#include <mutex>
#include <thread>
#include <unistd.h>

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
// An editor put on screen whose page has loaded and holds the framework's library.
std::unique_ptr<MyrtoneAudioProcessorEditor> openEditor (MyrtoneAudioProcessor& processor)
{
    auto editor = std::make_unique<MyrtoneAudioProcessorEditor> (processor);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    if (auto* view = editor->getWebView();
        view == nullptr
        || ! waitForScript (
            *view, "location.href !== 'about:blank' && document.readyState === 'complete' && window.__JUCE__", 60000))
        return {};
    return editor;
}

// A file under /proc, whose size reads as 0 until it is read.
juce::String procText (const juce::File& file)
{
    std::ifstream in (file.getFullPathName().toStdString(), std::ios::binary);
    std::string text ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    std::replace (text.begin(), text.end(), '\0', ' ');
    return juce::String (text);
}

// The web view's helper processes started by this process.
juce::Array<int> helperProcesses()
{
    juce::Array<int> pids;
    const auto self = juce::String (getpid());
    for (const auto& dir : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
    {
        if (! dir.getFileName().containsOnly ("0123456789"))
            continue;
        const auto stat = procText (dir.getChildFile ("stat"));
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), false);
        const auto cmdline = procText (dir.getChildFile ("cmdline"));
        if (fields.size() > 1 && fields[1] == self && cmdline.contains ("--juce-gtkwebkitfork-child"))
            pids.add (dir.getFileName().getIntValue());
    }
    return pids;
}

// Fails the test (by ending the whole binary) when the guarded code does not return in time: a hang must fail
// the test run, not block it.
class Watchdog
{
public:
    Watchdog (int limitMs, const char* what)
        : thread (
            [this, limitMs, what]
            {
                std::unique_lock lock (mutex);
                if (! done.wait_for (lock, std::chrono::milliseconds (limitMs), [this] { return finished; }))
                {
                    std::cerr << "[  FAILED  ] " << what << " did not return within " << limitMs << " ms\n";
                    std::_Exit (1);
                }
            })
    {
    }
    ~Watchdog()
    {
        {
            const std::lock_guard lock (mutex);
            finished = true;
        }
        done.notify_one();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread thread;
};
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

// What a host does while the editor is open reaches the page: an automation move, and a state it loads with
// other values, switches, choices and cables. Nothing of it comes back from the page.
TEST (EditorWebView, PageFollowsTheHost)
{
    MyrtoneAudioProcessor processor;
    processor.setUpdateCheckEnabled (false);
    auto editor = openEditor (processor);
    ASSERT_NE (editor, nullptr) << "the page did not load";
    auto& view = *editor->getWebView();
    ASSERT_TRUE (waitForScript (view, "window.__myrBridge && window.myrtone", 10000));
    pumpUntil ([] { return false; }, 1000); // the page's start-up exchange

    const auto pageValue = [&view] (const char* id)
    { return evaluate (view, juce::String ("window.myrtone.params.") + id).toString(); };
    auto& state = processor.getValueTreeState();
    auto* cutoff = state.getParameter ("filterCutoff");
    cutoff->setValueNotifyingHost (cutoff->convertTo0to1 (1234.0f));
    EXPECT_TRUE (waitForScript (view, "window.myrtone.params.filterCutoff === 1234", 5000))
        << pageValue ("filterCutoff");
    EXPECT_EQ (evaluate (view, "document.querySelector('.knob[data-param=\"filterCutoff\"] + .knob-readout-wrap "
                               ".knob-readout').textContent")
                   .toString(),
               "1.23 kHz");

    MyrtoneAudioProcessor other;
    auto& otherState = other.getValueTreeState();
    otherState.getParameter ("osc2On")->setValueNotifyingHost (0.0f);
    otherState.getParameter ("voiceMode")->setValueNotifyingHost (0.0f); // poly
    auto* mix = otherState.getParameter ("mixOsc2");
    mix->setValueNotifyingHost (mix->convertTo0to1 (5.0f));
    other.connectPatch ("OSC1", "PITCH1");
    juce::MemoryBlock blob;
    other.getStateInformation (blob);
    processor.setStateInformation (blob.getData(), (int) blob.getSize());

    EXPECT_TRUE (
        waitForScript (view,
                       "window.myrtone.params.osc2On === false && window.myrtone.params.voiceMode === 'poly' "
                       "&& window.myrtone.params.mixOsc2 === 5 && window.myrtone.params.filterCutoff === 20000",
                       5000))
        << pageValue ("osc2On") << " " << pageValue ("voiceMode") << " " << pageValue ("mixOsc2") << " "
        << pageValue ("filterCutoff");
    EXPECT_TRUE (waitForScript (view, "document.getElementById('osc2Module').classList.contains('bypassed')", 2000));
    EXPECT_TRUE (
        waitForScript (view, "JSON.stringify(window.myrtone.patchConnections) === '[[\"OSC1\",\"PITCH1\"]]'", 5000))
        << evaluate (view, "JSON.stringify(window.myrtone.patchConnections)").toString();

    pumpUntil ([] { return false; }, 1000);
    EXPECT_EQ (state.getRawParameterValue ("mixOsc2")->load(), 5.0f);
    EXPECT_EQ (state.getRawParameterValue ("voiceMode")->load(), 0.0f);
    EXPECT_EQ (processor.getPatchMask(), other.getPatchMask());
    editor.reset();
}

// The zoom chosen on the page and a preset saved through the page are there when the editor is opened again,
// and the web view keeps its data in the product's own folder, nowhere else.
TEST (EditorWebView, ZoomAndSavedPresetSurviveReopening)
{
    const auto dataHome = juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {}));
    MyrtoneAudioProcessor processor;
    processor.setUpdateCheckEnabled (false);
    {
        auto editor = openEditor (processor);
        ASSERT_NE (editor, nullptr) << "the page did not load";
        auto& view = *editor->getWebView();
        ASSERT_TRUE (waitForScript (view, "window.__myrBridge", 10000));
        evaluate (view, R"(const zoom = document.getElementById('zoomSelect');
                           zoom.value = '60';
                           zoom.dispatchEvent(new Event('change'));
                           document.getElementById('btnSave').click();
                           const name = document.getElementById('presetInput');
                           name.value = 'Reopened';
                           name.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter' })); 0)");
        EXPECT_TRUE (
            pumpUntil ([&] { return dataHome.getChildFile ("Myrtone/Presets/Reopened.json").existsAsFile(); }, 10000));
    }
    auto editor = openEditor (processor);
    ASSERT_NE (editor, nullptr) << "the page did not load again";
    auto& view = *editor->getWebView();
    ASSERT_TRUE (waitForScript (view, "window.__myrBridge", 10000));
    EXPECT_TRUE (waitForScript (view, "document.getElementById('zoomSelect').value === '60'", 5000));
    evaluate (view, "document.getElementById('presetName').click(); 0");
    EXPECT_TRUE (waitForScript (
        view, "[...document.querySelectorAll('.preset-item')].some((r) => r.textContent.includes('Reopened'))", 5000))
        << "the saved preset is not in the list";
    editor.reset();

    EXPECT_TRUE (dataHome.getChildFile ("Myrtone/WebView/data").isDirectory());
    // WebKit's own default would be a folder named after the program; nothing else may appear.
    for (const auto& f : dataHome.findChildFiles (juce::File::findFilesAndDirectories, false))
        EXPECT_EQ (f.getFileName(), "Myrtone");
}

// A helper that dies (as a crashed browser engine would) leaves a message in the editor, and closing the editor
// then returns at once instead of waiting for the helper for ever.
TEST (EditorWebView, AKilledHelperNeitherBlanksNorFreezesTheEditor)
{
    MyrtoneAudioProcessor processor;
    processor.setUpdateCheckEnabled (false);
    auto editor = openEditor (processor);
    ASSERT_NE (editor, nullptr) << "the page did not load";
    const auto helpers = helperProcesses();
    ASSERT_EQ (helpers.size(), 1);
    ::kill (helpers[0], SIGKILL);

    EXPECT_TRUE (pumpUntil ([&] { return editor->isPageGone(); }, 5000)) << "the editor did not notice";
    EXPECT_FALSE (editor->getWebView()->isVisible());

    const auto start = juce::Time::getMillisecondCounter();
    {
        Watchdog watchdog (10000, "closing the editor after its helper died");
        editor.reset();
    }
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 1000u);
    EXPECT_TRUE (helperProcesses().isEmpty());
}

namespace
{
// An editor on screen whose page cannot be shown: waits for its message.
std::unique_ptr<MyrtoneAudioProcessorEditor> openEditorExpectingMessage (MyrtoneAudioProcessor& processor,
                                                                         int timeoutMs)
{
    auto editor = std::make_unique<MyrtoneAudioProcessorEditor> (processor);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    if (! pumpUntil ([&] { return editor->isPageGone(); }, timeoutMs))
        return {};
    return editor;
}

// What the editor shows, as a PNG in the folder MYRTONE_SCREENSHOT_DIR names (when it is set).
void saveSnapshot (juce::Component& component, const char* name)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("MYRTONE_SCREENSHOT_DIR", {});
    if (folder.isEmpty())
        return;
    const auto file = juce::File (folder).getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (component.createComponentSnapshot (component.getLocalBounds()), out);
}
} // namespace

// Without WebKit the editor says, in place of the page, what is missing and what to install. Run by
// hidden-libraries-test.sh with the web view's libraries hidden; skipped otherwise.
TEST (EditorWebView, WithoutWebKitTheEditorSaysWhatToInstall)
{
    if (std::getenv ("MYRTONE_TEST_WEBKIT_HIDDEN") == nullptr)
        GTEST_SKIP() << "needs the web view's libraries hidden (hidden-libraries-test.sh)";
    MyrtoneAudioProcessor processor;
    processor.setUpdateCheckEnabled (false);
    auto editor = openEditorExpectingMessage (processor, 5000);
    ASSERT_NE (editor, nullptr) << "the editor shows no message";
    EXPECT_TRUE (editor->getPageMessage().contains ("libwebkit2gtk-4.1.so.0")) << editor->getPageMessage();
    EXPECT_TRUE (editor->getPageMessage().contains ("sudo apt install libwebkit2gtk-4.1-0 libgtk-3-0"));
    EXPECT_FALSE (editor->getWebView()->isVisible());
    saveSnapshot (*editor, "no-webkit-message.png");
}

// A helper that cannot start (here it ends at once, as one that cannot be executed does) gives a message too.
TEST (EditorWebView, AHelperThatDoesNotStartGivesAMessage)
{
    setenv ("MYRTONE_TEST_HELPER_FAILS", "1", 1);
    const juce::ScopeGuard restore { [] { unsetenv ("MYRTONE_TEST_HELPER_FAILS"); } };
    MyrtoneAudioProcessor processor;
    processor.setUpdateCheckEnabled (false);
    auto editor = openEditorExpectingMessage (processor, 15000);
    ASSERT_NE (editor, nullptr) << "the editor shows no message";
    EXPECT_TRUE (editor->getPageMessage().contains ("start niet")) << editor->getPageMessage();
    EXPECT_TRUE (helperProcesses().isEmpty());
}

// A page that does not call within its start-up time gives a message, which goes when the page calls after all.
// The helper is stopped as soon as it has answered, before the page can call, and let go once the message shows.
TEST (EditorWebView, APageThatDoesNotAnswerGivesAMessageUntilItDoes)
{
    MyrtoneAudioProcessor processor;
    processor.setUpdateCheckEnabled (false);
    auto editor = std::make_unique<MyrtoneAudioProcessorEditor> (processor);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    const auto helpers = helperProcesses();
    ASSERT_EQ (helpers.size(), 1);
    ::kill (helpers[0], SIGSTOP);

    EXPECT_TRUE (pumpUntil ([&] { return editor->isPageGone(); }, 15000)) << "no message after the start-up time";
    EXPECT_TRUE (editor->getPageMessage().contains ("laadt niet")) << editor->getPageMessage();
    EXPECT_FALSE (editor->getWebView()->isVisible());

    ::kill (helpers[0], SIGCONT);
    EXPECT_TRUE (pumpUntil ([&] { return ! editor->isPageGone(); }, 15000)) << "the page did not take its place back";
    EXPECT_TRUE (editor->getWebView()->isVisible());
}

int main (int argc, char** argv)
{
    // The web view runs its browser engine in a copy of this program started with this argument.
    if (argc >= 2 && juce::String (argv[1]) == "--juce-gtkwebkitfork-child")
        return std::getenv ("MYRTONE_TEST_HELPER_FAILS") != nullptr ? 1 : juce_gtkWebkitMain (argc, argv);

    // The user's data folder is a temporary one, so the tests neither read nor leave anything in the real one.
    juce::TemporaryFile dataHome;
    dataHome.getFile().createDirectory();
    setenv ("XDG_DATA_HOME", dataHome.getFile().getFullPathName().toRawUTF8(), 1);
    const juce::ScopeGuard removeDataHome { [&] { dataHome.getFile().deleteRecursively(); } };

    // Lets the web view start that copy by executing this program, as it does in an application.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
