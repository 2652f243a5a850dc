#include "PluginEditor.h"

#include "FocusHandoff.h"
#include "NativeFunctions.h"
#include "Engine/Parameters.h"
#include "ResourceProvider.h"
#include "UserPresets.h"

#include <iostream>

#if JucePlugin_Build_Standalone
 #include <juce_audio_utils/juce_audio_utils.h>
 #include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>
#endif

// One relay per parameter, in the order of each kind's list in the parameter table.
const juce::StringArray MyrtoneAudioProcessorEditor::sliderParamIds = myr::editorParamIds (myr::ParamKind::continuous);
const juce::StringArray MyrtoneAudioProcessorEditor::comboParamIds = myr::editorParamIds (myr::ParamKind::choice);
const juce::StringArray MyrtoneAudioProcessorEditor::toggleParamIds = myr::editorParamIds (myr::ParamKind::toggle);

namespace
{
// The page is served by the resource provider only; this origin is never loaded, it only names the provider's
// requests as allowed. The host name cannot resolve on any network.
constexpr const char* resourceProviderOrigin = "http://myrtone.invalid";

constexpr int preferredWidth = 1600;
constexpr int preferredHeight = 1390;
constexpr int noticeHeight = 28; // one line of 15-point text with room around it

// What the editor says, in the page's language, when the page cannot be shown and when the standalone app has
// no audio output; the menu names are the standalone window's own. The package names are Debian's and Ubuntu's,
// where the web view's libraries come as libwebkit2gtk-4.1-0 and libgtk-3-0.
constexpr const char* pageGoneText = "De editor is gestopt. Sluit dit venster en open het opnieuw.";
constexpr const char* librariesMissingText =
    "De editor kan niet starten: de webweergave WebKitGTK ontbreekt op deze computer%s. Installeer haar (Debian en "
    "Ubuntu: sudo apt install libwebkit2gtk-4.1-0 libgtk-3-0) en open dit venster opnieuw.";
constexpr const char* helperFailedText =
    "De editor kan niet starten: de webweergave WebKitGTK start niet. Installeer haar opnieuw (Debian en Ubuntu: "
    "sudo apt install --reinstall libwebkit2gtk-4.1-0 libgtk-3-0) en open dit venster opnieuw.";
constexpr const char* pageSilentText =
    "De editor laadt niet: de pagina antwoordt niet. Sluit dit venster en open het opnieuw; helpt dat niet, "
    "installeer dan WebKitGTK opnieuw (Debian en Ubuntu: sudo apt install --reinstall libwebkit2gtk-4.1-0).";

// The page's first native call comes well within a second of the web view starting; ten seconds leaves room for a
// slow machine's first start before the editor says the page does not answer (it takes the page back if it does).
constexpr int pageStartLimitMs = 10000;

// The framework's reasons (Linux web view) as the editor's message; the line for the terminal names the reason.
juce::String messageForReason (const juce::String& reason)
{
    const juce::String missingPrefix = "The web view's libraries are missing: ";
    if (reason.startsWith (missingPrefix))
        return juce::String::fromUTF8 (librariesMissingText)
            .replace ("%s", " (" + reason.fromFirstOccurrenceOf (missingPrefix, false, false) + ")");
    if (reason.startsWith ("The web view's libraries"))
        return juce::String::fromUTF8 (librariesMissingText).replace ("%s", "");
    if (reason.startsWith ("The web view's helper did not start"))
        return juce::String::fromUTF8 (helperFailedText);
    return juce::String::fromUTF8 (pageGoneText);
}

// The framework reports a helper that ended after it had started with this reason; every other one is a start
// that failed.
bool helperEnded (const juce::String& reason)
{
    return reason.startsWith ("The web view's helper process has ended");
}
constexpr const char* noOutputText =
    "Geen audio-uitgang open: kies een apparaat via Options \xe2\x80\xba Audio/MIDI Settings...";

// In the standalone app: whether an audio device is open with at least one output channel.
bool standaloneHasOutput()
{
#if JucePlugin_Build_Standalone
    if (auto* holder = juce::StandalonePluginHolder::getInstance())
    {
        auto* device = holder->deviceManager.getCurrentAudioDevice();
        return device != nullptr && device->getActiveOutputChannels().countNumberOfSetBits() > 0;
    }
#endif
    return true;
}

template <typename Relay>
std::vector<std::unique_ptr<Relay>> makeRelays (const juce::StringArray& ids)
{
    std::vector<std::unique_ptr<Relay>> relays;
    for (const auto& id : ids)
        relays.push_back (std::make_unique<Relay> (id));
    return relays;
}

template <typename Attachment, typename Relay>
std::vector<std::unique_ptr<Attachment>> makeAttachments (MyrtoneAudioProcessor& p, const juce::StringArray& ids,
                                                          const std::vector<std::unique_ptr<Relay>>& relays)
{
    std::vector<std::unique_ptr<Attachment>> attachments;
    for (int i = 0; i < ids.size(); ++i)
        attachments.push_back (
            std::make_unique<Attachment> (*p.getValueTreeState().getParameter (ids[i]), *relays[(size_t) i], nullptr));
    return attachments;
}

using NativeFunction = juce::WebBrowserComponent::NativeFunction;

// Wraps a native function so the page's promise is always resolved exactly once.
NativeFunction bridged (MyrtoneAudioProcessorEditor& editor, const juce::String& name,
                        std::function<juce::var (const myr::bridge::Arguments&)> body)
{
    return [&editor, name, body = std::move (body)] (const juce::Array<juce::var>& args,
                                                     juce::WebBrowserComponent::NativeFunctionCompletion completion)
    {
        editor.pageCalled();
        if (editor.onNativeCall)
            editor.onNativeCall (name);
        completion (body (args));
    };
}

juce::WebBrowserComponent::Options buildWebViewOptions (
    MyrtoneAudioProcessorEditor& editor, const std::vector<std::unique_ptr<juce::WebSliderRelay>>& sliderRelays,
    const std::vector<std::unique_ptr<juce::WebComboBoxRelay>>& comboRelays,
    const std::vector<std::unique_ptr<juce::WebToggleButtonRelay>>& toggleRelays, MyrtoneAudioProcessor& processor)
{
    using Body = std::function<juce::var (const myr::bridge::Arguments&)>;
    const auto on = [&processor] (juce::var (*f) (MyrtoneAudioProcessor&, const myr::bridge::Arguments&)) -> Body
    { return [&processor, f] (const myr::bridge::Arguments& args) { return f (processor, args); }; };
    const auto inPresetFolder = [] (juce::var (*f) (const juce::File&, const myr::bridge::Arguments&)) -> Body
    { return [f] (const myr::bridge::Arguments& args) { return f (myr::userPresetFolder(), args); }; };

    const std::pair<const char*, Body> functions[] = {
        { "noteOn", on (myr::bridge::noteOn) },
        { "noteOff", on (myr::bridge::noteOff) },
        { "patchConnect", on (myr::bridge::patchConnect) },
        { "patchDisconnect", on (myr::bridge::patchDisconnect) },
        { "patchClear", on (myr::bridge::patchClear) },
        { "panic", on (myr::bridge::panic) },
        { "giveFocusToHost",
          [&editor] (const myr::bridge::Arguments&)
          {
              myr::giveKeyboardFocusToHost (editor);
              return juce::var();
          } },
        { "isStandalone", on (myr::bridge::isStandalone) },
        { "getAllParams", on (myr::bridge::getAllParams) },
        { "getPatchConnections", on (myr::bridge::getPatchConnections) },
        { "getViewState", on (myr::bridge::getViewState) },
        { "setUpdateCheck", on (myr::bridge::setUpdateCheck) },
        { "listUserPresets", inPresetFolder (myr::bridge::listUserPresets) },
        { "saveUserPreset", inPresetFolder (myr::bridge::saveUserPreset) },
        { "deleteUserPreset", inPresetFolder (myr::bridge::deleteUserPreset) },
        { "openDownloadPage",
          [] (const myr::bridge::Arguments& args) {
              return myr::bridge::openDownloadPage ([] (const juce::URL& url) { return url.launchInDefaultBrowser(); },
                                                    args);
          } },
    };

    // One data folder for every format and the standalone, so what the page keeps in local storage (the zoom)
    // survives closing the editor and restarting the host; on Linux the framework patch passes it to WebKit.
    auto options = juce::WebBrowserComponent::Options {}
                       .withNativeIntegrationEnabled()
                       .withResourceProvider ([] (const juce::String& path)
                                              { return myr::provideResource (path, myr::webUiRoot); },
                                              juce::URL (resourceProviderOrigin).getOrigin())
                       .withWinWebView2Options (juce::WebBrowserComponent::Options::WinWebView2 {}.withUserDataFolder (
                           myr::webViewDataFolder()));
    for (const auto& [name, body] : functions)
        options = options.withNativeFunction (name, bridged (editor, name, body));

    for (const auto& relay : sliderRelays)
        options = options.withOptionsFrom (*relay);
    for (const auto& relay : comboRelays)
        options = options.withOptionsFrom (*relay);
    for (const auto& relay : toggleRelays)
        options = options.withOptionsFrom (*relay);
    return options;
}

juce::Rectangle<int> initialSize()
{
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return { juce::jmin (preferredWidth, display->userArea.getWidth()),
                 juce::jmin (preferredHeight, display->userArea.getHeight()) };
    return { preferredWidth, preferredHeight };
}
} // namespace

MyrtoneAudioProcessorEditor::MyrtoneAudioProcessorEditor (MyrtoneAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      processorRef (p),
      sliderRelays (makeRelays<juce::WebSliderRelay> (sliderParamIds)),
      comboRelays (makeRelays<juce::WebComboBoxRelay> (comboParamIds)),
      toggleRelays (makeRelays<juce::WebToggleButtonRelay> (toggleParamIds)),
      sliderAttachments (makeAttachments<juce::WebSliderParameterAttachment> (p, sliderParamIds, sliderRelays)),
      comboAttachments (makeAttachments<juce::WebComboBoxParameterAttachment> (p, comboParamIds, comboRelays)),
      toggleAttachments (makeAttachments<juce::WebToggleButtonParameterAttachment> (p, toggleParamIds, toggleRelays))
{
    const auto size = initialSize();
    setSize (size.getWidth(), size.getHeight());
    setResizable (true, true);
    openWhenOnScreen();
}

MyrtoneAudioProcessorEditor::~MyrtoneAudioProcessorEditor() = default;

void MyrtoneAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    auto area = getLocalBounds();
    g.setFont (juce::FontOptions (15.0f));
    if (outputNotice)
    {
        auto strip = area.removeFromTop (noticeHeight);
        g.setColour (juce::Colour (0xffb5e3d0)); // the page's accent colour
        g.fillRect (strip);
        g.setColour (juce::Colours::black);
        g.drawText (juce::String::fromUTF8 (noOutputText), strip.reduced (10, 0), juce::Justification::centredLeft);
    }
    if (pageProblem != PageProblem::none)
    {
        g.setColour (juce::Colours::white);
        g.drawFittedText (
            pageMessage,
            area.reduced (40).withSizeKeepingCentre (juce::jmin (area.getWidth() - 80, 720), area.getHeight() - 80),
            juce::Justification::centred, 8, 1.0f);
    }
}

void MyrtoneAudioProcessorEditor::resized()
{
    if (webView)
        webView->setBounds (getLocalBounds().withTrimmedTop (outputNotice ? noticeHeight : 0));
}

void MyrtoneAudioProcessorEditor::showPageProblem (PageProblem problem, const juce::String& message)
{
    if (pageProblem == PageProblem::ended)
        return; // a page that has ended stays ended
    pageProblem = problem;
    pageMessage = message;
    if (webView)
        webView->setVisible (false);
    repaint();
}

void MyrtoneAudioProcessorEditor::pageCalled()
{
    pageHasCalled = true;
    // A page that answered late after all takes its place back.
    if (pageProblem == PageProblem::silent)
    {
        pageProblem = PageProblem::none;
        pageMessage.clear();
        if (webView)
            webView->setVisible (true);
        repaint();
    }
}

void MyrtoneAudioProcessorEditor::checkPageStarted()
{
    if (pageHasCalled || pageProblem != PageProblem::none)
        return;
    std::cerr << "Myrtone: the editor's page has not answered within " << pageStartLimitMs / 1000 << " s\n";
    showPageProblem (PageProblem::silent, juce::String::fromUTF8 (pageSilentText));
}

void MyrtoneAudioProcessorEditor::timerCallback()
{
    if (const bool notice = ! standaloneHasOutput(); notice != outputNotice)
    {
        outputNotice = notice;
        resized();
        repaint();
    }
    else if (outputNotice)
    {
        // While the web view's native window is being embedded it can wipe part of the strip once; the strip is
        // drawn again every second so that never lasts.
        repaint (getLocalBounds().removeFromTop (noticeHeight));
    }
}

void MyrtoneAudioProcessorEditor::parentHierarchyChanged()
{
    openWhenOnScreen();
}

void MyrtoneAudioProcessorEditor::visibilityChanged()
{
    openWhenOnScreen();
}

void MyrtoneAudioProcessorEditor::openWhenOnScreen()
{
    if (webView || getPeer() == nullptr)
        return;

    processorRef.checkForUpdate();

    // The notice's room is known before the web view is placed: its native window follows a later move badly.
    if (processorRef.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
        outputNotice = ! standaloneHasOutput();

    webView.emplace (buildWebViewOptions (*this, sliderRelays, comboRelays, toggleRelays, processorRef));
    webView->onPageGone = [this] (const juce::String& reason)
    {
        // One line for the terminal too, so that a host's log says why its editor is empty.
        std::cerr << "Myrtone: the editor cannot show its page: " << reason
                  << " (Debian and Ubuntu: sudo apt install libwebkit2gtk-4.1-0 libgtk-3-0)\n";
        showPageProblem (helperEnded (reason) ? PageProblem::ended : PageProblem::cannotStart,
                         messageForReason (reason));
    };
    addAndMakeVisible (*webView);
    resized();
    webView->goToURL (juce::WebBrowserComponent::getResourceProviderRoot());
    juce::Timer::callAfterDelay (pageStartLimitMs,
                                 [safe = juce::Component::SafePointer<MyrtoneAudioProcessorEditor> (this)]
                                 {
                                     if (safe != nullptr)
                                         safe->checkPageStarted();
                                 });

    if (processorRef.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
    {
        // The device can be opened, lost or changed from the Options menu at any time.
        startTimer (1000);

        // The standalone window is usually still hidden here; take the keyboard once it shows.
        webView->grabKeyboardFocus();
        juce::MessageManager::callAsync (
            [safe = juce::Component::SafePointer<juce::Component> (&*webView)]
            {
                if (safe != nullptr && ! safe->hasKeyboardFocus (true))
                    safe->grabKeyboardFocus();
            });
    }
}
