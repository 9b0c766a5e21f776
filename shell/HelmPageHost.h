#pragma once
#include "device/events/Timecode.h"

#include <cstdint>

class DeviceBaseBall;
class EventRKey;
class TimecodeSource;

// What the controller's own pages need of the root ball and its automation task beyond the root's
// public operations: the device balls of the slots, the selected slot, the switch to a device
// ball, discovery and its error report, the log-retrieval run, keeping the event list, and the
// automation's switches and position. The container links it to the root; tests give a fake.
// UI thread.
class HelmPageHost {
public:
    virtual ~HelmPageHost() = default;

    // The device ball of slot 0..7; null for an empty slot or any other number.
    virtual DeviceBaseBall* GetSlotDeviceBall(int slot) = 0;
    // The slot the select page selected last (0..7).
    virtual int32_t GetCurrentSlot() = 0;
    virtual void SetCurrentSlot(int32_t slot) = 0;
    // True: the controller's own pages; false: the current slot's device ball.
    virtual void ShowHelmDeviceBall(bool show) = 0;
    virtual void DiscoverDevices() = 0;
    virtual void ReportStartupErrors() = 0;
    // An automatic loudness-log retrieval run is going on.
    virtual bool IsLogRetrievalRunning() = 0;
    // Writes the list to "current.evl" under the caller's read key; false when it failed.
    virtual bool WriteCurrentEventList(EventRKey& key) = 0;

    // The time-code automation task. Its flags and counters are read without a lock.
    virtual bool IsAutoEnabled() = 0;
    virtual void SetAutoEnabled(bool on) = 0;
    virtual bool IsAutoRecording() = 0;
    virtual void SetAutoRecording(bool on) = 0;
    virtual Timecode GetAutoTime() = 0;
    // Moves on whenever the index of the next event changes.
    virtual int32_t GetAutoPositionCounter() = 0;
    // The index in the list of the first event not yet passed.
    virtual int32_t GetAutoNextIndex() = 0;
    // Frames per second of the task's clock.
    virtual int GetAutoFrameRate() = 0;
    // The task's clock for the time-code display; null when it has none.
    virtual TimecodeSource* GetAutoClock() = 0;
};
