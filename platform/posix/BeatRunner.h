#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/posix/Event.h"

class ITask;

// One thread that runs the periodic passes of many link tasks, each at the whole multiples of its
// own period on the monotonic clock (the beats BeatWait gives), and their event handlers when their
// event is set. Eight idle links then wake the system once a beat, not eight times. A task hands its
// passes over while nothing needs its own thread and takes them back by removing itself.
class BeatRunner {
public:
    class Client {
    public:
        // On the runner's thread, at the client's beat. False: the client leaves the runner (it has
        // woken its own thread to go on).
        virtual bool RunBeat() = 0;
        // On the runner's thread when the client's event was set (the runner has reset it); false as above.
        virtual bool RunEvent() { return true; }
        // The event the runner waits on for the client now, or null; read on the runner's thread
        // between calls, so a pass may change it.
        virtual Event* BeatEvent() { return nullptr; }
        // An event that brings the client's beat at once (RunBeat), or null; read as BeatEvent. The
        // runner resets it; every client that gives the same event has its beat for one setting.
        virtual Event* HurryEvent() { return nullptr; }
        // The descriptor whose waiting input the client's beat reads, or -1. Read with the
        // runner's lock held, so it only answers a member. Before a beat's calls the runner asks
        // the system once for all of them whether anything waits; see MayRead.
        virtual int ReadFd() { return -1; }
        // Tells ReadFd's descriptor apart from any other the process had under its number (a new
        // value for each descriptor), read as ReadFd; 0: unknown, and the runner asks the system
        // about the descriptor afresh at every beat.
        virtual uint64_t ReadSerial() { return 0; }

    protected:
        ~Client() = default;
    };

    BeatRunner() = default;
    ~BeatRunner();
    BeatRunner(const BeatRunner&) = delete;
    BeatRunner& operator=(const BeatRunner&) = delete;

    // The process's runner, whose thread starts with the first client.
    static BeatRunner& Shared();

    // The client's first pass comes at its next beat of `beatMs` (0 counts as 1). `ownerTid` is
    // the thread (gettid) whose work the client's calls do; see ActingFor. A client added `first`
    // passes before the others of its beat (a receiver before the passes that read what it took).
    // A pass may come up to `slackMs` after its beat, with the first wake for another client: a
    // beat that is no multiple of the others' then costs no wake of its own while they run. Its
    // beats stay on its own grid, so the passes keep their count over time.
    bool Add(Client& client, uint32_t beatMs, uint32_t ownerTid = 0, bool first = false, uint32_t slackMs = 0);
    // Any thread but the runner's: once it returns, nothing of the client runs or will run.
    void Remove(Client& client);
    // On `task`'s own thread: hands the client over and sleeps until the task is woken (from
    // elsewhere, by the client giving its passes back, or by a stop), then takes it back. False
    // at once when the runner cannot take it.
    bool SleepWhileRunning(ITask& task, Client& client, uint32_t beatMs, bool first = false, uint32_t slackMs = 0);
    // How many clients it runs now.
    size_t Count();
    // On the runner's thread inside a client's call: that client's owner thread; elsewhere 0. A
    // test's clock counts such reads as the owner's, whose passes they are.
    static uint32_t ActingFor();
    // Inside a client's beat on the runner's thread: false when its ReadFd had nothing waiting at
    // the beat, so a read would only find it empty (what comes meanwhile waits for the next beat);
    // true everywhere else.
    static bool MayRead();

private:
    struct Entry {
        Client* client;
        uint32_t beatMs;
        uint64_t dueNs;
        uint32_t ownerTid;
        uint64_t slackNs;   // how late the pass may come to share another's wake
    };
    void Run();
    bool Ensure();   // with m_lock held
    // Runs one call of the client when it is still there (its beat, its event's handler, or its
    // beat brought by its hurry event) with the lock let go meanwhile; answers whether it stays.
    enum CallKind : uint8_t { CALL_BEAT, CALL_EVENT, CALL_HURRY };
    bool Call(std::unique_lock<std::mutex>& key, Client* client, CallKind kind, bool mayRead = true);

    std::mutex m_lock;               // guards m_entries, m_current and m_thread
    std::condition_variable m_idle;  // m_current went back to null
    std::vector<Entry> m_entries;
    Client* m_current = nullptr;     // the client whose call runs now
    Event m_wake;                    // a client came or went
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
