/*
 * Words the notices of a war declaration and of a taken city, then gives both the same medallion,
 * frame and category. Each constructor checks its two players first, formats a table text through
 * FormatReportText and then calls SetWarReportLook; with a player missing it returns before any of
 * this, and the item stays as the base class made it.
 */
#include "game/Game/ReportItemWar.h"

#include "engine/Core/CheckedFormat.h"
#include "game/City/City.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/GameText.h"
#include "game/World/World.h"

namespace
{
constexpr const char* WAR_MEDALLION_IMAGE = "Weapons_Medallion_Full.png";
constexpr int32_t WAR_REPORT_CATEGORY = 4;

// Without a world nobody counts as local, so a declaration then gets the third-person wording. The
// player is dereferenced unchecked: callers test for null first.
bool IsLocalReportPlayer(const CPlayer* player)
{
    const CWorld* world = GetWorld();
    return world != nullptr && player->GetPlayerIndex() == world->LocalPlayerIndex;
}

// A string-table text used as a format: checked against its arguments,
// with our own wording when it does not fit them.
std::string FormatReportText(const char* key, const char* fallback, std::initializer_list<SFormatArg> args)
{
    const char* format = GetGameTextOrKey("General", key);
    return FormatCheckedText(key, format, fallback, args);
}

void SetWarReportLook(CReportItem& item)
{
    item.SetMedallionImage(WAR_MEDALLION_IMAGE);
    item.SetFrameImage(CReportItem::DEFAULT_FRAME_IMAGE);
    item.SetCategory(WAR_REPORT_CATEGORY);
}
} // namespace

CReportItem_DeclareWar::CReportItem_DeclareWar(const CPlayer* a, const CPlayer* b)
{
    if (a == nullptr || b == nullptr) {
        return;
    }
    const char* nameA = a->GetFactionShortName().c_str();
    const char* nameB = b->GetFactionShortName().c_str();
    if (IsLocalReportPlayer(a)) {
        SetText(FormatReportText("WeDeclareWar", "We declared war on %s.", {SFormatArg::Text(nameB)}));
    } else if (IsLocalReportPlayer(b)) {
        SetText(FormatReportText("WarDeclaredOnUs", "%s declared war on us.", {SFormatArg::Text(nameA)}));
    } else {
        // The names fill the text in order, the declaring player first: for Red and Blue the
        // fallback reads "Red declared war on Blue."
        SetText(FormatReportText("OtherDeclaredWar", "%s declared war on %s.",
                                 {SFormatArg::Text(nameA), SFormatArg::Text(nameB)}));
    }
    SetWarReportLook(*this);
}

CReportItem_CityConquered::CReportItem_CityConquered(const CPlayer* a, const CPlayer* b, const CCity* city)
{
    if (a == nullptr || b == nullptr) {
        return;
    }
    // A missing city does not stop the notice; its name is just left empty.
    const char* cityName = city != nullptr ? city->GetCityName().c_str() : "";
    SetText(FormatReportText("ConqueredCity", "%s took %s's city of %s.",
                             {SFormatArg::Text(a->GetFactionShortName().c_str()),
                              SFormatArg::Text(b->GetFactionShortName().c_str()), SFormatArg::Text(cityName)}));
    SetWarReportLook(*this);
    GetGamePresentation().PlaySound("Click_Tech_Diplomacy_1.wav", 0, 0);
}
