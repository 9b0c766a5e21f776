#pragma once

// What the root's pages read of the time-code automation task: its switches, read without a
// lock on the UI thread (a stale value is corrected at the next tick). The automation task
// implements it; the root holds none until that task exists.
class AutomationStatus {
public:
    virtual ~AutomationStatus() = default;
    virtual bool IsEnabled() const = 0;
    virtual bool IsRecording() const = 0;
};
