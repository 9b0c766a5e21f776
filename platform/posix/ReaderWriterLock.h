#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

// A re-entrant reader/writer lock. A thread may read while it writes, take the write lock several
// times, and take the write lock while it holds read locks (an upgrade: its read holds are set
// aside while it waits and restored once it writes). Only one thread upgrades at a time; a second
// upgrader waits, with its own read holds set aside, until the first has its write lock, so two
// upgraders never wait for each other.
class ReaderWriterLock {
public:
    ReaderWriterLock() = default;
    ReaderWriterLock(const ReaderWriterLock&) = delete;
    ReaderWriterLock& operator=(const ReaderWriterLock&) = delete;

    void LockRead();
    void UnlockRead();      // a thread that holds no read changes nothing
    void LockWrite();
    void UnlockWrite();     // a thread that does not hold the write lock changes nothing (logged)

    // For tests and assertions.
    int ReaderCount() const;
    int WriterDepth() const;
    bool IsWriter() const;

private:
    mutable std::mutex m_guard;
    std::condition_variable m_changed;   // any change of the counts below
    std::vector<uint32_t> m_readers;     // one thread id per read hold; 0 = free slot; never shrinks
    uint32_t m_writer = 0;
    uint32_t m_upgrader = 0;             // the thread that set its reads aside to write
    int m_readerCount = 0;
    int m_writerDepth = 0;
};
