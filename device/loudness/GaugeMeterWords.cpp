/*
 * Reads the meter words of one device module and reports a word as moved when its stamp differs
 * from the one kept at the last look.
 */
#include "device/loudness/GaugeMeterWords.h"

#include "device/DeviceBaseBall.h"

namespace GaugeBase {

void GaugeMeterWords::Attach(DeviceBaseBall* device, int module)
{
    m_device = device;
    m_module = module;
    // With the kept stamps at 0, a word whose stamp is already nonzero counts as moved once after
    // attaching.
    for (uint32_t& s : m_seen)
        s = 0;
}

bool GaugeMeterWords::Moved(int word)
{
    if (word < 0 || word >= WORD_COUNT || !m_device)
        return false;
    const uint32_t stamp = m_device->GetMeterStamp(m_module, word);
    if (stamp == m_seen[word])
        return false;
    m_seen[word] = stamp;
    return true;
}

int16_t GaugeMeterWords::Read(int word) const
{
    return m_device ? WordValue(word, m_device->GetMeterValue(m_module, word)) : 0;
}

uint32_t GaugeMeterWords::Stamp(int word) const
{
    return m_device ? m_device->GetMeterStamp(m_module, word) : 0;
}

}  // namespace GaugeBase
