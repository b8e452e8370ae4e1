#include "game/Screens/CityBuildMessageData.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/StringUtils.h"
#include "game/City/City.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Road.h"
#include "game/OrvanePopupManager.h"
#include "game/Shell/GameStart.h"
#include "game/World/GameText.h"
#include "game/World/World.h"

#include <new>
#include <string>

namespace
{
constexpr const char* BUILD_MSG_TEXTS = "UnitDialogMessages";
constexpr const char* BUILD_MSG_FOREST_PICTURE = "DestroyBuildingIcon.png";

std::string BuildMsgNumber(float value)
{
    std::string text;
    FormatNumber(text, value, 1, false);
    return text;
}

// The message and, when there is one, the cost after two blanks.
std::string BuildMsgWithCost(const std::string& message, const char* costKey, float cost, float materials)
{
    if (cost == 0.0f) {
        return message;
    }
    const std::string costText = BuildMsgNumber(cost);
    std::string suffix;
    if (materials != 0.0f) {
        const std::string materialsText = BuildMsgNumber(materials);
        suffix = FormatCheckedText("forest clearing cost", GetGameText(BUILD_MSG_TEXTS, costKey),
                                   "(Cost: %s gold, gives %s materials)",
                                   {SFormatArg::Text(costText.c_str()), SFormatArg::Text(materialsText.c_str())});
    } else {
        suffix = FormatCheckedText("demolition cost", GetGameText(BUILD_MSG_TEXTS, "DestroyImprovementCostSuffix"),
                                   "(Cost: %s gold)", {SFormatArg::Text(costText.c_str())});
    }
    return message + "  " + suffix;
}
} // namespace

CBuildRoadMsg::CBuildRoadMsg(CCity* start, CCity* end) : m_Start(start), m_End(end)
{
    SetTitle(GetGameText(BUILD_MSG_TEXTS, "BuildRoadTitle"));
    if (start != nullptr && end != nullptr) {
        m_Road = new (std::nothrow) CRoad();
        if (m_Road != nullptr) {
            m_Road->AddRef();
            m_HasPath = m_Road->ConnectCities(start, end, nullptr) != 0;
        }
    }
    if (!m_HasPath) {
        SetMessageText(GetGameText("Warnings", "NoRoadPath"));
        return;
    }
    const std::string message =
        FormatCheckedText("road question", GetGameText(BUILD_MSG_TEXTS, "BuildRoadMsg"),
                          "Build a road from %s to %s (%d %s)?",
                          {SFormatArg::Text(start->GetCityName().c_str()), SFormatArg::Text(end->GetCityName().c_str()),
                           SFormatArg::Int(0), SFormatArg::Text(GetGameText("General", "Turns"))});
    SetMessageText(message.c_str());
    SetWaitForResult(1);
    SmartPtr<CImprovement> hub;
    hub.Attach(end->GetCityHub());
    if (hub) {
        SetTile(hub->GetTileX(), hub->GetTileY());
    }
}

CBuildRoadMsg::~CBuildRoadMsg()
{
    if (m_Road != nullptr) {
        m_Road->Release();
    }
}

void CBuildRoadMsg::OnMessageBoxResult(const char* /*text*/, int32_t /*checkboxState*/, int32_t /*result*/)
{
    m_Start.Reset();
    m_End.Reset();
    if (m_Road != nullptr) {
        m_Road->Release();
        m_Road = nullptr;
    }
}

CDestroyImprovementMsg::CDestroyImprovementMsg(CImprovement* improvement) : m_Improvement(improvement)
{
    SetTitle(GetGameText(BUILD_MSG_TEXTS, "DestroyImprovementTitle"));
    if (improvement == nullptr) {
        return;
    }
    const char* name = improvement->GetTypeDisplayName();
    const std::string message =
        FormatCheckedText("demolition question", GetGameText(BUILD_MSG_TEXTS, "DestroyImprovementMsg"),
                          "Demolish the %s?", {SFormatArg::Text(name != nullptr ? name : "")});
    const COrvaneDefs* defs = GetGlobalDefs();
    SetMessageText(
        BuildMsgWithCost(message, "DestroyImprovementCostSuffix", defs != nullptr ? defs->CostToDemolish : 0.0f, 0.0f)
            .c_str());
    SetWaitForResult(1);
    SetTile(improvement->GetTileX(), improvement->GetTileY());
    SetUnit(improvement);
}

void CDestroyImprovementMsg::OnMessageBoxResult(const char* /*text*/, int32_t /*checkboxState*/, int32_t result)
{
    if (result == MESSAGE_BOX_RESULT_YES && m_Improvement) {
        const CWorld* world = GetWorld();
        SmartPtr<CCity> city;
        if (world != nullptr) {
            city.Attach(world->GetCityByID(m_Improvement->GetOwnerCityID()));
        }
        if (city) {
            city->RequestDestroyImprovement(m_Improvement->GetObjectID(),
                                            m_Improvement->IsConstructionComplete() ? 0 : 1, 1, 1, 1);
        }
    }
    m_Improvement.Reset();
}

CDestroyForestMsg::CDestroyForestMsg(int32_t column, int32_t row) : m_Column(column), m_Row(row)
{
    SetTitle(GetGameText(BUILD_MSG_TEXTS, "DestroyForestTitle"));
    const COrvaneDefs* defs = GetGlobalDefs();
    SetMessageText(BuildMsgWithCost(GetGameText(BUILD_MSG_TEXTS, "DestroyForestMsg"),
                                    "DestroyImprovementCostSuffixMaterials",
                                    defs != nullptr ? defs->CostToClearForest : 0.0f,
                                    defs != nullptr ? defs->MaterialsForClearingForest : 0.0f)
                       .c_str());
    SetWaitForResult(1);
    SetTile(column, row);
    SetPicture(BUILD_MSG_FOREST_PICTURE);
}

void CDestroyForestMsg::OnMessageBoxResult(const char* /*text*/, int32_t /*checkboxState*/, int32_t result)
{
    CWorld* world = GetWorld();
    if (result == MESSAGE_BOX_RESULT_YES && world != nullptr) {
        world->PostDestroyForest(m_Column, m_Row, world->LocalPlayerIndex, 0);
    }
}

void AskBuildRoad(CCity* start, CCity* end)
{
    if (start == nullptr || end == nullptr) {
        return;
    }
    SmartPtr<CBuildRoadMsg> message(new CBuildRoadMsg(start, end));
    QueueGamePopup(POPUP_MESSAGE_BOX, message.Get(), false);
}

void AskDestroyImprovement(CImprovement* improvement, bool next)
{
    if (improvement == nullptr) {
        return;
    }
    SmartPtr<CDestroyImprovementMsg> message(new CDestroyImprovementMsg(improvement));
    QueueGamePopup(POPUP_MESSAGE_BOX, message.Get(), next);
}

void AskDestroyForest(int32_t column, int32_t row)
{
    SmartPtr<CDestroyForestMsg> message(new CDestroyForestMsg(column, row));
    QueueGamePopup(POPUP_MESSAGE_BOX, message.Get(), false);
}
