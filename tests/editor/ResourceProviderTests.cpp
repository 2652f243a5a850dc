/*
 * Tests how web-page paths resolve to resources: the compiled-in copies, the MIME type taken from
 * the extension, and an optional development folder on disk. Expected bytes are read from the page
 * and framework-script folders, whose locations the build passes in. The `DevelopmentFolder`
 * fixture builds a small folder in a randomly named temporary directory, with one file outside it,
 * to show what wins over the compiled copies and what is never read.
 */
#include "Editor/ResourceProvider.h"

#include <gtest/gtest.h>

#include <BinaryData.h>

namespace
{
// Locations come from build-time macros.
const juce::File webUiDir { MYRTONE_TEST_WEBUI_DIR };
const juce::File juceJsDir { MYRTONE_TEST_JUCE_JS_DIR };

// Fails the current test, but still returns whatever was read, if the file cannot be loaded.
std::vector<std::byte> bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    EXPECT_TRUE (file.loadFileAsData (block)) << file.getFullPathName();
    const auto* data = static_cast<const std::byte*> (block.getData());
    return { data, data + block.getSize() };
}

// When the page folder has no `index.html`, the compiled start page comes from the separate file
// the build names.
juce::File startPage()
{
    const auto page = webUiDir.getChildFile ("index.html");
    return page.existsAsFile() ? page : juce::File (MYRTONE_TEST_START_PAGE);
}

// The compiled-in lookup, without a development folder.
std::optional<juce::WebBrowserComponent::Resource> compiledIn (const juce::String& path)
{
    // An empty root means only the compiled-in resources are searched.
    return myr::provideResource (path, {});
}

void expectResource (const juce::String& path, const juce::File& source, const char* mime, const juce::File& root = {})
{
    // Tags each failure with the path that caused it, since this helper is called many times per
    // test.
    SCOPED_TRACE (path.toStdString());
    const auto resource = myr::provideResource (path, root);
    ASSERT_TRUE (resource.has_value());
    EXPECT_EQ (resource->mimeType, mime);
    EXPECT_TRUE (resource->data == bytesOf (source));
}
} // namespace

TEST (MimeTable, KnownExtensionsInAnyCaseAndTheFallback)
{
    // Extensions match in any case. One that still has its leading dot, an empty one or an unknown
    // one falls back to `application/octet-stream`.
    const std::pair<const char*, const char*> table[] = {
        { "html", "text/html" },
        { "htm", "text/html" },
        { "css", "text/css" },
        { "js", "text/javascript" },
        { "png", "image/png" },
        { "jpg", "image/jpeg" },
        { "jpeg", "image/jpeg" },
        { "svg", "image/svg+xml" },
        { "ttf", "font/ttf" },
        { "woff", "font/woff" },
        { "woff2", "font/woff2" },
        { "mp4", "video/mp4" },
        { "json", "application/json" },
        { "PNG", "image/png" },
        { "Html", "text/html" },
        { "", "application/octet-stream" },
        { "txt", "application/octet-stream" },
        { ".png", "application/octet-stream" },
    };
    for (const auto& [extension, mime] : table)
        EXPECT_STREQ (myr::mimeForExtension (extension), mime) << extension;
}

TEST (ResourceProvider, StartPageAndFrameworkLibrary)
{
    expectResource ("/", startPage(), "text/html");
    expectResource ("/index.html", startPage(), "text/html");
    expectResource ("/juce/index.js", juceJsDir.getChildFile ("index.js"), "text/javascript");
    expectResource ("/juce/check_native_interop.js", juceJsDir.getChildFile ("check_native_interop.js"),
                    "text/javascript");
}

TEST (ResourceProvider, EveryPageFileByItsPathAndByItsNameAlone)
{
    const juce::StringArray types { "html", "htm", "css",  "js",    "png", "jpg", "jpeg",
                                    "svg",  "ttf", "woff", "woff2", "mp4", "json" };
    int served = 0;
    for (const auto* folder : { "", "img", "fonts" })
    {
        for (const auto& file : webUiDir.getChildFile (folder).findChildFiles (juce::File::findFiles, false))
        {
            const auto extension = file.getFileExtension().substring (1);
            // Only served types count. Files whose names start with "package" are excluded from
            // the compiled set.
            if (! types.contains (extension) || file.getFileName().startsWith ("package"))
                continue;
            const auto mime = myr::mimeForExtension (extension);
            // Each file must resolve both by its path relative to the page folder and by its bare
            // file name.
            expectResource ("/" + file.getRelativePathFrom (webUiDir), file, mime);
            expectResource ("/" + file.getFileName(), file, mime);
            ++served;
        }
    }
    // The compiled list holds every page file counted here, the two framework scripts, and one
    // more entry when the start page comes from outside the page folder.
    EXPECT_EQ (served + 2 + (webUiDir.getChildFile ("index.html").existsAsFile() ? 0 : 1),
               BinaryData::namedResourceListSize);
}

TEST (ResourceProvider, UnknownNamesFolderPathsAndCaseMismatchesFindNothing)
{
    for (const auto* path : { "/img/missing.png", "/img/", "/", "", "/JUCE/INDEX.JS", "/juce/Index.js", "/index" })
    {
        // "/" would resolve to the start page, so it is skipped in this negative list.
        if (juce::String (path) == "/")
            continue; // the start page, covered above
        EXPECT_FALSE (compiledIn (path).has_value()) << path;
    }
}

TEST (ResourceProvider, ReleaseBuildsNeverReadTheDisk)
{
#if MYRTONE_TEST_DEBUG_BUILD
    EXPECT_EQ (myr::webUiRoot, webUiDir);
#else
    EXPECT_EQ (myr::webUiRoot, juce::File());
#endif
}

class DevelopmentFolder : public ::testing::Test
{
protected:
    // The upper-case `IMG/KNOB.PNG` sits beside the lower-case `img` folder, so a hit proves the
    // disk lookup keeps the path's case. `secret.html` sits beside the root, not in it.
    void SetUp() override
    {
        ASSERT_TRUE (sandbox.createDirectory());
        ASSERT_TRUE (root.getChildFile ("img").createDirectory());
        write (root.getChildFile ("index.html"), "<p>dev</p>");
        write (root.getChildFile ("IMG/KNOB.PNG"), "png bytes");
        write (sandbox.getChildFile ("secret.html"), "outside");
    }

    void TearDown() override { sandbox.deleteRecursively(); }

    static void write (const juce::File& file, const juce::String& text)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (text));
    }

    // A random hex suffix keeps separate runs from sharing one temporary folder.
    juce::File sandbox =
        juce::File::getSpecialLocation (juce::File::tempDirectory)
            .getChildFile ("myrtone-provider-" + juce::String::toHexString (juce::Random().nextInt64()));
    juce::File root = sandbox.getChildFile ("WebUI");
};

TEST_F (DevelopmentFolder, ServesItsFilesFirstAndFallsBackWhenOneIsDeleted)
{
    expectResource ("/", root.getChildFile ("index.html"), "text/html", root);
    expectResource ("/IMG/KNOB.PNG", root.getChildFile ("IMG/KNOB.PNG"), "image/png", root);

    // With the disk copy gone, the same request falls back to the compiled start page.
    ASSERT_TRUE (root.getChildFile ("index.html").deleteFile());
    expectResource ("/", startPage(), "text/html", root);
}

TEST_F (DevelopmentFolder, NothingOutsideTheFolderIsServed)
{
    // One link to a file outside the root and one to the folder above it. Neither may be followed.
    ASSERT_EQ (symlink (sandbox.getChildFile ("secret.html").getFullPathName().toRawUTF8(),
                        root.getChildFile ("link.html").getFullPathName().toRawUTF8()),
               0);
    ASSERT_EQ (symlink (sandbox.getFullPathName().toRawUTF8(), root.getChildFile ("up").getFullPathName().toRawUTF8()),
               0);

    for (const auto* path : { "/../secret.html", "/img/../../secret.html", "/link.html", "/up/secret.html",
                              "//../secret.html", "/./../secret.html" })
        EXPECT_FALSE (myr::provideResource (path, root).has_value()) << path;

    // A path that leaves the folder is not read from disk at all; its file name still finds the compiled-in copy.
    write (root.getChildFile ("img/index.html"), "<p>dev, but reached through ..</p>");
    // The `..` path is refused on disk even though it would end inside the root. The bare name
    // `index.html` then finds the compiled start page.
    expectResource ("/img/../index.html", startPage(), "text/html", root);
    expectResource ("/img/index.html", root.getChildFile ("img/index.html"), "text/html", root);
}

TEST_F (DevelopmentFolder, AFolderNamedLikeAFileIsNotServedFromDisk)
{
    ASSERT_TRUE (root.getChildFile ("index.html").deleteFile());
    // A folder with a file's name is not read as that file; the compiled copy is served instead.
    ASSERT_TRUE (root.getChildFile ("index.html").createDirectory());
    expectResource ("/", startPage(), "text/html", root);
}
