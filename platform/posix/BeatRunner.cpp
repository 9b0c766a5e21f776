#include "platform/posix/BeatRunner.h"

#include "platform/posix/BeatWait.h"
#include "platform/posix/ITask.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/epoll.h>
#include <time.h>
#include <unistd.h>

namespace {
thread_local uint32_t t_actingFor = 0;
thread_local bool t_mayRead = true;

// Marks the calling thread as working for `tid` while it lives, with what its beat may read.
class Acting {
public:
    Acting(uint32_t tid, bool mayRead)
    {
        t_actingFor = tid;
        t_mayRead = mayRead;
    }
    ~Acting()
    {
        t_actingFor = 0;
        t_mayRead = true;
    }
};
// One descriptor the runner waits on, told apart from a later one under the same number.
struct Watched {
    int fd;
    uint64_t serial;
    bool operator==(const Watched&) const = default;
};

// The events the runner waits on, registered with the system once while they stay the same: a
// poll of the list adds and removes a waiter on every descriptor at every wait, which cost more
// than the beat's own work with a few units linked. A descriptor the system closed leaves the set
// by itself; the serials keep a new one under its number from being taken for it.
class WaitSet {
public:
    WaitSet() : m_fd(epoll_create1(EPOLL_CLOEXEC)) {}
    ~WaitSet()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    WaitSet(const WaitSet&) = delete;
    WaitSet& operator=(const WaitSet&) = delete;
    bool IsValid() const { return m_fd >= 0; }

    // Registers exactly `wanted`: what it no longer holds goes, what is new comes. False when a
    // descriptor could not be registered now (it is tried again at the next call).
    bool Keep(const std::vector<Watched>& wanted)
    {
        bool all = true;
        for (size_t i = 0; i < m_registered.size();) {
            if (std::find(wanted.begin(), wanted.end(), m_registered[i]) != wanted.end()) {
                ++i;
                continue;
            }
            epoll_ctl(m_fd, EPOLL_CTL_DEL, m_registered[i].fd, nullptr);   // gone already: nothing to do
            m_registered.erase(m_registered.begin() + static_cast<std::ptrdiff_t>(i));
        }
        for (const Watched& w : wanted) {
            if (std::find(m_registered.begin(), m_registered.end(), w) != m_registered.end())
                continue;
            epoll_event event{};
            event.events = EPOLLIN;
            event.data.fd = w.fd;
            int r = epoll_ctl(m_fd, EPOLL_CTL_ADD, w.fd, &event);
            if (r != 0 && errno == EEXIST)
                r = epoll_ctl(m_fd, EPOLL_CTL_MOD, w.fd, &event);
            if (r == 0)
                m_registered.push_back(w);
            else
                all = false;
        }
        return all;
    }

    // Waits until a registered descriptor has input or `timeout` passed (null: no limit), and
    // marks the ones with input (or an error) in `fds`. Answers as poll does; `complete` false:
    // more had input than one answer holds, and some of them are not marked.
    int Wait(std::vector<pollfd>& fds, const timespec* timeout, bool& complete)
    {
        epoll_event ready[64];
        int r = -1;
        if (m_pwait2) {
            r = epoll_pwait2(m_fd, ready, static_cast<int>(std::size(ready)), timeout, nullptr);
            if (r < 0 && errno == ENOSYS)
                m_pwait2 = false;
        }
        if (!m_pwait2) {
            // Whole milliseconds, rounded up: a wait never ends before the beat.
            const long long ms = timeout ? (static_cast<long long>(timeout->tv_sec) * 1000000000LL + timeout->tv_nsec +
                                            999999) / 1000000
                                         : -1;
            r = epoll_wait(m_fd, ready, static_cast<int>(std::size(ready)),
                           static_cast<int>(std::min<long long>(ms, 1000000000LL)));
        }
        complete = r < static_cast<int>(std::size(ready));   // else more may wait than one answer holds
        for (pollfd& p : fds)
            p.revents = 0;
        for (int i = 0; i < r; ++i)
            for (pollfd& p : fds)
                if (p.fd == ready[i].data.fd)
                    p.revents = static_cast<short>(POLLIN | (ready[i].events & ~EPOLLIN));
        return r;
    }

private:
    int m_fd;
    bool m_pwait2 = true;
    std::vector<Watched> m_registered;
};

}  // namespace

uint32_t BeatRunner::ActingFor()
{
    return t_actingFor;
}

bool BeatRunner::MayRead()
{
    return t_mayRead;
}

BeatRunner::~BeatRunner()
{
    m_stop.store(true);
    m_wake.Set();
    if (m_thread.joinable())
        m_thread.join();
}

BeatRunner& BeatRunner::Shared()
{
    // Never destroyed: a task that stops late in the process's exit still finds it.
    static BeatRunner* runner = new BeatRunner;
    return *runner;
}

bool BeatRunner::Ensure()
{
    if (m_thread.joinable())
        return true;
    if (!m_wake.IsValid() || m_stop.load())
        return false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

bool BeatRunner::Add(Client& client, uint32_t beatMs, uint32_t ownerTid, bool first, uint32_t slackMs)
{
    std::lock_guard<std::mutex> key(m_lock);
    if (!Ensure())
        return false;
    const Entry entry{&client, beatMs, BeatWait::NextBeatNs(beatMs), ownerTid, uint64_t{slackMs} * 1000000u};
    m_entries.insert(first ? m_entries.begin() : m_entries.end(), entry);
    m_wake.Set();
    return true;
}

void BeatRunner::Remove(Client& client)
{
    std::unique_lock<std::mutex> key(m_lock);
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.client == &client; }),
                    m_entries.end());
    m_wake.Set();
    // A client's call may stop another client's task (a pass that closes its meter service).
    if (std::this_thread::get_id() != m_thread.get_id())
        m_idle.wait(key, [&] { return m_current != &client; });
}

bool BeatRunner::SleepWhileRunning(ITask& task, Client& client, uint32_t beatMs, bool first, uint32_t slackMs)
{
    if (!Add(client, beatMs, task.GetThreadId(), first, slackMs))
        return false;
    task.WaitEvents(nullptr, nullptr, Event::INFINITE_WAIT);
    Remove(client);
    return true;
}

size_t BeatRunner::Count()
{
    std::lock_guard<std::mutex> key(m_lock);
    return m_entries.size();
}

bool BeatRunner::Call(std::unique_lock<std::mutex>& key, Client* client, CallKind kind, bool mayRead)
{
    const auto find = [&] {
        return std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.client == client; });
    };
    auto it = find();
    if (it == m_entries.end())
        return false;   // left meanwhile
    const uint32_t owner = it->ownerTid;
    m_current = client;
    key.unlock();
    bool stays = false;
    {
        const Acting acting(owner, mayRead);
        if (kind == CALL_EVENT) {
            if (Event* e = client->BeatEvent())
                e->Reset();
            stays = client->RunEvent();
        } else {
            if (Event* e = kind == CALL_HURRY ? client->HurryEvent() : nullptr)
                e->Reset();
            stays = client->RunBeat();
        }
    }
    key.lock();
    m_current = nullptr;
    m_idle.notify_all();
    it = find();
    if (it == m_entries.end())
        return false;
    if (!stays)
        m_entries.erase(it);
    else if (kind != CALL_EVENT)
        it->dueNs = BeatWait::NextBeatNs(it->beatMs);
    return stays;
}

void BeatRunner::Run()
{
    std::vector<pollfd> fds;
    std::vector<Watched> watched;   // fds' descriptors with their serials
    WaitSet waitSet;
    struct Watch {
        Client* client;
        CallKind kind;
        size_t fd;   // its entry in fds
    };
    std::vector<Watch> owners;   // in the clients' order
    // An event several clients give (the controller's hurry event) is asked for once.
    const auto fdOf = [&fds, &watched](const Event& event) {
        for (size_t i = 1; i < fds.size(); ++i)
            if (fds[i].fd == event.Fd())
                return i;
        fds.push_back(pollfd{event.Fd(), POLLIN, 0});
        watched.push_back(Watched{event.Fd(), event.Serial()});
        return fds.size() - 1;
    };
    std::vector<Client*> due;
    std::vector<pollfd> reads;     // the due clients' descriptors without a serial, asked all at once
    std::vector<int> readOf;       // due[i]'s entry in reads, or -1
    // The receivers' descriptors with serials stay registered for the look, which then costs the
    // same for sixteen sockets as for one.
    WaitSet lookSet;
    std::vector<Watched> receivers;   // every client's, due or not, so that the set stays the same
    std::vector<pollfd> looks;        // the due clients' registered descriptors
    std::vector<int> lookOf;          // due[i]'s entry in looks, or -1
    std::unique_lock<std::mutex> key(m_lock);
    while (!m_stop.load()) {
        fds.assign(1, pollfd{m_wake.Fd(), POLLIN, 0});
        watched.assign(1, Watched{m_wake.Fd(), m_wake.Serial()});
        owners.clear();
        uint64_t next = BeatWait::NO_DEADLINE;
        for (const Entry& e : m_entries) {
            // A pass with slack waits for the first wake at or after its beat, at the latest its slack on.
            next = std::min(next, e.dueNs + e.slackNs);
            if (Event* event = e.client->BeatEvent(); event && event->Fd() >= 0)
                owners.push_back(Watch{e.client, CALL_EVENT, fdOf(*event)});
            if (Event* event = e.client->HurryEvent(); event && event->Fd() >= 0)
                owners.push_back(Watch{e.client, CALL_HURRY, fdOf(*event)});
        }
        key.unlock();
        timespec left{};
        if (next != BeatWait::NO_DEADLINE) {
            const uint64_t now = BeatWait::NowNs();
            const uint64_t rest = next > now ? next - now : 0;
            left.tv_sec = static_cast<time_t>(rest / 1000000000u);
            left.tv_nsec = static_cast<long>(rest % 1000000000u);
        }
        const timespec* timeout = next == BeatWait::NO_DEADLINE ? nullptr : &left;
        int r = 0;
        // A round whose events could not all be registered polls them, so that none is missed.
        if (waitSet.IsValid() && waitSet.Keep(watched)) {
            bool complete = true;   // what is left unmarked is still there for the next round
            r = waitSet.Wait(fds, timeout, complete);
        } else {
            r = ppoll(fds.data(), fds.size(), timeout, nullptr);
        }
        key.lock();
        if (r < 0 && errno != EINTR)
            break;
        if (r > 0 && (fds[0].revents & POLLIN))
            m_wake.Reset();
        // Each watcher of an event set in this round is called, though the first resets it.
        for (size_t i = 0; r > 0 && i < owners.size(); ++i)
            if (fds[owners[i].fd].revents & POLLIN)
                Call(key, owners[i].client, owners[i].kind);
        // The clients due now, in their order; each call lets go of the lock.
        const uint64_t now = BeatWait::NowNs();
        due.clear();
        reads.clear();
        readOf.clear();
        receivers.clear();
        looks.clear();
        lookOf.clear();
        for (const Entry& e : m_entries) {
            const int fd = e.client->ReadFd();
            const uint64_t serial = fd >= 0 && lookSet.IsValid() ? e.client->ReadSerial() : 0;
            if (serial != 0)
                receivers.push_back(Watched{fd, serial});
            if (now < e.dueNs)
                continue;
            due.push_back(e.client);
            readOf.push_back(fd >= 0 && serial == 0 ? static_cast<int>(reads.size()) : -1);
            lookOf.push_back(serial != 0 ? static_cast<int>(looks.size()) : -1);
            if (fd >= 0)
                (serial != 0 ? looks : reads).push_back(pollfd{fd, POLLIN, 0});
        }
        // One look for every receiver of the beat instead of a read that finds nothing on each
        // idle socket. A failed look reads them all; an error or a hang-up is read as input.
        const bool looked = !reads.empty() && poll(reads.data(), reads.size(), 0) >= 0;
        bool lookedSet = false;
        if (!looks.empty() && lookSet.Keep(receivers)) {   // else every due receiver reads
            const timespec now0{};
            bool complete = true;
            lookedSet = lookSet.Wait(looks, &now0, complete) >= 0 && complete;
        }
        for (size_t i = 0; i < due.size(); ++i) {
            const bool mayRead = readOf[i] >= 0   ? !looked || reads[static_cast<size_t>(readOf[i])].revents != 0
                                 : lookOf[i] >= 0 ? !lookedSet || looks[static_cast<size_t>(lookOf[i])].revents != 0
                                                  : true;
            Call(key, due[i], CALL_BEAT, mayRead);
        }
    }
}
