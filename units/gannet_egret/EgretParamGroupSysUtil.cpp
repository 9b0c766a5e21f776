/*
 * Turns the trims' whole numbers into signed decibel texts and leaves the group's other values to
 * the table class, whose rows and unlisted ids come from EgretFamily.
 */
#include "units/gannet_egret/EgretParamGroupSysUtil.h"

#include "device/params/Param.h"
#include "units/gannet_egret/EgretFamily.h"

#include <cstdio>

EgretParamGroupSysUtil::EgretParamGroupSysUtil()
    : ParamTableGroup(EgretFamily::SYSTEM, EgretFamily::UTIL_GROUP, EgretFamily::UtilRows())
{
    SetUnlistedRanges(EgretFamily::UtilIds());
}

std::string EgretParamGroupSysUtil::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    const int32_t id = param ? param->GetId() : -1;
    if (id != EgretFamily::UTIL_INPUT_TRIM_L && id != EgretFamily::UTIL_INPUT_TRIM_R)
        return ParamTableGroup::GetValueText(device, param, value);
    // The + flag below would print zero as "+0.00".
    if (value == 0)
        return "0.00 dB";
    char text[32];
    // A value of -100 becomes "-1.00 dB", and 25 becomes "+0.25 dB".
    std::snprintf(text, sizeof text, "%+.2f dB", value * 0.01);
    return text;
}
