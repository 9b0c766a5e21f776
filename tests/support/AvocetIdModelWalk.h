/*
 * For each pair of layouts the model script writes its table to a text file, and each line of it
 * is put to one converter and compared by id, module and logged lines. The overload taking two
 * numbers only builds the layout lists and calls the other. Failed ASSERTs leave the walk but not
 * the calling test, which has to check for a fatal failure itself if it must stop.
 */
#pragma once
// Walks a unit family's numberings through the id converter against the simulator's model of them
// (tests/sim/<family>_map.py table): every id both ways, within its space, for every pair of unit
// layouts; a clamp logs its line, a refusal its failure line.
#include "device/avocet/AvocetIdConverter.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace avocetmodel {

// The walk adds to these and never resets them, so several walks can share one. A table without
// lines passes every check, and only the counts show it.
struct WalkCounts {
    int lines = 0;
    int clamps = 0;
    int refusals = 0;
};

// The layouts by the numbers the unit and the model give them.
inline void WalkTables(const AvocetIdConverter::Tables& tables, const char* family, const std::string& modelScript,
                       std::span<const int> controlLayouts, std::span<const int> statusLayouts, WalkCounts& counts)
{
    using Conv = AvocetIdConverter;
    testpaths::TempDir dir;
    const std::string model = (testpaths::SourceDir() / ("tests/sim/" + modelScript)).string();
    SysLogCapture log;
    // The same converter serves all pairs, so each new pair also tests that SetHostLayouts
    // replaces the one before.
    Conv converter(tables, family);
    for (int ch : controlLayouts) {
        for (int sh : statusLayouts) {
            SCOPED_TRACE("layouts " + std::to_string(ch) + " " + std::to_string(sh));
            const std::string out = dir.File("ids.txt");
            // The redirection overwrites the file of the previous pair. The -B option keeps Python
            // from writing bytecode files beside the script.
            const std::string command = "/usr/bin/python3 -B '" + model + "' table " + std::to_string(ch) + " "
                                        + std::to_string(sh) + " --by-space > '" + out + "'";
            ASSERT_EQ(std::system(command.c_str()), 0);
            converter.SetHostLayouts(ch, sh);
            std::ifstream file(out);
            for (std::string line; std::getline(file, line); ++counts.lines) {
                std::istringstream in(line);
                std::string direction, result, space, kind;
                int32_t id = 0;
                int module = 0;
                // The result is read as text because it is either a number or the word fail;
                // module, space and kind are read only for a number.
                ASSERT_TRUE(in >> direction >> id >> result) << line;
                const Conv::Direction dir = direction == "Helm2Host" ? Conv::HELM2HOST : Conv::HOST2HELM;
                int32_t got = -1;
                int gotModule = -1;
                if (result == "fail") {
                    // One id either side of a range: refused in the space beside it.
                    ++counts.refusals;
                    // Each try has its own space variable, so the first call cannot change what
                    // the second asks for.
                    Conv::Space inControl = Conv::CONTROL, inStatus = Conv::STATUS;
                    log.Clear();
                    const bool control = converter.Convert(dir, id, got, gotModule, inControl);
                    const bool status = converter.Convert(dir, id, got, gotModule, inStatus);
                    // An id just past one space may be valid in the other, so one success is
                    // allowed, but not two. The failure line must appear at least once, since both
                    // tries may log it.
                    ASSERT_FALSE(control && status) << line;
                    ASSERT_GE(log.Count("::HvMsgParamIdConvert() failed " + direction + " param:" + std::to_string(id)), 1u)
                        << line;
                    continue;
                }
                ASSERT_TRUE(in >> module >> space >> kind) << line;
                Conv::Space s = space == "control" ? Conv::CONTROL : Conv::STATUS;
                // Emptied before each conversion, so the count below belongs to this id alone:
                // exactly one line for a clamp and none otherwise.
                log.Clear();
                ASSERT_TRUE(converter.Convert(dir, id, got, gotModule, s)) << line;
                ASSERT_EQ(got, std::stoi(result)) << line;
                ASSERT_EQ(gotModule, module) << line;
                const bool clamped = kind == "clamp";
                ASSERT_EQ(log.Count("HvMsgParamIdConvert " + direction + " " + space + " param: src:"), clamped ? 1u : 0u)
                    << line;
                counts.clamps += clamped;
            }
        }
    }
}

// Layouts 0..controlLayouts-1 and 0..statusLayouts-1.
inline void WalkTables(const AvocetIdConverter::Tables& tables, const char* family, const std::string& modelScript,
                       int controlLayouts, int statusLayouts, WalkCounts& counts)
{
    // A count of 3 gives the layouts 0, 1 and 2; a count of 0 walks nothing. The vectors convert
    // to spans, which selects the first overload, and they outlive the call.
    std::vector<int> control, status;
    for (int i = 0; i < controlLayouts; ++i)
        control.push_back(i);
    for (int i = 0; i < statusLayouts; ++i)
        status.push_back(i);
    WalkTables(tables, family, modelScript, control, status, counts);
}

}  // namespace avocetmodel
