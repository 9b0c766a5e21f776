#pragma once
#include <cstdint>
#include <string>

class DeviceBaseBall;

// The loudness meters' elapsed time while the unit's clock is locked or freewheels (system status
// 10087 reads 2 or 3): "HH:MM:SS", from one day on "D - HH:MM:SS"; otherwise "--:--:--".
std::string KestrelFormatGaugeTime(DeviceBaseBall* device, uint32_t seconds);
// The same of a known lock state.
std::string KestrelFormatGaugeTime(int32_t lock, uint32_t seconds);
