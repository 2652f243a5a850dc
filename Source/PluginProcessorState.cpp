// Saving and loading the processor's state: every parameter, the patch cables and the update-check setting.

#include "PluginProcessor.h"

void MyrtoneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = valueTreeState.copyState();
    std::unique_ptr<juce::XmlElement> xml (state.createXml());
    if (xml == nullptr)
        return;
    xml->setAttribute ("patchRoutingMask", juce::String ((juce::int64) patchRoutingMask.load()));
    xml->setAttribute ("updateCheck", updateCheck.load() ? 1 : 0);
    destData.reset();
    copyXmlToBinary (*xml, destData);
}

// The framework's XML-in-binary unwrapping (magic number, positive length, text clipped to the bytes that
// follow), with one check more: text that is not valid UTF-8 is no XML document. The framework's parser
// would otherwise walk past the end of a blob that ends inside a multi-byte character.
std::unique_ptr<juce::XmlElement> MyrtoneAudioProcessor::readStateXml (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != 0x21324356)
        return {};
    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length <= 0)
        return {};
    const auto* text = static_cast<const char*> (data) + 8;
    const int available = juce::jmin (sizeInBytes - 8, length);
    if (! juce::CharPointer_UTF8::isValidString (text, available))
        return {};
    return juce::parseXML (juce::String::fromUTF8 (text, available));
}

void MyrtoneAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    loadState (data, sizeInBytes);
}

bool MyrtoneAudioProcessor::loadState (const void* data, int sizeInBytes)
{
    std::unique_ptr<juce::XmlElement> xml (readStateXml (data, sizeInBytes));
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (valueTreeState.state.getType().toString()))
        return false;

    patchRoutingMask.store (xml->getStringAttribute ("patchRoutingMask", "0").getLargeIntValue());
    updateCheck.store (xml->getBoolAttribute ("updateCheck", true));
    valueTreeState.replaceState (juce::ValueTree::fromXml (*xml));
    return true;
}
