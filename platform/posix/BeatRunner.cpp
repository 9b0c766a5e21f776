#include "platform/posix/BeatRunner.h"

#include "platform/posix/BeatWait.h"
#include "platform/posix/ITask.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <time.h>

namespace {
thread_local uint32_t t_actingFor = 0;

// Marks the calling thread as working for `tid` while it lives.
class Acting {
public:
    explicit Acting(uint32_t tid) { t_actingFor = tid; }
    ~Acting() { t_actingFor = 0; }
};
}  // namespace

uint32_t BeatRunner::ActingFor()
{
    return t_actingFor;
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

bool BeatRunner::Add(Client& client, uint32_t beatMs, uint32_t ownerTid, bool first)
{
    std::lock_guard<std::mutex> key(m_lock);
    if (!Ensure())
        return false;
    const Entry entry{&client, beatMs, BeatWait::NextBeatNs(beatMs), ownerTid};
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

bool BeatRunner::SleepWhileRunning(ITask& task, Client& client, uint32_t beatMs, bool first)
{
    if (!Add(client, beatMs, task.GetThreadId(), first))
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

bool BeatRunner::Call(std::unique_lock<std::mutex>& key, Client* client, CallKind kind)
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
        const Acting acting(owner);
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
    };
    std::vector<Watch> owners;   // owners[i] waits on fds[i + 1]
    std::vector<Client*> due;
    std::unique_lock<std::mutex> key(m_lock);
    while (!m_stop.load()) {
        fds.assign(1, pollfd{m_wake.Fd(), POLLIN, 0});
        owners.clear();
        uint64_t next = BeatWait::NO_DEADLINE;
        for (const Entry& e : m_entries) {
            next = std::min(next, e.dueNs);
            if (Event* event = e.client->BeatEvent(); event && event->Fd() >= 0) {
                fds.push_back(pollfd{event->Fd(), POLLIN, 0});
                owners.push_back(Watch{e.client, CALL_EVENT});
            }
            if (Event* event = e.client->HurryEvent(); event && event->Fd() >= 0) {
                fds.push_back(pollfd{event->Fd(), POLLIN, 0});
                owners.push_back(Watch{e.client, CALL_HURRY});
            }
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
            if (fds[i + 1].revents & POLLIN)
                Call(key, owners[i].client, owners[i].kind);
        // The clients due now, in their order; each call lets go of the lock.
        const uint64_t now = BeatWait::NowNs();
        due.clear();
        for (const Entry& e : m_entries)
            if (now >= e.dueNs)
                due.push_back(e.client);
        for (Client* client : due)
            Call(key, client, CALL_BEAT);
    }
}
