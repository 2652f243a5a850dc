#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace myr
{
// The product's own version, reported to the page and compared with the server's answer. It comes from the
// build (CMake's project version), so it is written in one place only.
extern const char* const versionText;

// True when candidate names a later version than current: the text from the first "-" on is ignored, the rest
// is compared number by number at the dots, a missing number counting as 0.
bool isNewerVersion (const juce::String& candidate, const juce::String& current);

// The version text the update server reports, trimmed; empty when the answer is anything but a 200 with a JSON
// object holding "version".
juce::String fetchAdvertisedVersion (const juce::String& baseAddress, int connectionTimeoutMs);

// Where the check asks, and how long it waits for a connection.
struct UpdateServer
{
    juce::String baseAddress;
    int connectionTimeoutMs;
};
UpdateServer getUpdateServer();
// Lets the tests point the check at a server of their own; the shipped product never calls it.
void setUpdateServerForTesting (const UpdateServer& server);

// The processor's side of its check threads. A thread holds the shared link for as long as it runs and writes its
// result only while the processor is alive; the processor detaches the link when it is destroyed, so a slow check
// never waits in (or writes into) a processor that has gone.
class UpdateCheckGuard
{
public:
    UpdateCheckGuard (std::atomic<bool>& running, juce::String& result, juce::CriticalSection& resultLock);
    ~UpdateCheckGuard();

    // Starts one detached check thread. The caller has already claimed `running`.
    void launch();

private:
    struct Link
    {
        std::mutex mutex;
        std::atomic<bool>* running = nullptr;
        juce::String* result = nullptr;
        juce::CriticalSection* resultLock = nullptr;
    };
    std::shared_ptr<Link> link;

    JUCE_DECLARE_NON_COPYABLE (UpdateCheckGuard)
};
} // namespace myr
