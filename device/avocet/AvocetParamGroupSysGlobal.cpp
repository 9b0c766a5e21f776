/*
 * Words the unit's global parameters for display and answers their minimums. GetValueText tries
 * the texts shared by all units (UnitText), then the status words handled in its own switch, then
 * the board's texts (IoText), and ends at the label or number of the table row. Many texts depend
 * on other parameters, which are read from the device on each call, so one value can read
 * differently as switches change. The board kind set by AddIOParams selects the I/O branches;
 * until then it is -1 and neither board's branch applies.
 */
#include "device/avocet/AvocetParamGroupSysGlobal.h"

#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetSyncTask.h"
#include "device/avocet/AvocetSystemRows.h"
#include "device/params/Param.h"
#include "platform/posix/SysLog.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <utility>

namespace {

constexpr int32_t SCENE_TYPE = 1;
constexpr int32_t SCENE_NAME_CHARS = 8;
constexpr int32_t RESET_FIRST = 10, RESET_LAST = 18;
constexpr const char* const kIdleActive[] = {"Idle", "Active"};
constexpr const char* const kIdleReset[] = {"Idle", "Reset"};
constexpr const char* const kResetEngines[] = {
    "Reset M1", "Reset M2", "Reset M1 & M2", "Reset E1", "Reset E2", "Reset E1 & E2", "Reset E1 & M1",
    "Reset E2 & M2", "Reset E1, E2, M1, & M2",
};

// Ids whose minimum is asked of the I/O rows: unnamed and read-only status words among them.
bool AsksIoMinimum(const AvocetParamGroupSysGlobal::Ids& ids, int32_t id)
{
    // With the default ids this covers 12..39, which keep the minimum of their own rows.
    if (id >= 12 && id <= ids.lastSwitch)
        return false;
    if (id >= ids.timeZone && id <= ids.timeZone + 2)
        return false;
    switch (id) {
    case 2001: case 2002: case 2003: case 2042: case 2043: case 2044: case 2045:
    case 2050: case 2051: case 2052: case 2053:
        return false;
    default:
        break;
    }
    return !((id >= 2025 && id <= 2031) || (id >= 2034 && id <= 2037) || (id >= 2055 && id <= 2058));
}

// Both numbers are passed whatever the format holds; a format with one %i ignores the second. The
// text is cut at 63 characters.
std::string Printf(const char* format, int a, int b)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// Entry `value` of `texts`; a value outside them reads as its number.
std::string Pick(std::span<const char* const> texts, int32_t value)
{
    if (value >= 0 && static_cast<size_t>(value) < texts.size())
        return texts[static_cast<size_t>(value)];
    return std::to_string(value);
}

}  // namespace

// The family is kept by reference and read on later calls, so it must outlive the group.
AvocetParamGroupSysGlobal::AvocetParamGroupSysGlobal(const Family& family)
    : ParamTableGroup(TYPE, GROUP, family.rows), m_family(family)
{
}

void AvocetParamGroupSysGlobal::AddIOParams(int32_t kind)
{
    if (kind == m_ioKind || kind < 0 || kind >= IO_KINDS)
        return;
    // The kind is noted only once the rows are in, so a failed append leaves the old kind and the
    // same board can be tried again.
    if (AppendRows(m_family.ioRows[kind]))
        m_ioKind = kind;
}

std::string AvocetParamGroupSysGlobal::FormatTimeZone(int32_t halfHours)
{
    if (halfHours == 0)
        return "UTC";
    // The hours alone would lose the sign of -1 (minus half an hour).
    const int32_t hours = std::abs(halfHours / 2);
    char text[32];
    std::snprintf(text, sizeof text, "UTC %c%i:%02i", halfHours < 0 ? '-' : '+', static_cast<int>(hours),
                  halfHours % 2 != 0 ? 30 : 0);
    return text;
}

std::string AvocetParamGroupSysGlobal::SceneBankText(int32_t function, int32_t value)
{
    // A function past the table counts as many presets as its number.
    const auto presets = [](int32_t f) { return f >= 0 && f < 10 ? avocetsys::kScenePresets[f] : f; };
    // The value counts from 0 and the text from 1: function 8 with value 2 reads "User 3 + 4
    // (idle)". Functions 2, 4 and 6 take their upper number from the function after them, and a
    // function 12 with value 0 reads "User 1 (1-12)".
    switch (function) {
    case 2: case 4: case 6:
        return Printf("User %i (idle,2-%i)", value + 1, presets(function + 1));
    case 8:
        return Printf("User %i + %i (idle)", value + 1, value + 2);
    case 9:
        return Printf("User %i + %i", value + 1, value + 2);
    case 0:
        return "-";
    default:
        return Printf("User %i (1-%i)", value + 1, presets(function));
    }
}

std::string AvocetParamGroupSysGlobal::EngineFunctionText(int32_t function, int32_t value)
{
    static const char* const kEngineTexts[4][3] = {
        {"-", "-", "-"}, {"M1", "M2", "M1 & M2"}, {"E1", "E2", "E1 & E2"}, {"E1 & M1", "E2 & M2", "E1, E2, M1 & M2"},
    };
    // The function picks the row and the value the column, so both are checked before the table is
    // indexed.
    if (function < 0 || function > 3 || value < 0 || value > 2)
        return std::to_string(value);
    return kEngineTexts[function][value];
}

std::string AvocetParamGroupSysGlobal::SceneStatusText(bool sceneGpi, int32_t function, int32_t value)
{
    if (!sceneGpi)
        return "-";
    // Must come before the 1..16 case, which would show this 1 as a number.
    if (value == 1 && (function == 2 || function == 4 || function == 6 || function == 8))
        return "Idle";
    if (value == 0)
        return "-";
    if (value >= 1 && value <= 16)
        return std::to_string(value);
    // The upper half repeats 1..16 with a mark: 20 reads "4 (NA)".
    if (value >= 17 && value <= 32)
        return std::to_string(value - 16) + " (NA)";
    return std::to_string(value);
}

std::string AvocetParamGroupSysGlobal::TemperatureText(int32_t value, bool fahrenheit)
{
    char text[32];
    // Tenths of a degree: 215 reads 21.5 in Celsius and 70.7 in Fahrenheit. The literal is split
    // before the unit letter because F and C are hex digits and would otherwise be taken into the
    // \xB0 escape.
    if (fahrenheit)
        std::snprintf(text, sizeof text, "%.1f\xC2\xB0" "F", value / 10.0 * 9.0 / 5.0 + 32.0);
    else
        std::snprintf(text, sizeof text, "%.1f\xC2\xB0" "C", value * 0.1);
    return text;
}

int32_t AvocetParamGroupSysGlobal::GetParamMin(DeviceBaseBall* device, int32_t id)
{
    // An id with a minimum of its own is answered by the table; the others must be found among the
    // rows of the present board.
    if (!AsksIoMinimum(m_family.ids, id))
        return ParamTableGroup::GetParamMin(device, id);
    return GetIOParamMin(device, id);
}

int32_t AvocetParamGroupSysGlobal::GetIOParamMin(DeviceBaseBall* device, int32_t id)
{
    // Status words and the unnamed rows have no minimum of their own.
    const bool unnamedSdi = m_ioKind == IO_SDI && (id == m_family.ids.bypass || id == m_family.ids.sdiUnnamed);
    // Only the added board rows are searched, so before a board is known each id asked here ends
    // in the warning and 0.
    for (const ParamRow& row : GetAddedRows()) {
        if (row.def.id == id && !unnamedSdi)
            return ParamTableGroup::GetParamMin(device, id);
    }
    SysLog::Write("%s::GetIOParamMin(): Warning: Returning 0. paramID: %i", m_family.className, id);
    return 0;
}

bool AvocetParamGroupSysGlobal::GetRangeDependency(int32_t id, int i, uint8_t& group, int32_t& dependantId)
{
    if (id == 2053) {
        // The dependency exists only with an SDI board, and only as the first one (index 0).
        if (m_ioKind != IO_SDI || i != 0)
            return false;
        group = GROUP;
        dependantId = 2027;
        return true;
    }
    return ParamTableGroup::GetRangeDependency(id, i, group, dependantId);
}

std::string AvocetParamGroupSysGlobal::ProcessingText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    return ParamTableGroup::GetValueText(device, param, value);
}

// Needs a device, which GetValueText checks before calling. An empty result is no error: it tells
// the caller to go on to the row's or the family's own text.
std::optional<std::string> AvocetParamGroupSysGlobal::UnitText(const Family& family, DeviceBaseBall* device,
                                                                int32_t id, int32_t value)
{
    const auto p = [device](int32_t paramId) { return device->GetParamValue(TYPE, GROUP, paramId); };
    const Ids& ids = family.ids;
    const bool dualScene = p(32) != 0 && p(12) > 5;   // a DUAL scene function occupies GPI 2
    if (id == ids.timeZone)
        return FormatTimeZone(value);
    if (id == ids.timeZone + 1)
        return Printf(value == 1 ? "%i Hour" : "%i Hours", value, 0);
    // Scene functions above 5 take over GPI 2 while the scene switch is on, so its own function
    // has no meaning then; otherwise the row's label stands.
    if (id == 13)
        return dualScene ? std::optional<std::string>("-") : std::nullopt;
    if (id == 27)
        return SceneBankText(p(12), value);
    // GPI 2 uses the engine row of the table (2) whatever its function, while id 31 picks its row
    // by the function in 14.
    if (id == 30)
        return dualScene || p(13) == 0 ? "-" : EngineFunctionText(2, value);
    if (id == 31)
        return EngineFunctionText(p(14), value);
    // Shown unsigned, so a number with the top bit set does not turn negative: -1 reads
    // 4294967295.
    if (id == ids.serialNumber)
        return std::to_string(static_cast<uint32_t>(value));
    // Static code cannot reach the virtual ProcessingText, so an active GPI returns nothing here
    // and GetValueText calls it.
    if (id == ids.currentProcessing)
        return p(33) == 0 || dualScene || p(13) == 0 ? std::optional<std::string>("-") : std::nullopt;
    if (id == ids.resetting) {
        if (p(34) == 0)
            return "-";
        // Value 10 is entry 0 and 18 is entry 8, so a family's own list needs nine texts. Below 10
        // nothing is being reset; above 18 the row's text is used.
        if (value >= RESET_FIRST && value <= RESET_LAST)
            return (family.resetTexts ? family.resetTexts : kResetEngines)[value - RESET_FIRST];
        return value < RESET_FIRST ? std::optional<std::string>("Idle") : std::nullopt;
    }
    if (id == ids.sceneStatus)
        return SceneStatusText(p(32) != 0, p(12), value);
    if (id == ids.engineStatus) {
        if (dualScene || p(13) == 0 || p(33) == 0)
            return "-";
        return Pick(family.engineStates.empty() ? std::span<const char* const>(kIdleActive) : family.engineStates,
                    value);
    }
    if (id == ids.resetStatus)
        return p(34) == 0 ? "-" : Pick(kIdleReset, value);
    // A family without this word has -1 here, and the second test keeps an id of -1 from matching
    // it.
    if (id == ids.net && id >= 0) {
        if (p(ids.frameIdentification) != 0)
            return "LED blinking";
        if (value != 1)
            return std::nullopt;
        const int32_t controllers = p(ids.controllers);
        return controllers == 1 ? "This Helm" : Printf("%i Helms/Apps", controllers, 0);
    }
    return std::nullopt;
}

std::string AvocetParamGroupSysGlobal::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    // Without a device the other parameters cannot be read, so only the plain row text is
    // possible.
    if (!param || !device)
        return ParamTableGroup::GetValueText(device, param, value);
    const auto p = [device](int32_t id) { return device->GetParamValue(TYPE, GROUP, id); };
    const Ids& ids = m_family.ids;
    const bool bypassed = p(ids.bypass) != 0;
    const int32_t id = param->GetId();
    // Without the reset and logging GPIs their words are I/O words.
    if (!m_family.resetAndLogging
        && (id == 31 || id == ids.resetting || id == 2045 || id == ids.resetStatus || id == 2058))
        return IoText(device, param, value);
    // Comes after the test for missing reset and logging GPIs: UnitText would otherwise word 31
    // and the resetting ids as GPI texts on such units.
    if (std::optional<std::string> text = UnitText(m_family, device, id, value))
        return *std::move(text);
    // These two go straight to the table and skip the board's wording.
    if (id == 13 || id == ids.resetting)
        return ParamTableGroup::GetValueText(device, param, value);
    if (id == ids.currentProcessing)
        return ProcessingText(device, param, value);
    switch (id) {
    case 2026:
        if (bypassed)
            return "Bypassed";
        if (m_ioKind == IO_AES && value == 2)
            return p(ids.aesError) != 0 ? "AES Error" : "Internal";
        return IoText(device, param, value);
    case 2027:
        // The order here is the priority: a failure hides the blinking LED, that hides the bypass,
        // and only then does the value itself count.
        if (m_family.alertFollowsFailure && p(2010) == 0)
            return "Error";
        if (p(2053) != 0)
            return "LED blinking";
        if (bypassed)
            return "Bypassed";
        if (value == 0 || value == 1)
            return value == 0 ? "N/A" : "Normal";
        // Silence is named before loudness when both flags are set; the plain level shows only if
        // neither explains the alert.
        if (value == 2 || value == 3) {
            if (p(2029) != 0)
                return "Silence";
            if (p(2030) != 0)
                return "Loudness Over";
            return value == 2 ? "Warning" : "Error";
        }
        return ParamTableGroup::GetValueText(device, param, value);
    case 2028:
        if (bypassed)
            return "Bypassed";
        // Any sync state other than 1 reads as silence, but only with an SDI board or, for
        // families that ask for it, before a board is known.
        if (p(2026) != 1 && (m_ioKind == IO_SDI || (m_ioKind < 0 && m_family.silenceWithoutBoard)))
            return "Silence";
        return IoText(device, param, value);
    case 2042:
        // The name is not in this group: it is read from the scene preset type, eight consecutive
        // ids, by default 79..86.
        return p(32) != 0 ? device->GetParamString(SCENE_TYPE, 0, ids.sceneNameFirst,
                                                   ids.sceneNameFirst + SCENE_NAME_CHARS - 1)
                          : "-";
    case 2045:
        if (p(35) == 0 || value == 0)
            return "-";
        return ParamTableGroup::GetValueText(device, param, value);
    case 2052:
        return TemperatureText(value);
    case 2058:
        if (p(35) == 0)
            return "-";
        return value == 0 ? "Idle" : ParamTableGroup::GetValueText(device, param, value);
    default:
        return IoText(device, param, value);
    }
}

std::string AvocetParamGroupSysGlobal::IoText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    const auto p = [device](int32_t id) { return device->GetParamValue(TYPE, GROUP, id); };
    const Ids& ids = m_family.ids;
    const int32_t id = param->GetId();
    if (m_ioKind == IO_AES) {
        // Bypass is tested before the clock master, so a bypassed unit never reads "Internal"
        // here.
        if (id == ids.ioSource || id == ids.lock) {
            if (p(ids.bypass) == 1)
                return "Bypassed";
            if (p(ids.clockMaster) == 1)
                return "Internal";
            // Source value 4 does not name the input by itself; the sync source parameter says
            // which one it is.
            if (id == ids.ioSource && value == 4) {
                const std::span<const char* const> sources =
                    m_family.syncSourceTexts.empty() ? std::span<const char* const>(avocetsys::kSyncSources)
                                                     : m_family.syncSourceTexts;
                return Pick(sources, p(ids.syncSource));
            }
        }
        // A rate of 0 returns an empty text on purpose of this branch and does not reach the
        // number fallback at the end.
        if (id == ids.sampleRate)
            return value == 0 ? "" : std::to_string(value) + " Hz";
    } else if (m_ioKind == IO_SDI) {
        if (id == ids.extractionLine)
            return "Line " + std::to_string(value);
        // The family's odd detecting value changes what this word means; under any other value the
        // row's labels apply.
        if (id == ids.processingControl && p(ids.detecting) == m_family.oddDetecting)
            return value == 0 ? "Off" : "Osprey";
        if (id == ids.lock) {
            if (p(ids.bypass) != 0)
                return "Bypassed";
            // The cast gives null for another kind of sync task or for none, and the lock then
            // reads as its row.
            const auto* task = dynamic_cast<const AvocetSyncTask*>(device->GetSyncTask());
            if (task && task->IsVersionConflict())
                return "N/A";
        }
    }
    // A value between the labels of a row (input status 1) reads as its number.
    std::string text = ParamTableGroup::GetValueText(device, param, value);
    if (text.empty() && param->GetLabelCount() > 0)
        return std::to_string(value);
    return text;
}
