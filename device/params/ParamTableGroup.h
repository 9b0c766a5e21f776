#pragma once
#include "device/params/ParamGroupBase.h"
#include "device/params/ParamRow.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class ParamMirror;

// Names that follow a switch parameter of the same group (a link or a mode): a row of suffix
// class c > 0 gets classes[c - 1][v] appended to its name and short name while the switch reads v,
// or put before them when bit c - 1 of `prefixClasses` is set.
struct ParamSuffixRule {
    int32_t switchId = -1;
    std::span<const std::span<const char* const>> classes;
    uint32_t prefixClasses = 0;
};

// A parameter group made from a constant table of rows (static_assert(CheckParamTable(rows))
// beside the table). It owns one Param per row; the rows must outlive it, the suffix rule need not.
// With an id base the table's ids (those of its rows, conditions, bounds, dependants and unlisted
// ranges) are offsets from it, so one table serves every engine of a unit whose engines number
// their parameters in blocks; everything outside the group sees the offset ids plus the base.
//
// Threads: GetParam, the names and the value texts are UI thread only. GetParamMin/Max,
// GetValueCount, ValueToIndex, IndexToValue, GetRangeDependency, GetRow and ForEachDependant read
// only the constant rows and the id index built by the constructor, and may be called from any
// thread: the synchronisation task calls them through the device ball with its mutex held. A row's
// range cases read current values through the device ball's locked GetParamValue (the task mutex
// is recursive). A family that overrides one of these with a rule on current values must keep
// that promise.
class ParamTableGroup : public ParamGroupBase {
public:
    ParamTableGroup(uint8_t type, uint8_t group, std::span<const ParamRow> rows);
    ParamTableGroup(uint8_t type, uint8_t group, std::span<const ParamRow> rows, const ParamSuffixRule& suffix,
                    int32_t idBase = 0);
    ~ParamTableGroup() override;

    Param* GetParam(int32_t id) override;
    // With the row's suffix for the switch's current value (read through `device`).
    const char* GetParamName(DeviceBaseBall* device, const Param* param) override;
    const char* GetParamShortName(DeviceBaseBall* device, const Param* param) override;
    // The row's text cases (read through `device`), else through the row's format.
    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;
    // The row's alternative names, else GetValueText.
    std::string GetValueTextAlt(DeviceBaseBall* device, const Param* param, int32_t value) override;
    // The row's first range case that holds (read through `device`; none without a device), else
    // its range; for an id without a row the unlisted ranges, else 0; then, with a device, the ends
    // the family couples to other values (CoupleRange). A range case's maximum never ends below its
    // minimum; a coupled range is answered as it stands (see CoupleRange).
    int32_t GetParamMin(DeviceBaseBall* device, int32_t id) override;
    int32_t GetParamMax(DeviceBaseBall* device, int32_t id) override;
    // From the row's value list: a value not in the list is position 0; a position outside the
    // list is clamped into it.
    int32_t GetValueCount(int32_t id) override;
    int32_t ValueToIndex(int32_t id, int32_t value) override;
    int32_t IndexToValue(int32_t id, int32_t index) override;
    // The row's dependants; OWN_GROUP is answered as this group.
    bool GetRangeDependency(int32_t id, int i, uint8_t& group, int32_t& dependantId) override;

    // Rows that only the device can tell (a fitted board): a second table, whose ids the first must
    // not have, replacing the one appended before; its Params are built and the replaced table's
    // deleted (their widgets unbound). False, nothing changed, for a group with an id base or an id
    // of the first table. UI thread, while the synchronisation task cannot read the rows.
    bool AppendRows(std::span<const ParamRow> rows);
    std::span<const ParamRow> GetAddedRows() const { return m_added; }

    // Ranges of ids without a row; the first that holds the id wins. The ranges must outlive the group.
    void SetUnlistedRanges(std::span<const ParamIdRange> ranges) { m_unlisted = ranges; }

    std::span<const ParamRow> GetRows() const { return m_rows; }
    // Largest id + 1 (the base included); the base for an empty table.
    int32_t GetIdCount() const { return m_idBase + static_cast<int32_t>(m_rowOfId.size()); }
    int32_t GetIdBase() const { return m_idBase; }
    // Null for an id without a row.
    const ParamRow* GetRow(int32_t id) const;

    // Tells `mirror` every dependant of every row, so that storing a source marks its dependants
    // changed; false when the mirror lacks a source or a dependant. Before the task runs.
    bool DeclareDependantsIn(ParamMirror& mirror) const;

    // Calls visit(sourceId, group, id) for every dependant of every row, in row order.
    template <typename Visit>
    void ForEachDependant(Visit&& visit) const
    {
        for (std::span<const ParamRow> rows : { m_rows, m_added }) {
            for (const ParamRow& row : rows) {
                for (const ParamRef& ref : row.dependants)
                    visit(m_idBase + row.def.id, ref.group == OWN_GROUP ? m_group : ref.group, m_idBase + ref.id);
            }
        }
    }

protected:
    // The ends of `id`'s range that follow other parameters' current values (read through
    // `device`, never null): `minimum` and `maximum` come in as the table gives them and go out as
    // the coupling makes them; the default couples nothing. A recall can leave coupled values
    // crossed (a unit stores what it is sent). The range is then answered as it stands, inverted,
    // never reordered nor collapsed: the value is shown as the unit holds it, and the widgets and
    // the synchronisation task neither clamp into it nor send from it until the user moves an end.
    virtual void CoupleRange(DeviceBaseBall* device, int32_t id, int32_t& minimum, int32_t& maximum);

private:
    // The composed names of one row, by the switch's value; built once, so their texts stay put.
    struct SuffixedNames {
        std::vector<std::string> names;
        std::vector<std::string> shortNames;   // empty when the row has no short name
    };

    // Builds the table of Params by id that FindParam reads, after the rows changed.
    void IndexParams();
    int32_t RowIndexOf(const Param* param) const;
    // Row `index` of the first table and then of the appended one.
    const ParamRow& RowAt(int32_t index) const;
    void AddRows(std::span<const ParamRow> rows, size_t firstIndex, const ParamSuffixRule& suffix);
    bool Holds(DeviceBaseBall* device, std::span<const ParamCondition> when) const;
    int32_t BoundValue(DeviceBaseBall* device, const ParamBound& bound) const;
    // The range of `id` now; false for an id without a row or unlisted range.
    bool RangeOf(DeviceBaseBall* device, int32_t id, int32_t& minimum, int32_t& maximum) const;
    const SuffixedNames* SuffixedNamesOf(const Param* param, DeviceBaseBall* device, size_t& value) const;

    std::span<const ParamRow> m_rows;
    std::span<const ParamRow> m_added;
    int32_t m_idBase = 0;
    std::vector<ParamDef> m_basedDefs;   // with a base: the rows' definitions at their group ids
    std::vector<int32_t> m_rowOfId;   // id - base -> row index, -1 for an id without a row
    // id - base -> its Param, null for none; goes after the Params, which may still be asked for
    // while they unbind their widgets.
    std::vector<Param*> m_paramOfId;
    std::vector<std::unique_ptr<Param>> m_params;   // by row index; null for a row skipped for its id
    int32_t m_switchId;   // of the suffix rule
    std::vector<SuffixedNames> m_suffixed;   // by row index
    std::span<const ParamIdRange> m_unlisted;
};
