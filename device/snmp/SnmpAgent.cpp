/*
 * Loads a shared library at run time and routes calls to its entry points through function
 * pointers that start out on do-nothing functions. Load swaps in the symbols it finds, so the
 * pointers can be called at any moment without a null check. The load state leaves "not tried"
 * once and then stays put, and a file-level pointer lets a test put its own object in front of the
 * program's.
 */
#include "device/snmp/SnmpAgent.h"

#include "platform/posix/SysLog.h"


namespace {

void StandBySetData(const void*) {}
void StandByWord(int32_t) {}
// Leaves the buffer alone; GetStatus has zeroed it, so its caller gets an empty text.
int32_t StandByGetStatus(char*, int32_t)
{
    return 0;
}
void StandByGetVersion(int32_t*, int32_t*, int32_t*, int32_t*) {}

SnmpAgent* g_installed = nullptr;   // UI thread

// A symbol that is not found leaves the entry on its stand-by, never on null.
template <class Fn>
void Bind(const SharedLibrary& library, const char* name, Fn& entry)
{
    if (void* address = library.Symbol(name))
        entry = reinterpret_cast<Fn>(address);
}

}  // namespace

SnmpAgent::SnmpAgent()
    : m_setManagerData(&StandBySetData), m_setDeviceData(&StandBySetData), m_refreshDeviceData(&StandByWord),
      m_getStatus(&StandByGetStatus), m_getVersion(&StandByGetVersion), m_proxyTest(&StandByWord)
{
}

bool SnmpAgent::Load(const char* fileName, const std::string& fallbackFolder)
{
    // Later calls repeat the first outcome, even with another file name.
    if (m_state != LOAD_NOT_TRIED)
        return IsLoaded();
    if (!m_library.Open(fileName, fallbackFolder)) {
        m_state = LOAD_FAILED;
        SysLog::Write("SNMP: no agent library %s, status records are not reported (%s)", fileName ? fileName : "",
                      m_library.Error().c_str());
        return false;
    }
    Bind(m_library, "HvSnmpAgent_SetManagerData", m_setManagerData);
    Bind(m_library, "HvSnmpAgent_SetDeviceData", m_setDeviceData);
    Bind(m_library, "HvSnmpAgent_RefreshDeviceData", m_refreshDeviceData);
    Bind(m_library, "HvSnmpAgent_GetStatus", m_getStatus);
    Bind(m_library, "HvSnmpAgent_GetVersion", m_getVersion);
    Bind(m_library, "ProxyTest", m_proxyTest);
    m_state = LOAD_DONE;
    return true;
}

int32_t SnmpAgent::GetStatus(std::string& text) const
{
    char buffer[STATUS_TEXT_SIZE + 1] = {};   // one spare zero in case the agent fills the whole size
    const int32_t result = m_getStatus(buffer, STATUS_TEXT_SIZE);
    // A text that fills all 150 bytes is cut to 149 characters here.
    buffer[STATUS_TEXT_SIZE - 1] = 0;
    text = buffer;
    return result;
}

bool SnmpAgent::GetVersion(uint16_t version[4]) const
{
    int32_t words[4] = {};
    if (!IsLoaded())
        return false;
    m_getVersion(&words[0], &words[1], &words[2], &words[3]);
    // Keeps the low 16 bits: 65537 becomes 1 and -1 becomes 65535.
    for (int i = 0; i < 4; ++i)
        version[i] = static_cast<uint16_t>(words[i]);
    return true;
}

SnmpAgent& SnmpAgent::Program()
{
    static SnmpAgent agent;
    return g_installed ? *g_installed : agent;
}

void SnmpAgent::Install(SnmpAgent* agent)
{
    g_installed = agent;
}
