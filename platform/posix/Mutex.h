#pragma once
#include <mutex>

// A recursive mutex: the thread that holds it may take it again (a sync task's pass re-enters
// its own public operations). Lock waits without limit.
class Mutex {
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    bool Create() { return true; }
    void Lock() { m_mutex.lock(); }
    bool TryLock() { return m_mutex.try_lock(); }
    void Unlock() { m_mutex.unlock(); }
    // Waits for any holder to leave; the object stays usable (it has no handle to lose).
    void Destroy()
    {
        m_mutex.lock();
        m_mutex.unlock();
    }

    // Scoped hold.
    class Key {
    public:
        explicit Key(Mutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
        ~Key() { m_mutex.Unlock(); }
        Key(const Key&) = delete;
        Key& operator=(const Key&) = delete;

    private:
        Mutex& m_mutex;
    };

    // For std::lock_guard / std::condition_variable_any.
    void lock() { Lock(); }
    void unlock() { Unlock(); }
    bool try_lock() { return TryLock(); }

private:
    std::recursive_mutex m_mutex;
};
