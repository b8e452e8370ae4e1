#include "game/Game/ReportItemDynasty.h"

#include "engine/Core/CheckedFormat.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/Player.h"
#include "game/World/IWorldCreationDefinitions.h"

namespace
{
constexpr int32_t DYNASTY_REPORT_CATEGORY = 3;

std::string FormatDynastyReport(const char* key, const char* fallback, const CDynastyMember& child,
                                const CPlayer* player)
{
    const char* format = GetWorldCreationDefinitions().GetStringTableText("DynastyMember", key);
    const char* faction = player != nullptr ? player->GetFactionShortName().c_str() : "";
    return FormatCheckedText(key, format, fallback,
                             {SFormatArg::Text(child.GetName().c_str()), SFormatArg::Text(faction)});
}
} // namespace

CReportItem_ChildBorn::CReportItem_ChildBorn(const CDynastyMember* child, const CPlayer* player,
                                             const std::string& medallion)
{
    if (child == nullptr) {
        return;
    }
    SetText(FormatDynastyReport("ChildBorn", "%s was born to the house of %s.", *child, player));
    SetMedallionImage(medallion);
    SetCategory(DYNASTY_REPORT_CATEGORY);
}

CReportItem_ChildGrown::CReportItem_ChildGrown(const CDynastyMember* child, const CPlayer* player,
                                               const std::string& medallion)
{
    if (child == nullptr) {
        return;
    }
    SetText(FormatDynastyReport("ChildGrown", "%s of the house of %s has come of age.", *child, player));
    SetMedallionImage(medallion);
    SetCategory(DYNASTY_REPORT_CATEGORY);
}
