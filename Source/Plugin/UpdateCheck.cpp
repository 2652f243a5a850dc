/*
 * Asks an update server whether a newer product version exists, on a detached thread. The server
 * location sits behind a spin lock so tests can swap it. The advertised version is compared with
 * the built-in one, number by number. UpdateCheckGuard hands each thread a shared Link that holds
 * pointers into the processor. Its destructor nulls those pointers under the Link's mutex, so a
 * thread that finishes later finds nothing to write.
 */
#include "Plugin/UpdateCheck.h"

namespace
{
// The maker's update server; the query below it is fixed by the server.
constexpr const char* updateServerBase = "https://updates.myrtone.example.org/api";
constexpr int updateConnectionTimeoutMs = 15000;

juce::SpinLock serverLock;
myr::UpdateServer server { updateServerBase, updateConnectionTimeoutMs };

// Splits a version at its dots after dropping everything from the first "-"; "1.10.2-beta" gives
// [1, 10, 2], and a part with no leading digits reads as 0.
juce::Array<int> versionNumbers (const juce::String& version)
{
    const auto core = version.upToFirstOccurrenceOf ("-", false, false);
    juce::Array<int> numbers;
    int start = 0;
    for (;;)
    {
        const auto dot = core.indexOfChar (start, '.');
        numbers.add (core.substring (start, dot < 0 ? core.length() : dot).getIntValue());
        if (dot < 0)
            return numbers;
        start = dot + 1;
    }
}
} // namespace

namespace myr
{
const char* const versionText = MYRTONE_VERSION;

// Worked example: "2.0" against "1.9.9" differs at the first number, 2 > 1, so it is newer. "1.2"
// against "1.2.0" never differs, so it is not.
bool isNewerVersion (const juce::String& candidate, const juce::String& current)
{
    const auto a = versionNumbers (candidate);
    const auto b = versionNumbers (current);
    for (int i = 0; i < juce::jmax (a.size(), b.size()); ++i)
    {
        const auto x = a[i], y = b[i]; // out of range reads 0
        if (x != y)
            return x > y;
    }
    return false;
}

juce::String fetchAdvertisedVersion (const juce::String& baseAddress, int connectionTimeoutMs)
{
    // The product name travels as a query parameter in the address, matching InputStreamOptions'
    // inAddress handling below.
    const auto url = juce::URL (baseAddress + "/version.php").withParameter ("product", "Myrtone");
    int status = 0;
    auto stream = url.createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                             .withConnectionTimeoutMs (connectionTimeoutMs)
                                             .withStatusCode (&status));
    // A failed connection leaves status at 0, so it fails this test just as any non-200 answer
    // does.
    if (stream == nullptr || status != 200)
        return {};

    juce::var answer;
    if (juce::JSON::parse (stream->readEntireStreamAsString(), answer).failed())
        return {};
    if (auto* object = answer.getDynamicObject())
        return object->getProperty ("version").toString().trim();
    return {};
}

UpdateServer getUpdateServer()
{
    // Returns a copy taken under the lock, so a concurrent setUpdateServerForTesting cannot tear
    // the string a caller reads.
    const juce::SpinLock::ScopedLockType lock (serverLock);
    return server;
}

void setUpdateServerForTesting (const UpdateServer& s)
{
    const juce::SpinLock::ScopedLockType lock (serverLock);
    server = s;
}

// The Link is heap-shared so check threads can outlive this guard; it starts out pointing at the
// processor's flag, result and lock.
UpdateCheckGuard::UpdateCheckGuard (std::atomic<bool>& running, juce::String& result, juce::CriticalSection& resultLock)
    : link (std::make_shared<Link>())
{
    link->running = &running;
    link->result = &result;
    link->resultLock = &resultLock;
}

// Taking the mutex waits for any thread that is writing its result. After the pointers are nulled,
// any thread that finishes later sees running == nullptr and returns without touching the
// processor.
UpdateCheckGuard::~UpdateCheckGuard()
{
    const std::lock_guard<std::mutex> lock (link->mutex);
    link->running = nullptr;
    link->result = nullptr;
    link->resultLock = nullptr;
}

void UpdateCheckGuard::launch()
{
    // The lambda copies the shared_ptr, keeping the Link alive for the thread's whole run. It also
    // copies the server at launch, so a later server change does not affect a check already
    // running.
    const auto started = juce::Thread::launch (
        [shared = link, where = getUpdateServer()]
        {
            const auto candidate = fetchAdvertisedVersion (where.baseAddress, where.connectionTimeoutMs);

            // The network fetch happens before this lock, so a slow server never holds up the
            // guard's destructor.
            const std::lock_guard<std::mutex> lock (shared->mutex);
            if (shared->running == nullptr)
                return; // the processor has gone
            {
                const juce::ScopedLock resultLock (*shared->resultLock);
                *shared->result =
                    candidate.isNotEmpty() && isNewerVersion (candidate, versionText) ? candidate : juce::String();
            }
            // running is cleared only after the result is stored, so a caller that sees the check
            // finished reads its final answer.
            shared->running->store (false);
        });

    // When no thread could start, the claim made in checkForUpdate is released here, so a later
    // call can try again.
    if (! started)
        if (link->running != nullptr)
            link->running->store (false);
}
} // namespace myr
