/*
 * Turns a table of places into child widgets of a page. BuildPanel makes a box and gives its
 * places to BuildPlaces, which resolves positions counted from the right or bottom edge and calls
 * BuildPage. That checks each place, finds its parameter and runs the Make function for its kind,
 * which ends in Adopt to hand the widget to its parent. A place that fails is logged and skipped:
 * the others are still built, but the result is false. FindPlace gets a widget back by the id of
 * its place.
 */
#include "device/pages/PageBuilder.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamButton.h"
#include "device/widgets/ParamField.h"
#include "device/widgets/ParamLEDButton.h"
#include "device/widgets/ParamPixButtonBall.h"
#include "device/widgets/ParamWarnIndicator.h"
#include "platform/posix/SysLog.h"
#include "ui/ImageBuffer.h"
#include "ui/UiTheme.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <memory>
#include <string>
#include <vector>

// Stops the build if the dialog's answer ids leave the range the places use: OK and No must be its
// two ends, with Cancel above the first and Yes below the last.
static_assert(DialogBall::ID_OK == PLACE_FIRST_ANSWER_ID && DialogBall::ID_CANCEL > PLACE_FIRST_ANSWER_ID &&
              DialogBall::ID_YES < PLACE_LAST_ANSWER_ID && DialogBall::ID_NO == PLACE_LAST_ANSWER_ID);

namespace {

constexpr int32_t TITLE_X = 10;   // a panel's title, in the panel
constexpr int32_t TITLE_Y = 5;

// Hands a freshly created widget to its parent, which then deletes it; a widget that did not
// join the parent is deleted here.
template <class Widget>
UiBall* Adopt(std::unique_ptr<Widget> widget, UiBall* parent)
{
    if (widget->GetParent() != parent)
        return nullptr;
    // The widget is marked as owned before release() gives up the pointer; without the mark
    // nothing here would leave the parent in charge of deleting it.
    widget->SetOwned(true);
    return widget.release();
}

Font* PlaceFont(const PagePlace& place)
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->GetFont(place.font) : nullptr;
}

// A place with the page-group mark in both type and group takes the group given by the caller. Any
// other pair goes to the caller's own lookup when there is one, and otherwise to the device found
// from the page. The answer is null when no device is found.
ParamGroupBase* ResolveGroup(UiBall* page, ParamGroupBase* pageGroup, const PagePlace& place,
                             const PageSources& sources)
{
    if (place.type == PLACE_PAGE_GROUP && place.group == PLACE_PAGE_GROUP)
        return pageGroup;
    if (sources.groups)
        return sources.groups(place.type, place.group);
    DeviceBaseBall* device = FindDeviceBall(page);
    return device ? device->GetParamGroup(place.type, place.group) : nullptr;
}

ImageBuffer* ResolveImage(const PagePlace& place, const PageSources& sources)
{
    ImageBuffer* image = nullptr;
    // An image source given by the caller replaces the theme's list altogether: when it answers
    // null, the theme is not tried. An image that is not valid counts as none, so BuildPage has
    // one case to report.
    if (sources.images) {
        image = sources.images(place.image);
    } else if (UiTheme* theme = UiTheme::Current()) {
        image = &theme->ListImage(place.image);
    }
    return image && image->IsValid() ? image : nullptr;
}

UiBall* MakePanel(const PagePlace& place, UiBall* page)
{
    const PlaceRect& r = place.rect;
    auto panel = std::make_unique<PanelBall>();
    panel->Create(r.x, r.y, r.width, r.height, place.color, place.borders, page);
    if (place.text) {
        auto title = std::make_unique<StaticBall>();
        // The title is a child of the panel, not of the page, so its position counts from the
        // panel's corner.
        title->CreateLabel(TITLE_X, TITLE_Y, place.text, PlaceFont(place), COLOR_TEXT, panel.get());
        Adopt(std::move(title), panel.get());
    }
    return Adopt(std::move(panel), page);
}

UiBall* MakeText(const PagePlace& place, UiBall* page)
{
    const PlaceRect& r = place.rect;
    auto text = std::make_unique<StaticBall>();
    text->CreateText(r.x, r.y, r.width, r.height, place.text, PlaceFont(place), place.align, place.color, page);
    return Adopt(std::move(text), page);
}

UiBall* MakeField(const PagePlace& place, UiBall* page, Param* param)
{
    const PlaceRect& r = place.rect;
    std::unique_ptr<ParamField> field =
        place.kind == PLACE_LAMP ? std::make_unique<ParamWarnIndicator>() : std::make_unique<ParamField>();
    // Displays and lamps only show their parameter, so they are created disabled; a plain field
    // can be edited.
    if (place.kind == PLACE_FIELD_DISPLAY || place.kind == PLACE_LAMP)
        field->CreateDisabled(param, r.x, r.y, r.width, page);
    else
        field->Create(param, r.x, r.y, r.width, page);
    return Adopt(std::move(field), page);
}

template <class Button>
void SetValues(Button& button, const PagePlace& place)
{
    // One value sets only the on value, two set off and on. With any other setting the button
    // keeps the values it already has.
    if (place.values == VALUES_SINGLE)
        button.SetOnValue(place.on);
    else if (place.values == VALUES_TWO)
        button.SetOffOnValues(place.off, place.on);
}

// A caption's lines, up to three, split at '\n'; answers how many the caption has.
size_t CaptionLines(const char* caption, std::string (&lines)[3])
{
    size_t line = 0;
    for (const char* c = caption ? caption : ""; *c; ++c) {
        if (*c == '\n') {
            // The third line break ends the loop before lines[3] could be written; the text after
            // it is dropped.
            if (++line == 3)
                break;
        } else {
            lines[line].push_back(*c);
        }
    }
    // `line` counts the breaks, so "Set Hi\nThreshold" ends with 1 and answers 2. A null or empty
    // caption answers 1, with an empty first line.
    return line < 3 ? line + 1 : 3;
}

UiBall* MakeButton(const PagePlace& place, UiBall* page, Param* param)
{
    const PlaceRect& r = place.rect;
    std::unique_ptr<ParamButton> button;
    // The LED button takes an extra argument in its Create, so it is created through its own type
    // before it moves into the base pointer that the shared steps below use.
    if (place.kind == PLACE_LED) {
        auto led = std::make_unique<ParamLEDButton>();
        led->Create(place.led, param, r.x, r.y, place.skin, page);
        button = std::move(led);
    } else {
        button = std::make_unique<ParamButton>();
        button->Create(param, r.x, r.y, place.skin, page);
    }
    if (place.text) {
        std::string lines[3];
        const size_t count = CaptionLines(place.text, lines);
        if (count == 1)
            button->SetText(place.text, true);
        else
            button->SetTexts(lines[0].c_str(), lines[1].c_str(), count >= 3 ? lines[2].c_str() : nullptr);
    }
    button->SetFont(PlaceFont(place));
    // The default index means no choice was made, so the colour from Create is left alone.
    if (place.color != ParamButton::DEFAULT_COLOR_INDEX)
        button->SetDefaultColor(place.color);
    // `led` has two uses: an LED button has already received it in Create, while for a toggle it
    // is a second colour, with 0 for none.
    if (place.kind != PLACE_LED && place.led != 0)
        button->SetColors(UiTheme::NO_COLOR, place.led);
    SetValues(*button, place);
    return Adopt(std::move(button), page);
}

UiBall* MakePicture(const PagePlace& place, UiBall* page, Param* param, ImageBuffer* image)
{
    auto picture = std::make_unique<ParamPixButtonBall>();
    picture->Create(param, place.rect.x, place.rect.y, image, place.color, page);
    SetValues(*picture, place);
    return Adopt(std::move(picture), page);
}

// Up to three caption lines, split at '\n'.
UiBall* MakeCommandButton(const PagePlace& place, UiBall* page)
{
    std::string lines[3];
    const size_t count = CaptionLines(place.text, lines);
    auto button = std::make_unique<ButtonBall>();
    button->Create(place.id, nullptr, place.rect.x, place.rect.y, place.skin, place.color, page);
    // Lines the caption lacks are passed as null, not as empty text. The pointers refer to the
    // local strings, which end with this function.
    button->SetTexts(lines[0].c_str(), count >= 2 ? lines[1].c_str() : nullptr, count >= 3 ? lines[2].c_str() : nullptr);
    button->SetFont(PlaceFont(place));
    return Adopt(std::move(button), page);
}

UiBall* MakeCustom(const PagePlace& place, UiBall* page, Param* param)
{
    // The place's own function makes the widget and must make it a child of `page`: Adopt deletes
    // a widget with any other parent, and BuildPage then reports the place as failed.
    UiBall* made = place.make(place, page, param);
    if (!made)
        return nullptr;
    return Adopt(std::unique_ptr<UiBall>(made), page);
}

}  // namespace

bool BuildPage(UiBall* page, ParamGroupBase* group, std::span<const PagePlace> places, const PageSources& sources)
{
    if (!page) {
        SysLog::Write("ERROR: PageBuilder::BuildPage(): no page");
        return false;
    }
    bool ok = true;
    for (size_t n = 0; n < places.size(); ++n) {
        const PagePlace& place = places[n];
        const int row = static_cast<int>(n);
        // The check comes before any other use of the place, so the steps below work only on
        // places that passed it.
        if (const PagePlaceFault fault = FindPlaceFault(place); fault != PLACE_FAULT_NONE) {
            SysLog::Write("ERROR: PageBuilder::BuildPage(): place %d is faulty (%d)", row, static_cast<int>(fault));
            ok = false;
            continue;
        }

        Param* param = nullptr;
        // A place without a parameter skips the lookup and goes on with a null `param`; one that
        // names a parameter is dropped if its group or the parameter is not found.
        if (place.param != PLACE_NO_PARAM) {
            ParamGroupBase* owner = ResolveGroup(page, group, place, sources);
            if (!owner) {
                SysLog::Write("ERROR: PageBuilder::BuildPage(): place %d: no group %u/%u", row,
                              static_cast<unsigned>(place.type), static_cast<unsigned>(place.group));
                ok = false;
                continue;
            }
            // The base shifts ids only in the page's own group: with a base of 100, parameter 5 is
            // looked up as 105 there, but as 5 in a group the place names itself.
            const bool own = place.type == PLACE_PAGE_GROUP && place.group == PLACE_PAGE_GROUP;
            param = owner->GetParam(own ? place.param + sources.idBase : place.param);
            if (!param) {
                SysLog::Write("ERROR: PageBuilder::BuildPage(): place %d: no parameter %d in group %u/%u", row,
                              static_cast<int>(place.param), static_cast<unsigned>(owner->GetPresetType()),
                              static_cast<unsigned>(owner->GetGroup()));
                ok = false;
                continue;
            }
        }

        UiBall* made = nullptr;
        switch (place.kind) {
        case PLACE_PANEL:
            made = MakePanel(place, page);
            break;
        case PLACE_TEXT:
            made = MakeText(place, page);
            break;
        case PLACE_FIELD:
        case PLACE_FIELD_DISPLAY:
        case PLACE_LAMP:
            made = MakeField(place, page, param);
            break;
        case PLACE_BUTTON:
            made = MakeCommandButton(place, page);
            break;
        case PLACE_TOGGLE:
        case PLACE_LED:
            made = MakeButton(place, page, param);
            break;
        case PLACE_PICTURE:
            // The image is resolved before the widget is made, so MakePicture never receives a
            // null image.
            if (ImageBuffer* image = ResolveImage(place, sources)) {
                made = MakePicture(place, page, param, image);
            } else {
                SysLog::Write("ERROR: PageBuilder::BuildPage(): place %d: no image %d", row,
                              static_cast<int>(place.image));
                ok = false;
                continue;
            }
            break;
        case PLACE_CUSTOM:
            made = MakeCustom(place, page, param);
            break;
        }
        if (!made) {
            SysLog::Write("ERROR: PageBuilder::BuildPage(): place %d: its widget could not be made", row);
            ok = false;
            continue;
        }
        // Set last and for every kind, so it replaces an id given earlier, including one that a
        // custom widget's function chose.
        made->SetId(place.id);
    }
    return ok;
}

bool BuildPlaces(UiBall* parent, ParamGroupBase* group, std::span<const PagePlace> places, const PageSources& sources)
{
    if (!parent) {
        SysLog::Write("ERROR: PageBuilder::BuildPlaces(): no parent");
        return false;
    }
    // Positions are resolved in a copy because the table is const; the same table can then serve
    // parents of different sizes.
    std::vector<PagePlace> resolved(places.begin(), places.end());
    for (PagePlace& place : resolved) {
        // A negative position counts from the far edge: x = -120 in a parent 600 wide becomes 480.
        // Zero and above stay as they are.
        if (place.rect.x < 0)
            place.rect.x += parent->Width();
        if (place.rect.y < 0)
            place.rect.y += parent->Height();
    }
    return BuildPage(parent, group, resolved, sources);
}

bool BuildPanel(UiBall* page, ParamGroupBase* group, const PagePanel& panel, PanelBall** made,
                const PageSources& sources)
{
    // Cleared first, so the caller holds null and not an old pointer after any of the early
    // returns.
    if (made)
        *made = nullptr;
    if (!page) {
        SysLog::Write("ERROR: PageBuilder::BuildPanel(): no page");
        return false;
    }
    // A width or height of 0 or less runs to the page's edge. On a page 600 wide, x = -200 becomes
    // 400 and a width of 0 becomes 200. The width uses the resolved x, so x has to be worked out
    // first.
    const int32_t x = panel.rect.x < 0 ? page->Width() + panel.rect.x : panel.rect.x;
    const int32_t w = panel.rect.width > 0 ? panel.rect.width : page->Width() - x;
    const int32_t h = panel.rect.height > 0 ? panel.rect.height : page->Height() - panel.rect.y;
    auto box = std::make_unique<PanelBall>();
    box->Create(x, panel.rect.y, w, h, COLOR_INSET, PanelBall::BORDER_BOTTOM, page);
    // Adopt answers a UiBall pointer; the cast back holds because the box was made as a PanelBall
    // just above.
    auto* ball = static_cast<PanelBall*>(Adopt(std::move(box), page));
    if (!ball) {
        SysLog::Write("ERROR: PageBuilder::BuildPanel(): the panel could not be made");
        return false;
    }
    bool ok = true;
    if (panel.title) {
        UiTheme* theme = UiTheme::Current();
        auto title = std::make_unique<StaticBall>();
        title->CreateLabel(TITLE_X, TITLE_Y, panel.title, theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr,
                           COLOR_TEXT, ball);
        ok = Adopt(std::move(title), ball) != nullptr;
    }
    // The places are built even when the title failed, and they count from the panel's edges, not
    // the page's.
    ok = BuildPlaces(ball, group, panel.places, sources) && ok;
    // The panel is handed out even when `ok` is false, since it is already a child of the page and
    // may hold the places that worked.
    if (made)
        *made = ball;
    return ok;
}

// Searches depth first, in child order: a child's whole subtree comes before its next sibling, and
// the first match wins when an id occurs twice. `within` itself is not compared.
UiBall* FindPlace(UiBall* within, int32_t id)
{
    if (!within)
        return nullptr;
    for (size_t n = 0; n < within->GetChildCount(); ++n) {
        UiBall* child = within->GetChild(n);
        if (!child)
            continue;
        if (child->GetId() == id)
            return child;
        if (UiBall* found = FindPlace(child, id))
            return found;
    }
    return nullptr;
}
