/*
 * Lets many threads read or one thread write, recording each hold by thread id under m_guard. The
 * lock calls sleep on m_changed until their own condition holds; readers, writers and upgraders
 * wait there for different conditions, so they are woken with notify_all. A thread's read holds
 * outlast its write hold, so after UnlockWrite it may still be a reader.
 */
#include "platform/posix/ReaderWriterLock.h"

#include "platform/posix/SysLog.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace {

uint32_t CurrentThreadId()
{
    thread_local const uint32_t id = static_cast<uint32_t>(syscall(SYS_gettid));
    return id;
}

}  // namespace

void ReaderWriterLock::LockRead()
{
    const uint32_t t = CurrentThreadId();
    std::unique_lock lock(m_guard);
    m_changed.wait(lock, [&] { return m_writerDepth == 0 || m_writer == t; });
    ++m_readerCount;
    // A freed slot is reused first, so m_readers grows only to the largest number of holds at one
    // time.
    for (auto& slot : m_readers) {
        if (slot == 0) {
            slot = t;
            return;
        }
    }
    m_readers.push_back(t);
}

void ReaderWriterLock::UnlockRead()
{
    const uint32_t t = CurrentThreadId();
    std::lock_guard lock(m_guard);
    for (auto& slot : m_readers) {
        if (slot == t) {
            slot = 0;
            --m_readerCount;
            m_changed.notify_all();
            return;
        }
    }
}

void ReaderWriterLock::LockWrite()
{
    const uint32_t t = CurrentThreadId();
    std::unique_lock lock(m_guard);
    if (m_writer == t && m_writerDepth > 0) {
        ++m_writerDepth;
        return;
    }
    // The thread's own reads would keep m_readerCount above 0, so they go before the wait. With A
    // and B reading, A's upgrade takes the count from 2 to 1; B's takes it to 0 and B waits for
    // m_upgrader while A writes. Another writer may get in meanwhile, so data read earlier may
    // have changed.
    int setAside = 0;
    for (auto& slot : m_readers) {
        if (slot == t) {
            slot = 0;
            --m_readerCount;
            ++setAside;
        }
    }
    if (setAside > 0) {
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_upgrader == 0 || m_upgrader == t; });
        m_upgrader = t;
    }
    m_changed.wait(lock, [&] { return m_readerCount == 0 && m_writerDepth == 0; });
    m_writer = t;
    m_writerDepth = 1;
    if (m_upgrader == t) {
        m_upgrader = 0;
        m_changed.notify_all();
    }
    // Restore the read holds; their slots were freed above, so they fit without growing.
    for (auto& slot : m_readers) {
        if (setAside == 0)
            break;
        if (slot == 0) {
            slot = t;
            ++m_readerCount;
            --setAside;
        }
    }
}

void ReaderWriterLock::UnlockWrite()
{
    const uint32_t t = CurrentThreadId();
    std::lock_guard lock(m_guard);
    if (m_writer != t || m_writerDepth == 0) {
        SysLog::Write("ERROR: ReaderWriterLock::UnlockWrite(): thread %u does not hold the write lock", t);
        return;
    }
    if (--m_writerDepth == 0) {
        m_writer = 0;
        m_changed.notify_all();
    }
}

int ReaderWriterLock::ReaderCount() const
{
    std::lock_guard lock(m_guard);
    return m_readerCount;
}

int ReaderWriterLock::WriterDepth() const
{
    std::lock_guard lock(m_guard);
    return m_writerDepth;
}

bool ReaderWriterLock::IsWriter() const
{
    std::lock_guard lock(m_guard);
    return m_writerDepth > 0 && m_writer == CurrentThreadId();
}
