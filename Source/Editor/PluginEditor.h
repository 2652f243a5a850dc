#pragma once

#include "Plugin/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>
#include <optional>
#include <vector>

// The editor's web view. When its page cannot be shown (on Linux: the browser's libraries are missing, its helper
// process did not start or ended), the editor is told why instead of the framework loading an error page into a
// browser that does not exist.
class MyrtoneWebView : public juce::WebBrowserComponent
{
public:
    using juce::WebBrowserComponent::WebBrowserComponent;

    std::function<void (const juce::String& reason)> onPageGone;

    bool pageLoadHadNetworkError (const juce::String& reason) override
    {
        if (onPageGone)
            onPageGone (reason);
        return false;
    }
};

// The editor: one web view showing the compiled-in page, wired to the processor through one relay per parameter
// and a set of native functions.
class MyrtoneAudioProcessorEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    explicit MyrtoneAudioProcessorEditor (MyrtoneAudioProcessor&);
    ~MyrtoneAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Every parameter exactly once, by kind; the order of relays, attachments and getAllParams.
    static const juce::StringArray sliderParamIds;
    static const juce::StringArray comboParamIds;
    static const juce::StringArray toggleParamIds;

    // The web view once the editor has been put on screen; null before.
    MyrtoneWebView* getWebView() noexcept { return webView ? &*webView : nullptr; }
    // True while the page cannot be shown (the web view could not start, its process ended, or the page has not
    // called within its start-up time); the editor then shows a message in its place, given by getPageMessage().
    bool isPageGone() const noexcept { return pageProblem != PageProblem::none; }
    const juce::String& getPageMessage() const noexcept { return pageMessage; }
    // Called as the page calls any native function: the page is alive.
    void pageCalled();
    // True while the standalone app has no audio output open and the editor says so above the page.
    bool isShowingOutputNotice() const noexcept { return outputNotice; }
    // Called with each native function's name as the page calls it (used by the tests).
    std::function<void (const juce::String&)> onNativeCall;

private:
    // The web view (and with it the browser engine) and the update check start when the editor first gets a
    // window, not when it is constructed: hosts and build tools that only construct an editor to query it then
    // start no browser and no network request, and need no display.
    void parentHierarchyChanged() override;
    void visibilityChanged() override;
    void openWhenOnScreen();
    // Why the page is not shown: a page that is silent may still come; one that could not start or has ended not.
    enum class PageProblem
    {
        none,
        silent,
        cannotStart,
        ended
    };
    void showPageProblem (PageProblem problem, const juce::String& message);
    void checkPageStarted();
    void timerCallback() override;

    MyrtoneAudioProcessor& processorRef;
    std::vector<std::unique_ptr<juce::WebSliderRelay>> sliderRelays;
    std::vector<std::unique_ptr<juce::WebComboBoxRelay>> comboRelays;
    std::vector<std::unique_ptr<juce::WebToggleButtonRelay>> toggleRelays;
    std::optional<MyrtoneWebView> webView;
    PageProblem pageProblem = PageProblem::none;
    juce::String pageMessage;
    bool pageHasCalled = false;
    bool outputNotice = false;
    std::vector<std::unique_ptr<juce::WebSliderParameterAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<juce::WebComboBoxParameterAttachment>> comboAttachments;
    std::vector<std::unique_ptr<juce::WebToggleButtonParameterAttachment>> toggleAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyrtoneAudioProcessorEditor)
};
