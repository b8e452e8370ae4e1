/*
 * Gives a layout record its cleared values, looks up and stores its images and opacities by state,
 * and runs its position scripts again on a live window. The constructor leaves all initial values
 * to Clear. ApplyScripts leaves the record as it is: it works on a local copy of the window's
 * rectangle, which the scripts change one after another, and touches the window once at the end.
 */
#include "engine/GUI/LayoutRecord.h"

#include "engine/GUI/LayoutExpression.h"
#include "engine/GUI/MWin.h"
#include "engine/Shell/BasicGameShell.h"

#include <algorithm>

namespace
{
// MWin keeps 16-bit positions and sizes.
constexpr int32_t MAX_WINDOW_SIDE = 32767;

// Keeps a side within 1 to 32767, so that the cast to uint16_t loses nothing: -5 becomes 1 and
// 40000 becomes 32767.
int32_t ClampSide(int32_t side)
{
    return std::clamp(side, 1, MAX_WINDOW_SIDE);
}
} // namespace

SLayoutRecord::SLayoutRecord()
{
    // The number fields have no initialisers of their own, so a new field must be set in Clear or
    // it starts with an undefined value.
    Clear();
}

void SLayoutRecord::Clear()
{
    fileName.clear();
    name.clear();
    parentName.clear();
    flags = 0;
    controlType = 0;
    tag.clear();
    order = -1;
    minimum = 0;
    maximum = 100;
    left = 0;
    top = 0;
    width = 0;
    height = 0;
    child = 1;
    tileStartX = 0;
    tileStartY = 0;
    tileEndX = 0;
    tileEndY = 0;
    slicedX = 0;
    slicedY = 0;
    tileX = 0;
    tileY = 0;
    reserved1 = 0;
    reserved2 = 0;
    rotation = 0.0f;
    stretch = 0;
    hueShift = 0;
    images.clear();
    extraImageCount = 0;
    atlasFile.clear();
    fontFace.clear();
    hoverFontFace.clear();
    fontHeight = 0;
    hoverFontHeight = 0;
    bold = 0;
    italic = 0;
    underline = 0;
    hoverBold = 0;
    hoverItalic = 0;
    reserved3 = 0;
    textColor = 0;
    hoverTextColor = 0xFFFFC800u;
    antiAliased = 1;
    textBorder = 0;
    alignment = 0;
    textBorderColor = 0;
    for (std::map<uint32_t, uint32_t>& map : stateMaps) {
        map.clear();
    }
    alphas.clear();
    scripts.clear();
    fontKey.clear();
    hoverFontKey.clear();
}

std::string& SLayoutRecord::GetStateImage(uint32_t state, std::string& text) const
{
    const char* image = FindStateImage(state);
    text = image != nullptr ? image : "";
    return text;
}

const char* SLayoutRecord::FindStateImage(uint32_t state) const
{
    const auto found = images.find(state);
    return found != images.end() ? found->second.c_str() : nullptr;
}

uint32_t SLayoutRecord::GetStateAlpha(uint32_t state) const
{
    // Uses find and not operator[], which would add an entry and could not be used on a const
    // record.
    const auto found = alphas.find(state);
    return found != alphas.end() ? found->second : 0;
}

void SLayoutRecord::SetStateImage(const char* path, uint32_t state, bool count)
{
    if (path == nullptr || path[0] == '\0') {
        return;
    }
    images[state] = path;
    if (count) {
        ++extraImageCount;
    }
}

void SLayoutRecord::SetStateAlpha(uint32_t alpha, uint32_t state)
{
    alphas[state] = alpha;
}

void SLayoutRecord::ApplyScripts(MWin* window) const
{
    if (window == nullptr || scripts.empty()) {
        return;
    }
    // The work is done on four edges, not on position and size, because some scripts move one edge
    // and others move two.
    int32_t windowLeft = window->GetX();
    int32_t windowTop = window->GetY();
    int32_t windowRight = windowLeft + window->GetWidth();
    int32_t windowBottom = windowTop + window->GetHeight();

    // Without a parent or a shell the matching values keep what SLayoutNameValues starts with, and
    // the scripts still run.
    SLayoutNameValues values;
    if (const MWin* parent = window->GetParent()) {
        values.parentLeft = parent->GetX();
        values.parentTop = parent->GetY();
        values.parentRight = parent->GetX() + parent->GetWidth();
        values.parentBottom = parent->GetY() + parent->GetHeight();
        values.parentWidth = parent->GetWidth();
        values.parentHeight = parent->GetHeight();
    }
    if (const CBasicGameShell* shell = GetBasicGameShell()) {
        values.screenWidth = shell->GetDisplayWidth();
        values.screenHeight = shell->GetDisplayHeight();
    }
    const SLayoutExpressionSource source{fileName.c_str(), name.c_str(), ""};

    // This order is part of the result; walking the map would start with "Object.Bottom". Example:
    // from left 10 and right 110, Left = 30 narrows the width to 80, Right = 200 shifts the window
    // to 120..200, and Width = 50 then gives 120..170.
    static const char* const KEYS[] = {"Object.Left", "Object.Right", "Object.Width",
                                       "Object.Height", "Object.Top", "Object.Bottom"};
    for (const char* key : KEYS) {
        const auto found = scripts.find(key);
        if (found == scripts.end()) {
            continue;
        }
        // Each script sees what the ones before it made of the rectangle.
        values.left = windowLeft;
        values.top = windowTop;
        values.right = windowRight;
        values.bottom = windowBottom;
        values.width = windowRight - windowLeft;
        values.height = windowBottom - windowTop;
        SLayoutExpressionSource keySource = source;
        keySource.key = key;
        const int32_t value = EvaluateLayoutExpression(found->second, values, ELayoutNameMatch::Exact, keySource);
        const std::string which(key);
        if (which == "Object.Left") {
            // Moves the left edge alone, so the width changes.
            windowLeft = value;
        } else if (which == "Object.Right") {
            // Moves both edges by the same amount, so the width stays.
            const int32_t shift = value - windowRight;
            windowRight = value;
            windowLeft += shift;
        } else if (which == "Object.Width") {
            windowRight = windowLeft + value;
        } else if (which == "Object.Height") {
            windowBottom = windowTop + value;
        } else if (which == "Object.Top") {
            // Runs after Height and moves the top edge alone: with top 0, Height = 20 followed by
            // Top = 5 leaves a height of 15.
            windowTop = value;
        } else {
            // Only "Object.Bottom" is left for this branch. Like Right, it shifts the window and
            // keeps its size.
            const int32_t shift = value - windowBottom;
            windowBottom = value;
            windowTop += shift;
        }
    }
    window->SetPosition(std::clamp(windowLeft, -MAX_WINDOW_SIDE, MAX_WINDOW_SIDE),
                        std::clamp(windowTop, -MAX_WINDOW_SIDE, MAX_WINDOW_SIDE));
    // A right edge at or left of the left edge gives a width of 1, not a wrapped unsigned number;
    // the height is treated alike.
    window->SetSize(uint16_t(ClampSide(windowRight - windowLeft)), uint16_t(ClampSide(windowBottom - windowTop)));
}
