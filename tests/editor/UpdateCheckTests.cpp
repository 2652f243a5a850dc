#include "LocalServer.h"
#include "Plugin/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
juce::String availableUpdate (MyrtoneAudioProcessor& p)
{
    return p.getAvailableUpdate();
}

// Runs one check against a server giving this answer and returns what the processor then offers.
juce::String checkAgainst (MyrtoneAudioProcessor& p, const LocalServer::Answer& answer, int timeoutMs = 1000)
{
    LocalServer server (answer);
    ScopedUpdateServer useIt (server.baseAddress(), timeoutMs);
    p.checkForUpdate();
    EXPECT_TRUE (eventually ([&p] { return ! p.isUpdateCheckRunning(); }));
    EXPECT_EQ (server.requestCount(), 1);
    return availableUpdate (p);
}
} // namespace

TEST (UpdateCheck, ComparesVersionsNumberByNumber)
{
    const std::pair<const char*, bool> table[] = {
        { "0.1.30", true },     { "0.1.29", false },    { "0.1.28", false },  { "0.1", false },
        { "0.2", true },        { "1.0.0-beta", true }, { "0.1.29.1", true }, { "0.1.29.0", false },
        { "0.1.29-rc", false }, { "0..30", false },     { "x", false },       { " 0.1. 30", true },
    };
    for (const auto& [candidate, newer] : table)
        EXPECT_EQ (myr::isNewerVersion (candidate, "0.1.29"), newer) << candidate;
}

TEST (UpdateCheck, AsksTheServerAndKeepsANewerVersion)
{
    MyrtoneAudioProcessor p;
    LocalServer server ({ 200, R"({"version":"0.1.30"})" });
    ScopedUpdateServer useIt (server.baseAddress());
    p.checkForUpdate();
    ASSERT_TRUE (eventually ([&p] { return ! p.isUpdateCheckRunning(); }));
    EXPECT_EQ (server.lastRequestLine(), "GET /api/version.php?product=Myrtone HTTP/1.1");
    EXPECT_EQ (availableUpdate (p), "0.1.30");
}

TEST (UpdateCheck, EveryAnswerOverwritesTheLastResult)
{
    const std::pair<LocalServer::Answer, const char*> table[] = {
        { { 200, R"({"version":"0.1.29"})" }, "" },
        { { 200, R"({"version":"0.2"})" }, "0.2" },
        { { 200, R"({"version":0.2})" }, "0.2" },
        { { 200, R"({"version":"1.0.0-beta"})" }, "1.0.0-beta" },
        { { 200, R"({"version":"  0.1.30 \n"})" }, "0.1.30" },
        { { 200, R"({"version":"0.1.29.1"})" }, "0.1.29.1" },
        { { 404, R"({"version":"0.1.30"})" }, "" },
        { { 200, "0.1.30" }, "" },
        { { 200, R"(["0.1.30"])" }, "" },
        { { 200, R"({"latest":"0.1.30"})" }, "" },
    };
    MyrtoneAudioProcessor p;
    for (const auto& [answer, expected] : table)
    {
        {
            p.setAvailableUpdate ("0.1.30"); // an earlier find, to be overwritten
        }
        EXPECT_EQ (checkAgainst (p, answer), expected) << answer.status << " " << answer.body;
    }
}

TEST (UpdateCheck, AServerThatNeverAnswersEndsEmptyAfterTheTimeOut)
{
    MyrtoneAudioProcessor p;
    p.setAvailableUpdate ("0.1.30");
    LocalServer::Answer silent;
    silent.silent = true;
    EXPECT_EQ (checkAgainst (p, silent), "");
}

TEST (UpdateCheck, OneCheckAtATimeAndNoneWhenSwitchedOff)
{
    LocalServer::Answer slow { 200, R"({"version":"0.1.30"})", 300 };
    LocalServer server (slow);
    // A time-out well above the answer's delay, so a loaded machine cannot turn the slow answer into a failure.
    ScopedUpdateServer useIt (server.baseAddress(), 5000);

    MyrtoneAudioProcessor p;
    p.setUpdateCheckEnabled (false);
    p.checkForUpdate();
    EXPECT_FALSE (p.isUpdateCheckRunning());

    p.setUpdateCheckEnabled (true);
    p.checkForUpdate();
    p.checkForUpdate();
    ASSERT_TRUE (eventually ([&p] { return ! p.isUpdateCheckRunning(); }));
    EXPECT_EQ (server.requestCount(), 1);
    EXPECT_EQ (availableUpdate (p), "0.1.30");
}

TEST (UpdateCheck, ACheckOutlivingItsProcessorWritesNothing)
{
    LocalServer::Answer slow { 200, R"({"version":"0.1.30"})", 300 };
    LocalServer server (slow);
    // A time-out well above the answer's delay, so a loaded machine cannot turn the slow answer into a failure.
    ScopedUpdateServer useIt (server.baseAddress(), 5000);

    // The processor lives in storage the test keeps, so a late write would show as a changed byte.
    alignas (MyrtoneAudioProcessor) static std::byte storage[sizeof (MyrtoneAudioProcessor)];
    auto* p = new (storage) MyrtoneAudioProcessor();
    p->checkForUpdate();
    ASSERT_TRUE (eventually ([&server] { return server.requestCount() == 1; }));
    p->~MyrtoneAudioProcessor();
    std::fill (std::begin (storage), std::end (storage), std::byte { 0xa5 });

    juce::Thread::sleep (800); // the answer arrives and the thread ends meanwhile
    EXPECT_TRUE (
        std::all_of (std::begin (storage), std::end (storage), [] (auto b) { return b == std::byte { 0xa5 }; }));
}
