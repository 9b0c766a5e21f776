#pragma once
#include "device/avocet/AvocetDeclaredRangeGroup.h"

#include <cstdint>
#include <string>

class DeviceBaseBall;

// The Kestrel's global system parameters (system preset type, group 1): the unit's own rows from
// construction, and the rows of the I/O board the unit reports (0 SDI, 1 AES with MADI), added by
// the first SetIOMode and kept for the group's life. Ids without a row or a declared range are
// answered with a warning line. Row 2 ("Password") is a secret: its value text is masked and no
// line this group writes carries a value.
class KestrelParamGroupSysGlobal : public AvocetDeclaredRangeGroup {
public:
    static constexpr uint8_t TYPE = 0;
    static constexpr uint8_t GROUP = 1;
    static constexpr int32_t PASSWORD = 2;
    static constexpr int32_t IO_BYPASS = 191;
    enum : int32_t { IO_UNSET = -1, IO_SDI = 0, IO_AES = 1 };

    KestrelParamGroupSysGlobal();

    // The first call records the board kind and appends its rows (any other kind appends none);
    // later calls change nothing, so a unit that comes back with another board keeps the first
    // board's rows until the device ball is rebuilt. The device ball calls it on the UI thread,
    // under the synchronisation task's mutex, when it distributes the board kind (status 10012)
    // the task has read: the task reads the rows (range dependencies) under that mutex.
    void SetIOMode(int32_t kind);
    // IO_UNSET until the first SetIOMode.
    int32_t GetIOMode() const { return m_ioKind; }

    // A calibrated speaker size (11224 + c) is named after channel c of the speaker set shown
    // (input 597) and reads "Sub" for a subwoofer channel.
    const char* GetParamName(DeviceBaseBall* device, const Param* param) override;
    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;
    bool GetRangeDependency(int32_t id, int i, uint8_t& group, int32_t& dependantId) override;
    // The I/O rows' texts that read other system values; the row's text for the others.
    std::string GetIOValueText(DeviceBaseBall* device, const Param* param, int32_t value);

    // A MADI card is fitted (status 10105) and the unit's software (status 10004) is above 1.1.0.
    static bool IsMadiAvailable(DeviceBaseBall* device);

protected:
    // A row whose range the tables declare, by board kind.
    bool Declares(int32_t id) const override;

private:
    std::string SyncSourceText(DeviceBaseBall* device, int32_t source) const;
    // The format of the speaker set shown, for the calibrated sizes' names.
    static int32_t ShownSetFormat(DeviceBaseBall* device);

    int32_t m_ioKind = IO_UNSET;
};
