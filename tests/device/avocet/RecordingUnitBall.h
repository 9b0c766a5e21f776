#pragma once
// A unit's device ball that records the parameter writes and controller values its pages make.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <thread>
#include <vector>

namespace avocettest {

template <class Ball>
class RecordingUnitBall : public Ball {
public:
    using Ball::Ball;
    struct Write {
        uint8_t type, group;
        int32_t id, value;
        bool operator==(const Write&) const = default;
    };
    void ChangeParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value) override
    {
        writes.push_back({type, group, id, value});
        Ball::ChangeParamValue(type, group, id, value);
    }
    void SetControllerValue(int fader, int32_t value) override
    {
        // The routing page sets the controller with its widgets, on the UI thread alone: the
        // thread that made the ball (the test's). A value set on another thread is counted.
        if (std::this_thread::get_id() != uiThread)
            ++offThreadControllerValues;
        controller[fader] = value;
        Ball::SetControllerValue(fader, value);
    }
    // The writes to any of `ids`, in order.
    std::vector<Write> WritesTo(std::initializer_list<int32_t> ids) const
    {
        std::vector<Write> out;
        for (const Write& w : writes)
            for (int32_t id : ids)
                if (w.id == id)
                    out.push_back(w);
        return out;
    }
    std::vector<Write> writes;
    std::map<int, int32_t> controller;
    const std::thread::id uiThread = std::this_thread::get_id();
    int offThreadControllerValues = 0;
};

}  // namespace avocettest
