#include "platform/posix/BeatRunner.h"

#include "platform/posix/BeatWait.h"
#include "platform/posix/ITask.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <time.h>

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
    struct Watch {
        Client* client;
        CallKind kind;
        size_t fd;   // its entry in fds
    };
    std::vector<Watch> owners;   // in the clients' order
    // An event several clients give (the controller's hurry event) is asked for once.
    const auto fdOf = [&fds](int fd) {
        for (size_t i = 1; i < fds.size(); ++i)
            if (fds[i].fd == fd)
                return i;
        fds.push_back(pollfd{fd, POLLIN, 0});
        return fds.size() - 1;
    };
    std::vector<Client*> due;
    std::vector<pollfd> reads;     // the due clients' descriptors, asked all at once
    std::vector<int> readOf;       // due[i]'s entry in reads, or -1
    std::unique_lock<std::mutex> key(m_lock);
    while (!m_stop.load()) {
        fds.assign(1, pollfd{m_wake.Fd(), POLLIN, 0});
        owners.clear();
        uint64_t next = BeatWait::NO_DEADLINE;
        for (const Entry& e : m_entries) {
            // A pass with slack waits for the first wake at or after its beat, at the latest its slack on.
            next = std::min(next, e.dueNs + e.slackNs);
            if (Event* event = e.client->BeatEvent(); event && event->Fd() >= 0)
                owners.push_back(Watch{e.client, CALL_EVENT, fdOf(event->Fd())});
            if (Event* event = e.client->HurryEvent(); event && event->Fd() >= 0)
                owners.push_back(Watch{e.client, CALL_HURRY, fdOf(event->Fd())});
        }
        key.unlock();
        timespec left{};
        if (next != BeatWait::NO_DEADLINE) {
            const uint64_t now = BeatWait::NowNs();
            const uint64_t rest = next > now ? next - now : 0;
            left.tv_sec = static_cast<time_t>(rest / 1000000000u);
            left.tv_nsec = static_cast<long>(rest % 1000000000u);
        }
        const int r = ppoll(fds.data(), fds.size(), next == BeatWait::NO_DEADLINE ? nullptr : &left, nullptr);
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
        for (const Entry& e : m_entries) {
            if (now < e.dueNs)
                continue;
            due.push_back(e.client);
            const int fd = e.client->ReadFd();
            readOf.push_back(fd >= 0 ? static_cast<int>(reads.size()) : -1);
            if (fd >= 0)
                reads.push_back(pollfd{fd, POLLIN, 0});
        }
        // One look for every receiver of the beat instead of a read that finds nothing on each
        // idle socket. A failed look reads them all; an error or a hang-up is read as input.
        const bool looked = !reads.empty() && poll(reads.data(), reads.size(), 0) >= 0;
        for (size_t i = 0; i < due.size(); ++i) {
            const bool mayRead = !looked || readOf[i] < 0 || reads[static_cast<size_t>(readOf[i])].revents != 0;
            Call(key, due[i], CALL_BEAT, mayRead);
        }
    }
}
