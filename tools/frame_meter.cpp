// The frame's meter store on the command line, for comparisons with an independent reference.
// Reads commands from stdin, one per line (blank lines and lines starting with '#' are skipped);
// words are separated by blanks, times are milliseconds of the manual clock.
//
//   new                      a fresh store (every other command works on the current one)
//   store T B0 B1 ...        one whole meter message (bytes in hex) received at T
//   value KIND INDEX V T     one value stored by its kind's rule with fall time T
//   pulse KIND T             a status pulse into indicator KIND (12..15)
//   decay T                  one decay pass at T
//   reset                    every indicator to 0
//   sticky 0|1   warning 0|1   error 0|1
//   dump                     prints "kind K values V..." and "kind K counts C..." for every kind
//                            (GetValue and GetChangeCount of every entry), then "refresh 0|1"
//   peek KIND ENTRY          prints "peek V" or "peek fail"
//   count KIND ENTRY         prints "count C"
//   signal KIND INDEX        prints "signal T" or "signal none"
//   mask C0 ... C12          the request mask of the poll counters 0..12: prints "mask M word W"
//   select T C0 ... C12      the meter selection of a running pass at T: prints
//                            "select DUE MASK last L acc A word W"
//   resync T                 a new resync of the request state
//   step V                   prints "step S", one decay step of a level
// A line that cannot be read is reported on stderr; the program then ends with status 2.
#include "mainframe/FrameMeterStore.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t ENTRIES[FrameMeterStore::KIND_COUNT] = {32, 32, 32, 32, 32, 32, 128, 128, 128, 128,
                                                          16, 4,  1,  1,  1,  1};
constexpr size_t POLL_COUNTERS = 13;

bool ReadCounters(std::istringstream& in, int32_t (&counters)[POLL_COUNTERS])
{
    for (int32_t& counter : counters)
        if (!(in >> counter))
            return false;
    return true;
}

bool Run(FrameMeterStore& store, const std::string& line)
{
    std::istringstream in(line);
    std::string word;
    if (!(in >> word))
        return true;
    if (word[0] == '#')
        return true;
    int64_t a = 0, b = 0, c = 0, d = 0;
    if (word == "store") {
        if (!(in >> a))
            return false;
        std::vector<uint8_t> bytes;
        std::string hex;
        while (in >> hex) {
            char* end = nullptr;
            const unsigned long byte = std::strtoul(hex.c_str(), &end, 16);
            if (end != hex.c_str() + hex.size() || byte > 0xFF)
                return false;
            bytes.push_back(static_cast<uint8_t>(byte));
        }
        store.Store(bytes.data(), bytes.size(), TimeStamp(static_cast<uint32_t>(a)));
    } else if (word == "value") {
        if (!(in >> a >> b >> c >> d))
            return false;
        store.StoreValue(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                         TimeStamp(static_cast<uint32_t>(d)));
    } else if (word == "pulse") {
        if (!(in >> a >> b))
            return false;
        store.Pulse(static_cast<int32_t>(a), TimeStamp(static_cast<uint32_t>(b)));
    } else if (word == "decay") {
        if (!(in >> a))
            return false;
        store.Decay(TimeStamp(static_cast<uint32_t>(a)));
    } else if (word == "reset") {
        store.ResetHolds();
    } else if (word == "sticky" || word == "warning" || word == "error") {
        if (!(in >> a))
            return false;
        if (word == "sticky")
            store.SetStickyClip(a != 0);
        else if (word == "warning")
            store.SetWarningCondition(a != 0);
        else
            store.SetErrorCondition(a != 0);
    } else if (word == "dump") {
        for (int32_t kind = 0; kind < FrameMeterStore::KIND_COUNT; ++kind) {
            std::cout << "kind " << kind << " values";
            for (int32_t entry = 0; entry < ENTRIES[kind]; ++entry)
                std::cout << ' ' << store.GetValue(kind, entry);
            std::cout << "\nkind " << kind << " counts";
            for (int32_t entry = 0; entry < ENTRIES[kind]; ++entry)
                std::cout << ' ' << store.GetChangeCount(kind, entry);
            std::cout << '\n';
        }
        std::cout << "refresh " << (store.TakeRefresh() ? 1 : 0) << '\n';
    } else if (word == "peek") {
        if (!(in >> a >> b))
            return false;
        int32_t value = 0;
        if (store.PeekValue(static_cast<int32_t>(a), static_cast<int32_t>(b), value))
            std::cout << "peek " << value << '\n';
        else
            std::cout << "peek fail\n";
    } else if (word == "count") {
        if (!(in >> a >> b))
            return false;
        std::cout << "count " << store.GetChangeCount(static_cast<int32_t>(a), static_cast<int32_t>(b)) << '\n';
    } else if (word == "signal") {
        if (!(in >> a >> b))
            return false;
        TimeStamp time;
        if (store.GetSignalTime(static_cast<int32_t>(a), static_cast<int32_t>(b), time))
            std::cout << "signal " << time.Value() << '\n';
        else
            std::cout << "signal none\n";
    } else if (word == "mask") {
        int32_t counters[POLL_COUNTERS];
        if (!ReadCounters(in, counters))
            return false;
        const uint32_t mask = FrameMeterStore::MakeRequestMask(counters, POLL_COUNTERS);
        std::cout << "mask " << mask << " word " << FrameMeterStore::MakeServiceWord(mask) << '\n';
    } else if (word == "select") {
        int32_t counters[POLL_COUNTERS];
        if (!(in >> a) || !ReadCounters(in, counters))
            return false;
        uint32_t mask = 0;
        const bool due = store.SelectMeters(counters, POLL_COUNTERS, TimeStamp(static_cast<uint32_t>(a)), mask);
        std::cout << "select " << (due ? 1 : 0) << ' ' << (due ? mask : 0) << " last " << store.GetLastMask()
                  << " acc " << store.GetAccumulatedMask() << " word " << store.GetServiceWord() << '\n';
    } else if (word == "resync") {
        if (!(in >> a))
            return false;
        store.ResetRequest(TimeStamp(static_cast<uint32_t>(a)));
    } else if (word == "step") {
        if (!(in >> a))
            return false;
        std::cout << "step " << FrameMeterStore::DecayStep(static_cast<int32_t>(a)) << '\n';
    } else {
        return false;
    }
    return true;
}

} // namespace

int main()
{
    auto store = std::make_unique<FrameMeterStore>();
    std::string line;
    int number = 0;
    while (std::getline(std::cin, line)) {
        ++number;
        if (line == "new") {
            store = std::make_unique<FrameMeterStore>();
            continue;
        }
        if (!Run(*store, line)) {
            std::fprintf(stderr, "frame_meter: line %d cannot be read\n", number);
            return 2;
        }
        std::cout.flush();
    }
    return 0;
}
