/*
 * Translates a parameter id by finding the module that holds it in the source layout and keeping
 * its offset in the module of the same index in the destination layout. Convert does one id and
 * ConvertRange runs it on both ends of a range. The two address methods map between word addresses
 * and the host's ids and leave the program's numbering out. All four pick their layouts through
 * Layout, so the host indices set by SetHostLayouts change the results from then on.
 */
#include "device/avocet/AvocetIdConverter.h"

#include "platform/posix/SysLog.h"

// The host starts on the program's own layouts, so ids inside the modules convert to themselves
// until SetHostLayouts names others.
AvocetIdConverter::AvocetIdConverter(const Tables& tables, const char* family)
    : m_tables(tables), m_family(family), m_controlHost(tables.controlHelm), m_statusHost(tables.statusHelm)
{
}

void AvocetIdConverter::SetHostLayouts(int control, int status)
{
    // Each index is judged alone: a control index outside its table keeps the old one while a good
    // status index still takes effect.
    if (control >= 0 && static_cast<size_t>(control) < m_tables.control.size())
        m_controlHost = control;
    if (status >= 0 && static_cast<size_t>(status) < m_tables.status.size())
        m_statusHost = status;
}

const AvocetIdLayout& AvocetIdConverter::Layout(Space space, bool host) const
{
    if (space == CONTROL)
        return m_tables.control[static_cast<size_t>(host ? m_controlHost : m_tables.controlHelm)];
    // Everything but CONTROL reads the status tables, so the methods here pass one definite space,
    // not ANY_SPACE.
    return m_tables.status[static_cast<size_t>(host ? m_statusHost : m_tables.statusHelm)];
}

int AvocetIdConverter::ModuleOf(const AvocetIdLayout& layout, int32_t id)
{
    for (size_t i = 0; i < layout.modules.size(); ++i) {
        if (id >= layout.modules[i].first && id <= layout.modules[i].last)
            return static_cast<int>(i);
    }
    return -1;
}

bool AvocetIdConverter::Convert(Direction direction, int32_t id, int32_t& out, int& module, Space& space) const
{
    static const char* const kDirections[] = {"Helm2Host", "Host2Helm"};
    static const char* const kSpaces[] = {"control", "status"};
    const char* name = kDirections[direction == HOST2HELM ? 1 : 0];
    for (Space s : {CONTROL, STATUS}) {
        if (space != ANY_SPACE && space != s)
            continue;
        const AvocetIdLayout& source = Layout(s, direction == HOST2HELM);
        const AvocetIdLayout& destination = Layout(s, direction != HOST2HELM);
        if (id < source.first || id > source.last)
            continue;
        // Once the id lies in a space's overall range the search ends there: without a module on
        // both sides it fails, and the other space is not tried.
        const int i = ModuleOf(source, id);
        if (i < 0 || static_cast<size_t>(i) >= destination.modules.size())
            break;
        const AvocetIdModule& from = source.modules[static_cast<size_t>(i)];
        const AvocetIdModule& to = destination.modules[static_cast<size_t>(i)];
        // With a source module 100..149 and a destination 200..229, id 110 becomes 210, while 140
        // gives 240 and is held to 229. The sum is made in 64 bits so that it cannot overflow
        // before the test.
        int64_t converted = static_cast<int64_t>(to.first) + (static_cast<int64_t>(id) - from.first);
        if (converted > to.last) {
            const int64_t named = m_tables.logsUnclamped ? converted : to.last;
            converted = to.last;
            SysLog::Write("HvMsgParamIdConvert %s %s param: src:%i [%i;%i] dst:%i [%i;%i]", name, kSpaces[s], id,
                          from.first, from.last, static_cast<int>(named), to.first, to.last);
        }
        // The outputs are written on success only; after a failure the caller's values are
        // unchanged.
        out = static_cast<int32_t>(converted);
        module = i;
        space = s;
        return true;
    }
    SysLog::Write("ERROR: %s::HvMsgParamIdConvert() failed %s param:%i", m_family, name, id);
    return false;
}

bool AvocetIdConverter::ConvertRange(Direction direction, int32_t first, int32_t last, int32_t& outFirst,
                                     int32_t& outLast, int& module, Space& space) const
{
    int32_t a = 0, b = 0;
    int moduleFirst = -1, moduleLast = -1;
    // Each end searches with its own copy of the space, so what the first end finds does not
    // narrow the search for the last; the two are compared afterwards.
    Space spaceFirst = space, spaceLast = space;
    const bool firstOk = Convert(direction, first, a, moduleFirst, spaceFirst);
    const bool lastOk = Convert(direction, last, b, moduleLast, spaceLast);
    if (!firstOk || !lastOk || moduleFirst != moduleLast || spaceFirst != spaceLast || first > last) {
        if (direction == HOST2HELM)
            SysLog::Write("HvMsgParamIdsHost2Helm failed moduleFirst: %i, moduleLast: %i m_HvControlIndexHost:%i "
                          "m_HvControlIndexHelm:%i m_HvStatusIndexHost:%i m_HvStatusIndexHelm:%i ",
                          moduleFirst, moduleLast, m_controlHost, m_tables.controlHelm, m_statusHost,
                          m_tables.statusHelm);
        else
            SysLog::Write("HvMsgParamIdsHelm2Host failed paramFirst: %i, paramLast: %i, moduleFirst: %i, moduleLast: %i",
                          first, last, moduleFirst, moduleLast);
        return false;
    }
    outFirst = a;
    outLast = b;
    module = moduleFirst;
    space = spaceFirst;
    return true;
}

bool AvocetIdConverter::AddressToHostId(uint32_t address, int32_t& id, Space& space) const
{
    for (Space s : {CONTROL, STATUS}) {
        const uint32_t base = s == CONTROL ? m_tables.controlAddress : m_tables.statusAddress;
        const uint32_t bytes = s == CONTROL ? m_tables.controlBytes : m_tables.statusBytes;
        // The first test keeps the unsigned subtraction from wrapping for an address below the
        // base.
        if (address < base || address - base >= bytes)
            continue;
        if ((address - base) % 4 != 0)
            return false;
        // Ids count words and addresses count bytes: base + 8 is the layout's first id + 2.
        // HostIdToAddress does the reverse.
        id = Layout(s, true).first + static_cast<int32_t>((address - base) / 4);
        space = s;
        return true;
    }
    return false;
}

bool AvocetIdConverter::HostIdToAddress(int32_t id, Space space, uint32_t& address) const
{
    if (space != CONTROL && space != STATUS)
        return false;
    const AvocetIdLayout& layout = Layout(space, true);
    if (id < layout.first || id > layout.last)
        return false;
    address = (space == CONTROL ? m_tables.controlAddress : m_tables.statusAddress)
              + 4 * static_cast<uint32_t>(id - layout.first);
    return true;
}
