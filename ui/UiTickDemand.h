#pragma once

// Whether the widget tree wants the run loop's wake-up timer. The timer runs only while an idle
// pass painted, a tick reported a change, or a ticked ball asked for more ticks; so a Tick that
// watches the clock or state that no message announces (a repeat, a blink, a countdown, another
// thread's progress) calls Keep on every pass while it needs the next one. UI thread only.
class UiTickDemand {
public:
    // Asks for another tick within the wake-up period.
    static void Keep() { s_demand = true; }
    // Whether a tick asked for more since the last call; clears the request.
    static bool Take()
    {
        const bool demand = s_demand;
        s_demand = false;
        return demand;
    }

private:
    static inline bool s_demand = false;
};
