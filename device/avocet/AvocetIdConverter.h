#pragma once
#include <cstdint>
#include <span>

// One numbering of a unit's parameters: modules of consecutive ids, in the order every numbering
// of the family shares, and the overall first..last.
struct AvocetIdModule {
    int32_t first;
    int32_t last;
};
struct AvocetIdLayout {
    int32_t first;
    int32_t last;
    std::span<const AvocetIdModule> modules;
};

// The modules follow one another without a gap, from `first` to `last`: a table check.
constexpr bool AvocetModulesContiguous(std::span<const AvocetIdModule> modules, int32_t first, int32_t last)
{
    int32_t next = first;
    for (const AvocetIdModule& m : modules) {
        if (m.first != next || m.last < m.first)
            return false;
        next = m.last + 1;
    }
    return next == last + 1;
}

// Converts parameter ids between a unit's firmware numbering (the host's) and the program's, over
// a family's control and status layouts given as data, and places them at the unit's word
// addresses. The unit picks its layouts by the version words it reports; the program's are fixed.
//
// Threads: the synchronisation task's, mutex held (the host indices change as the unit reports).
class AvocetIdConverter {
public:
    enum Direction { HELM2HOST = 0, HOST2HELM = 1 };
    enum Space { CONTROL = 0, STATUS = 1, ANY_SPACE = 2 };

    struct Tables {
        std::span<const AvocetIdLayout> control;
        std::span<const AvocetIdLayout> status;
        int controlHelm;            // the program's layouts
        int statusHelm;
        uint32_t controlAddress;    // the unit's byte address of its first control id
        uint32_t controlBytes;      // the control space's length
        uint32_t statusAddress;
        uint32_t statusBytes;
        bool logsUnclamped = false;   // the clamp line names the result before it was held
    };

    // `family` names the class in the failure line ("ERROR: <family>::HvMsgParamIdConvert() ...").
    AvocetIdConverter(const Tables& tables, const char* family);

    // The unit's layouts; an index outside the tables is ignored.
    void SetHostLayouts(int control, int status);
    int GetControlHost() const { return m_controlHost; }
    int GetStatusHost() const { return m_statusHost; }
    int GetControlHelm() const { return m_tables.controlHelm; }
    int GetStatusHelm() const { return m_tables.statusHelm; }

    // One id: the destination module's first id plus the offset in the source module, held to the
    // destination module's last id (logged). False, logged, for an id in no layout range. `space`
    // in: where to look (an id read from an address belongs to the address's space, though an old
    // status layout overlaps the new control numbers); out: where it was found.
    bool Convert(Direction direction, int32_t id, int32_t& out, int& module, Space& space) const;
    // Both ends of a range; false when an end fails or the ends fall in different modules or spaces.
    bool ConvertRange(Direction direction, int32_t first, int32_t last, int32_t& outFirst, int32_t& outLast,
                      int& module, Space& space) const;

    // The unit's id at a word address of its memory; false outside both spaces or off a word.
    bool AddressToHostId(uint32_t address, int32_t& id, Space& space) const;
    // The unit's word address of one of its ids in a space; false for an id outside its layout.
    bool HostIdToAddress(int32_t id, Space space, uint32_t& address) const;

    // The module of a layout that holds the id, or -1.
    static int ModuleOf(const AvocetIdLayout& layout, int32_t id);
    const AvocetIdLayout& Layout(Space space, bool host) const;

private:
    const Tables m_tables;
    const char* m_family;
    int m_controlHost;
    int m_statusHost;
};
