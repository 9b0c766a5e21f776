/*
 * Supplies the neutral defaults of the platform interface, so that a concrete host overrides only
 * what its platform offers. The toolkit object holds the pointer to the one current host; Current
 * and SetCurrent read and write it, and the destructor clears it. LoadImage is the one default
 * with logic of its own, choosing between the two other image loaders by the form of the name.
 */
#include "ui/UiHost.h"

#include "ui/UiToolkit.h"

#include <cstdlib>

// A host that has already been replaced as current leaves the toolkit alone. The derived part is
// gone by now, so virtual calls on this object reach only the defaults below.
UiHost::~UiHost()
{
    UiToolkit& toolkit = UiToolkit::Get();
    if (toolkit.host == this) {
        toolkit.fonts.ForgetHostFonts();
        toolkit.host = nullptr;
    }
}

bool UiHost::Invalidate(UiBall*, const UiRect*, bool)
{
    return false;
}

bool UiHost::GetPointerPos(UiBall*, int32_t&, int32_t&)
{
    return false;
}

void UiHost::CaptureMouse(UiBall*, bool) {}

bool UiHost::CreateFont(Font*, const char*, int32_t, uint32_t, double, bool)
{
    return false;
}

void UiHost::DeleteFont(Font*) {}

void UiHost::DrawText(int32_t, int32_t, ImageView&, const char*, const UiRect&, uint32_t, UiColor, const Font*,
                      int32_t)
{
}

void UiHost::DrawTextShadow(int32_t, int32_t, ImageView&, const char*, const UiRect&, uint32_t, UiColor,
                            const Font*, int32_t, int32_t, int32_t, int32_t)
{
}

UiTextSize UiHost::MeasureText(const char*, const UiRect&, uint32_t, const Font*)
{
    return UiTextSize{};
}

int32_t UiHost::ReservedQuery(int32_t)
{
    return 0;
}

bool UiHost::LoadImageByName(ImageBuffer&, const char*)
{
    return false;
}

bool UiHost::LoadImageFromResource(ImageBuffer&, int32_t)
{
    return false;
}

bool UiHost::LoadImage(ImageBuffer& image, const char* name)
{
    if (!name || !*name)
        return LoadImageByName(image, name);
    int64_t number = 0;
    for (const char* p = name; *p; ++p) {
        if (*p < '0' || *p > '9')
            return LoadImageByName(image, name);
        number = number * 10 + (*p - '0');
        // Checked after each digit, so the 64-bit sum cannot overflow however long the name is:
        // "2147483648" stops here, while "007" loads number 7.
        if (number > INT32_MAX)
            return false;   // no resource has such a number
    }
    return LoadImageFromResource(image, static_cast<int32_t>(number));
}

bool UiHost::GetClipboardText(std::string&)
{
    return false;
}

bool UiHost::SetClipboardText(const char*)
{
    return false;
}

bool UiHost::IsCapsLockOn()
{
    return false;
}

bool UiHost::IsControlDown()
{
    return false;
}

UiHost* UiHost::Current()
{
    return UiToolkit::Get().host;
}

void UiHost::SetCurrent(UiHost* host)
{
    UiToolkit::Get().host = host;
}
