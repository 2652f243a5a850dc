/*
 * Answers the web view's resource requests. A request path becomes a relative path ("/" gives
 * index.html), which is served from the development folder when it names a file whose real
 * location lies inside that folder, and otherwise from the compiled-in file of the same name. Both
 * sources take their MIME type from the file's extension. Without MYRTONE_WEBUI_DEV_ROOT the root
 * is an empty File, which fileInside refuses, so only compiled-in files are served.
 */
#include "ResourceProvider.h"

#include <BinaryData.h>

#include <filesystem>
#include <map>

namespace myr
{
#ifdef MYRTONE_WEBUI_DEV_ROOT
const juce::File webUiRoot { MYRTONE_WEBUI_DEV_ROOT };
#else
const juce::File webUiRoot;
#endif
} // namespace myr

namespace
{
std::vector<std::byte> toBytes (const void* data, size_t size)
{
    const auto* first = static_cast<const std::byte*> (data);
    return { first, first + size };
}

// A relative page path made of plain names only, whose real location (links followed) lies inside root.
std::optional<juce::File> fileInside (const juce::File& root, const juce::String& relativePath)
{
    // Refused before the disk is touched: no root, an absolute path, backslashes or an embedded
    // NUL.
    if (root == juce::File() || relativePath.isEmpty() || relativePath.startsWithChar ('/')
        || relativePath.containsChar ('\\') || relativePath.containsChar ('\0'))
        return std::nullopt;

    // An empty part catches "a//b" and a trailing slash; "." and ".." are refused even though
    // canonical would resolve them.
    for (const auto& part : juce::StringArray::fromTokens (relativePath, "/", ""))
        if (part.isEmpty() || part == "." || part == "..")
            return std::nullopt;

    std::error_code error;
    // The error-code overloads fail rather than throw when the root or the file does not exist,
    // giving nullopt.
    const auto realRoot = std::filesystem::canonical (root.getFullPathName().toStdString(), error);
    if (error)
        return std::nullopt;
    const auto realFile = std::filesystem::canonical ((realRoot / relativePath.toStdString()), error);
    if (error)
        return std::nullopt;

    // Each root component must match the file's, and the file needs at least one more: root /w
    // with file /w/img/k.png passes, while /wx/k.png, or a link back to /w itself, fails.
    const auto [rootEnd, fileIt] = std::mismatch (realRoot.begin(), realRoot.end(), realFile.begin(), realFile.end());
    if (rootEnd != realRoot.end() || fileIt == realFile.end())
        return std::nullopt;

    return juce::File (juce::String (realFile.string()));
}

std::optional<juce::WebBrowserComponent::Resource> fromDevelopmentFolder (const juce::File& root,
                                                                          const juce::String& relativePath)
{
    const auto file = fileInside (root, relativePath);
    if (! file.has_value() || ! file->existsAsFile())
        return std::nullopt;

    juce::MemoryBlock contents;
    if (! file->loadFileAsData (contents))
        return std::nullopt;

    // getFileExtension keeps the dot, so substring (1) drops it.
    return juce::WebBrowserComponent::Resource { toBytes (contents.getData(), contents.getSize()),
                                                 myr::mimeForExtension (file->getFileExtension().substring (1)) };
}

std::optional<juce::WebBrowserComponent::Resource> fromCompiledIn (const juce::String& relativePath)
{
    // Only the last segment is matched, so "/img/knob.png" finds knob.png; the first resource with
    // that name wins.
    const auto name = relativePath.fromLastOccurrenceOf ("/", false, false);
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        if (name != BinaryData::originalFilenames[i])
            continue;

        int size = 0;
        const auto* data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);
        if (data == nullptr)
            return std::nullopt;
        return juce::WebBrowserComponent::Resource {
            toBytes (data, (size_t) size), myr::mimeForExtension (name.fromLastOccurrenceOf (".", false, false))
        };
    }
    return std::nullopt;
}
} // namespace

namespace myr
{
const char* mimeForExtension (const juce::String& extension)
{
    static const std::map<juce::String, const char*> types {
        { "html", "text/html" },        { "htm", "text/html" },  { "css", "text/css" },     { "js", "text/javascript" },
        { "png", "image/png" },         { "jpg", "image/jpeg" }, { "jpeg", "image/jpeg" },  { "svg", "image/svg+xml" },
        { "ttf", "font/ttf" },          { "woff", "font/woff" }, { "woff2", "font/woff2" }, { "mp4", "video/mp4" },
        { "json", "application/json" },
    };
    // Lowercasing first lets "PNG" and "png" find the same entry.
    const auto found = types.find (extension.toLowerCase());
    return found != types.end() ? found->second : "application/octet-stream";
}

std::optional<juce::WebBrowserComponent::Resource> provideResource (const juce::String& path,
                                                                    const juce::File& developmentRoot)
{
    // "/style.css" becomes "style.css" and "/img/knob.png" becomes "img/knob.png".
    const auto relativePath =
        path == "/" ? juce::String ("index.html") : path.fromFirstOccurrenceOf ("/", false, false);

    if (auto resource = fromDevelopmentFolder (developmentRoot, relativePath))
        return resource;
    return fromCompiledIn (relativePath);
}
} // namespace myr
