#pragma once

#include "PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>
#include <optional>
#include <vector>

// The editor: one web view showing the compiled-in page, wired to the processor through one relay per parameter
// and a set of native functions.
class MyrtoneAudioProcessorEditor : public juce::AudioProcessorEditor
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
    juce::WebBrowserComponent* getWebView() noexcept { return webView ? &*webView : nullptr; }
    // Called with each native function's name as the page calls it (used by the tests).
    std::function<void (const juce::String&)> onNativeCall;

private:
    // The web view (and with it the browser engine) and the update check start when the editor first gets a
    // window, not when it is constructed: hosts and build tools that only construct an editor to query it then
    // start no browser and no network request, and need no display.
    void parentHierarchyChanged() override;
    void visibilityChanged() override;
    void openWhenOnScreen();

    MyrtoneAudioProcessor& processorRef;
    std::vector<std::unique_ptr<juce::WebSliderRelay>> sliderRelays;
    std::vector<std::unique_ptr<juce::WebComboBoxRelay>> comboRelays;
    std::vector<std::unique_ptr<juce::WebToggleButtonRelay>> toggleRelays;
    std::optional<juce::WebBrowserComponent> webView;
    std::vector<std::unique_ptr<juce::WebSliderParameterAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<juce::WebComboBoxParameterAttachment>> comboAttachments;
    std::vector<std::unique_ptr<juce::WebToggleButtonParameterAttachment>> toggleAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyrtoneAudioProcessorEditor)
};
