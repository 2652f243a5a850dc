#pragma once

#include "Plugin/UpdateCheck.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>
#include <thread>

// A one-request-at-a-time HTTP server on 127.0.0.1 for the update check: answers every request with the status
// and body it is given, after an optional delay, or holds the connection open without answering.
class LocalServer
{
public:
    struct Answer
    {
        int status = 200;
        juce::String body;
        int delayMs = 0;
        bool silent = false;
    };

    explicit LocalServer (Answer a)
        : answer (std::move (a))
    {
        if (! listener.createListener (0, "127.0.0.1"))
            return;
        port = listener.getBoundPort();
        worker = std::thread ([this] { run(); });
    }

    ~LocalServer()
    {
        stopping = true;
        listener.close();
        if (worker.joinable())
            worker.join();
    }

    juce::String baseAddress() const { return "http://127.0.0.1:" + juce::String (port) + "/api"; }
    int requestCount() const { return requests.load(); }
    juce::String lastRequestLine() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return requestLine;
    }

private:
    void run()
    {
        while (! stopping)
        {
            std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
            if (client == nullptr)
                return;
            serve (*client);
        }
    }

    void serve (juce::StreamingSocket& client)
    {
        juce::String head;
        char buffer[1024];
        while (! head.contains ("\r\n\r\n") && ! stopping)
        {
            if (client.waitUntilReady (true, 100) <= 0)
                continue;
            const auto n = client.read (buffer, sizeof (buffer), false);
            if (n <= 0)
                return;
            head += juce::String (buffer, (size_t) n);
        }
        {
            const std::lock_guard<std::mutex> lock (mutex);
            requestLine = head.upToFirstOccurrenceOf ("\r\n", false, false);
        }
        ++requests;

        for (int waited = 0; (answer.silent || waited < answer.delayMs) && ! stopping; waited += 10)
            juce::Thread::sleep (10);
        if (answer.silent || stopping)
            return;

        const auto body = answer.body.toStdString();
        const auto response = "HTTP/1.1 " + juce::String (answer.status) + " X\r\nContent-Type: application/json\r\n"
                              + "Content-Length: " + juce::String ((int) body.size()) + "\r\nConnection: close\r\n\r\n"
                              + answer.body;
        client.write (response.toRawUTF8(), (int) response.getNumBytesAsUTF8());
    }

    Answer answer;
    juce::StreamingSocket listener;
    int port = 0;
    std::atomic<bool> stopping { false };
    std::atomic<int> requests { 0 };
    mutable std::mutex mutex;
    juce::String requestLine;
    std::thread worker;
};

// Points the update check at a server for the length of a test, and back at a closed local port afterwards, so
// no test ever reaches the real server.
struct ScopedUpdateServer
{
    explicit ScopedUpdateServer (const juce::String& base, int timeoutMs = 1000)
    {
        myr::setUpdateServerForTesting ({ base, timeoutMs });
    }
    ~ScopedUpdateServer() { myr::setUpdateServerForTesting ({ "http://127.0.0.1:9/api", 1000 }); }
};

// Waits (up to a limit) for a condition set by another thread.
template <typename Condition>
bool eventually (Condition condition, int timeoutMs = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (5);
    }
    return true;
}
