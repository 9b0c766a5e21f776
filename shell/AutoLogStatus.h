#pragma once
#include <cstdint>
#include <string>

// What the root's pages read of the automatic loudness-log retrieval: whether a run is in progress
// and the state of each slot's engine in it, read without a lock on the UI thread. The retrieval
// task implements it; the root holds none while there is no such task.
class AutoLogStatus {
public:
    enum : int32_t { AUTOLOG_IDLE = 0, AUTOLOG_DONE = 1, AUTOLOG_IN_PROGRESS = 2, AUTOLOG_FAILED = 3 };

    virtual ~AutoLogStatus() = default;
    virtual bool IsRunInProgress() const = 0;
    virtual int32_t GetEngineState(int slot, int engine) const = 0;
    // The count-down text to the next run; "--" while there is none.
    virtual std::string GetCountdownText() const { return "--"; }
};
