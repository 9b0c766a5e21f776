/*
 * Maps COM numbers to device paths, preferring a path that was set over the computed default.
 */
#include "comm/port/PortPathSource.h"

std::string PortPathSource::DefaultComPortPath(int comNumber)
{
    if (comNumber < 1 || comNumber > COM_COUNT)
        return {};
    return "/dev/ttyS" + std::to_string(comNumber - 1);
}

std::string PortPathSource::GetComPortPath(int comNumber) const
{
    if (comNumber < 1 || comNumber > COM_COUNT)
        return {};
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        // The string is copied while the lock is held, so a SetComPortPath on another thread
        // cannot change it midway.
        if (!m_paths[comNumber - 1].empty())
            return m_paths[comNumber - 1];
    }
    return DefaultComPortPath(comNumber);
}

void PortPathSource::SetComPortPath(int comNumber, const std::string& path)
{
    if (comNumber < 1 || comNumber > COM_COUNT)
        return;
    std::lock_guard<std::mutex> hold(m_mutex);
    m_paths[comNumber - 1] = path;
}
