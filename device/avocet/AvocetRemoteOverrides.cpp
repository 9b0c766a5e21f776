/*
 * Works out which processing settings of one engine are forced by the GPI state and by the SDI
 * control data. Read fetches the system values through the device and passes them to Of, which
 * sets one flag for each kind of forcing by testing the groups of three with Names. Nothing is
 * stored, so a caller reads again after a change.
 */
#include "device/avocet/AvocetRemoteOverrides.h"

#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetEngineBlockTask.h"

namespace {

// The first value of each group of three of the GPI state and of the SDI control data.
enum : int32_t {
    GPI_NORMALIZED = 2, GPI_NOT_NORMALIZED = 5, GPI_PROFILE_A = 8, GPI_PROFILE_B = 11, GPI_BYPASS_FORMAT = 14,
    GPI_BYPASS_LOUDNESS = 17, GPI_BYPASS_ALL = 20, GPI_UPMIX = 23,
    SDI_FORMAT_OFF = 1, SDI_LOUDNESS_OFF = 4, SDI_PROCESSING_OFF = 7, SDI_UPMIX = 10,
};

}  // namespace

bool AvocetRemoteOverrides::Names(int32_t value, int32_t first, int32_t engine)
{
    // Taken in 64 bits so that no value can overflow the subtraction. From first 5, value 5 names
    // engine 0, 6 engine 1 and 7 both.
    const int64_t k = static_cast<int64_t>(value) - first;
    return (k == 0 && engine == 0) || (k == 1 && engine == 1) || k == 2;
}

bool AvocetRemoteOverrides::NormalizedLevelEnabled(int32_t gpi, int32_t engine, int32_t inputContent)
{
    if (Names(gpi, GPI_NORMALIZED, engine))
        return true;
    if (Names(gpi, GPI_NOT_NORMALIZED, engine))
        return false;
    return inputContent != 0;
}

const char* AvocetRemoteOverrides::ForcedInputContentText(int32_t gpi, int32_t engine)
{
    return Names(gpi, GPI_NORMALIZED, engine) ? "Normalized" : "Not Norm.";
}

const char* AvocetRemoteOverrides::ForcedProfileText(int32_t gpi)
{
    // The engine isn't asked: 8, 9 and 10 give A, everything else B, so the text has a meaning
    // only while profileForced is set.
    return gpi >= GPI_PROFILE_A && gpi < GPI_PROFILE_B ? "Profile A" : "Profile B";
}

AvocetRemoteOverrides AvocetRemoteOverrides::Of(int32_t board, int32_t sdi, int32_t gpi, int32_t engine)
{
    const auto g = [gpi, engine](int32_t first) { return Names(gpi, first, engine); };
    const auto s = [board, sdi, engine](int32_t first) { return board == 0 && Names(sdi, first, engine); };
    AvocetRemoteOverrides o;
    // Upmix also turns the format off, but not the loudness. GPI 21 sets both off flags for engine
    // 1 and none for engine 0.
    o.formatOff = g(GPI_BYPASS_FORMAT) || g(GPI_BYPASS_ALL) || g(GPI_UPMIX) || s(SDI_FORMAT_OFF) || s(SDI_PROCESSING_OFF)
                  || s(SDI_UPMIX);
    o.loudnessOff = g(GPI_BYPASS_LOUDNESS) || g(GPI_BYPASS_ALL) || s(SDI_LOUDNESS_OFF) || s(SDI_PROCESSING_OFF);
    o.upmixForced = g(GPI_UPMIX) || s(SDI_UPMIX);
    o.normalisationForced = g(GPI_NORMALIZED) || g(GPI_NOT_NORMALIZED);
    o.profileForced = g(GPI_PROFILE_A) || g(GPI_PROFILE_B);
    return o;
}

AvocetRemoteOverrides AvocetRemoteOverrides::Read(DeviceBaseBall* device, int32_t engine)
{
    if (!device)
        return {};
    const auto system = [device](int32_t id) {
        using T = AvocetEngineBlockTask;
        return device->GetParamValue(T::PRESET_SYSTEM, T::SYSTEMGROUP_GENERAL, id);
    };
    // Without the SDI board the value passed is 0, which lies below the first SDI group and names
    // no engine.
    const int32_t board = system(BOARD);
    // The SDI data is read only on a unit with the SDI board.
    const int32_t sdi = board == 0 ? system(SDI_PROCESSING) : 0;
    return Of(board, sdi, system(CURRENT_PROCESSING), engine);
}
