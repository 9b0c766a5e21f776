#pragma once
#include <cstdint>

// One error count of a service as the system log last showed it. A synchronisation task asks on
// every running pass and writes the count's line only when the count moved since it last looked,
// so one bad frame gives one line rather than one per pass until the link is rebuilt. A count that
// falls back (a new service copy starts at 0) is taken as the new base without a line.
// Used by the owning task's thread only.
class LoggedCount {
public:
    // True when `count` is not 0 and differs from the count this last saw; remembers `count`.
    bool Changed(uint32_t count)
    {
        if (count == m_seen)
            return false;
        m_seen = count;
        return count != 0;
    }

private:
    uint32_t m_seen = 0;
};
