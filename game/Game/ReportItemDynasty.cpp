#include "game/Game/ReportItemDynasty.h"

#include "engine/Core/CheckedFormat.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/Player.h"
#include "game/World/GameText.h"
#include "game/World/World.h"

namespace
{
constexpr const char* DYNASTY_REPORT_FRAME_IMAGE = "gfx/Medallions/Medallion_Frame_17.png";

std::string FormatDynastyReport(const char* key, const char* fallback, std::initializer_list<SFormatArg> args)
{
    const char* format = GetGameTextOrKey("ReportItem", key);
    return FormatCheckedText(key, format, fallback, args);
}

const char* DynastyReportPlayerName(const CPlayer& player)
{
    return player.GetFactionShortName().c_str();
}
} // namespace

CReportItem_ChildGrown::CReportItem_ChildGrown(CDynastyMember* member) : m_Member(member)
{
    const CWorld* world = GetWorld();
    if (member == nullptr || world == nullptr) {
        return;
    }
    const char* name = member->GetName().c_str();
    const CPlayer* home = world->GetPlayer(member->GetHomePlayer());
    const CPlayer* owner = world->GetPlayer(member->GetPlayer());
    if (home == nullptr || owner == nullptr) {
        SetText(FormatDynastyReport("ChildGrownNoKingdom", "%s has come of age.", {SFormatArg::Text(name)}));
    } else if (home == owner) {
        SetText(FormatDynastyReport("ChildGrown", "%s of %s has come of age.",
                                    {SFormatArg::Text(name), SFormatArg::Text(DynastyReportPlayerName(*home))}));
    } else {
        SetText(FormatDynastyReport("ChildGrownDiffKingdom", "%s of %s has come of age and serves %s.",
                                    {SFormatArg::Text(name), SFormatArg::Text(DynastyReportPlayerName(*home)),
                                     SFormatArg::Text(DynastyReportPlayerName(*owner))}));
    }
    SmartPtr<CUnit> unit;
    unit.Attach(member->GetUnit(*world));
    if (unit.Get() != nullptr) {
        // The unit's medallion is its type's first.
        const CUnitType* type = unit->GetUnitType();
        const char* medallion = type != nullptr ? type->GetMedallionImage(0) : nullptr;
        SetMedallionImage(medallion != nullptr ? medallion : "");
        SetFrameImage(DYNASTY_REPORT_FRAME_IMAGE);
    }
}

CReportItem_ChildBorn::CReportItem_ChildBorn(CDynastyMember* member) : m_Member(member)
{
    const CWorld* world = GetWorld();
    if (member == nullptr || world == nullptr) {
        return;
    }
    SmartPtr<CDynastyMember> parent;
    parent.Attach(world->GetDynastyMemberByID(member->GetMotherID()));
    const CPlayer* player = parent.Get() != nullptr ? world->GetPlayer(parent->GetPlayer()) : nullptr;
    if (player == nullptr) {
        return;
    }
    const char* genderKey = member->IsFemale() != 0 ? "Girl" : "Boy";
    const std::string gender = FormatDynastyReport(genderKey, genderKey, {});
    SetText(FormatDynastyReport("ChildBorn", "A %s, %s's child, was born to %s.",
                                {SFormatArg::Text(gender.c_str()), SFormatArg::Text(parent->GetName().c_str()),
                                 SFormatArg::Text(DynastyReportPlayerName(*player))}));
    const char* logo = player->GetFactionLogoName();
    SetMedallionImage(logo != nullptr ? logo : "");
    SetFrameImage(DYNASTY_REPORT_FRAME_IMAGE);
}
