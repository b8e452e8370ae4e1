/*
 * Builds the yes/no boxes for laying a road, demolishing an improvement and clearing a forest, and
 * turns a Yes into a request. An Ask function creates the box, whose constructor writes title,
 * text and cost, and queues it as a popup; the answer comes later through OnMessageBoxResult. The
 * world can change in between, so the road and demolition boxes look their subjects up again at
 * the answer, compare the owner with the local player, and log a warning instead of acting when
 * something no longer fits. Their IsObsolete repeats the lookup without the ownership test.
 */
#include "game/Screens/CityBuildMessageData.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "game/City/City.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Road.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/ScreenTexts.h"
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
    // The cost alone decides whether there is a suffix: at exactly 0 the message comes back
    // unchanged. Callers pass 0 when the global definitions are not loaded, so the question can
    // still be asked, just without a price.
    if (cost == 0.0f) {
        return message;
    }
    const std::string costText = BuildMsgNumber(cost);
    std::string suffix;
    // costKey names the text with two values and is used only here. With materials at 0 the
    // one-value text is taken instead, so a forest costing 30 and no materials reads like a
    // demolition costing 30.
    if (materials != 0.0f) {
        const std::string materialsText = BuildMsgNumber(materials);
        suffix = FormatScreenTextOrBare("CDestroyForestMsg: cost", GetGameText(BUILD_MSG_TEXTS, costKey),
                                        {SFormatArg::Text(costText.c_str()), SFormatArg::Text(materialsText.c_str())});
    } else {
        suffix = FormatScreenTextOrBare("CDestroyImprovementMsg: cost",
                                        GetGameText(BUILD_MSG_TEXTS, "DestroyImprovementCostSuffix"),
                                        {SFormatArg::Text(costText.c_str())});
    }
    return message + "  " + suffix;
}

// The city is still the world's and has its hub.
bool BuildMsgCityStands(const CWorld& world, CCity* city)
{
    // The city must not be null. Attach takes over the reference the lookup returns, so it is
    // released on leaving. Comparing pointers rather than ids also rejects a different city now
    // listed under the same id, and a failed lookup, since null never equals city.
    SmartPtr<CCity> listed;
    listed.Attach(world.GetCityByID(city->GetCityID()));
    if (listed.Get() != city) {
        return false;
    }
    SmartPtr<CImprovement> hub;
    hub.Attach(city->GetCityHub());
    return hub && !hub->IsDestroyed();
}

// The improvement of that id still standing in the world, or null.
SmartPtr<CImprovement> BuildMsgFindImprovement(const CWorld& world, int32_t id)
{
    // An improvement can still be listed while already marked destroyed; it is dropped here so
    // that callers need to test for null only.
    SmartPtr<CImprovement> improvement;
    improvement.Attach(world.GetImprovementByID(id));
    if (improvement && improvement->IsDestroyed()) {
        improvement.Reset();
    }
    return improvement;
}
} // namespace

// Plans the road at once, since the text depends on whether a path exists. The wait for a result
// is set only for the question, not for the notice that there is no path.
CBuildRoadMsg::CBuildRoadMsg(CCity* start, CCity* end) : m_Start(start), m_End(end)
{
    SetTitle(GetGameText(BUILD_MSG_TEXTS, "BuildRoadTitle"));
    if (start != nullptr && end != nullptr) {
        m_Road = new (std::nothrow) CRoad();
        if (m_Road != nullptr) {
            // This is the box's own reference on the plan. It is given back either at the first
            // answer or, if none came, in the destructor.
            m_Road->AddRef();
            m_HasPath = m_Road->ConnectCities(start, end, nullptr) != 0;
        }
    }
    // Reached for a null city and a failed allocation as well as for a missing path. Returning
    // here is what guarantees that start and end are not null in the lines below.
    if (!m_HasPath) {
        SetMessageText(GetGameText("Warnings", "NoRoadPath"));
        return;
    }
    const std::string message =
        FormatScreenTextOrBare("CBuildRoadMsg: BuildRoadMsg", GetGameText(BUILD_MSG_TEXTS, "BuildRoadMsg"),
                               {SFormatArg::Text(start->GetCityName().c_str()), SFormatArg::Text(end->GetCityName().c_str()),
                           SFormatArg::Int(0), SFormatArg::Text(GetGameText("General", "Turns"))});
    SetMessageText(message.c_str());
    SetWaitForResult(1);
    // The box points at the destination's hub; a destination without one leaves the tile unset.
    SmartPtr<CImprovement> hub;
    hub.Attach(end->GetCityHub());
    if (hub) {
        SetTile(hub->GetTileX(), hub->GetTileY());
    }
}

CBuildRoadMsg::~CBuildRoadMsg()
{
    // Null once an answer has released the plan, so the reference is not given back twice.
    if (m_Road != nullptr) {
        m_Road->Release();
    }
}

// Gives up the plan and the cities first, whatever the answer, and only then looks at the result.
// The checks run from missing objects to ownership, and the first that fails supplies the logged
// reason.
void CBuildRoadMsg::OnMessageBoxResult(const char* /*text*/, int32_t /*checkboxState*/, int32_t result)
{
    if (m_Answered) {
        return;
    }
    m_Answered = true;
    // Moving the members into locals empties them, which makes IsObsolete report 1 from now on,
    // while the cities stay alive until this method returns.
    SmartPtr<CCity> start(std::move(m_Start));
    SmartPtr<CCity> end(std::move(m_End));
    // Must be read before m_Road is cleared just below, or a planned road would count as
    // unplanned.
    const bool planned = m_Road != nullptr && m_HasPath;
    if (m_Road != nullptr) {
        m_Road->Release();
        m_Road = nullptr;
    }
    if (result != MESSAGE_BOX_RESULT_YES) {
        return;
    }
    const CWorld* world = GetWorld();
    const char* why = nullptr;
    if (!start || !end || world == nullptr) {
        why = "the cities are gone";
    } else if (!planned) {
        why = "no path was planned";
    } else if (!BuildMsgCityStands(*world, start.Get()) || !BuildMsgCityStands(*world, end.Get())) {
        why = "a city has lost its hub";
    } else if (start->GetOwnerPlayerId() != world->LocalPlayerIndex ||
               end->GetOwnerPlayerId() != world->LocalPlayerIndex) {
        why = "a city is no longer yours";
    } else if (start->RequestBuildRoad(end->GetCityID()) == 0) {
        why = "the city takes no requests";
    }
    if (why != nullptr) {
        EchoDebugMessage("WARNING: CBuildRoadMsg: the road is not built: %s", why);
    }
}

int32_t CBuildRoadMsg::IsObsolete() const
{
    // A change of owner does not make the box obsolete; that is caught at the answer. Once
    // answered, the emptied city pointers give 1.
    const CWorld* world = GetWorld();
    if (!m_Start || !m_End || world == nullptr) {
        return 1;
    }
    return BuildMsgCityStands(*world, m_Start.Get()) && BuildMsgCityStands(*world, m_End.Get()) ? 0 : 1;
}

CDestroyImprovementMsg::CDestroyImprovementMsg(CImprovement* improvement)
{
    SetTitle(GetGameText(BUILD_MSG_TEXTS, "DestroyImprovementTitle"));
    // Without an improvement the id stays -1, so IsObsolete reports 1 and an answer does nothing.
    if (improvement == nullptr) {
        return;
    }
    m_ImprovementID = improvement->GetObjectID();
    const char* name = improvement->GetTypeDisplayName();
    const std::string message =
        FormatScreenTextOrBare("CDestroyImprovementMsg: DestroyImprovementMsg",
                               GetGameText(BUILD_MSG_TEXTS, "DestroyImprovementMsg"),
                               {SFormatArg::Text(name != nullptr ? name : "")});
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
    const int32_t id = m_ImprovementID;
    // Cleared before any test, so a No uses the box up just as a Yes does.
    m_ImprovementID = -1;
    const CWorld* world = GetWorld();
    if (result != MESSAGE_BOX_RESULT_YES || id == -1 || world == nullptr) {
        return;
    }
    SmartPtr<CImprovement> improvement = BuildMsgFindImprovement(*world, id);
    // The city stays null when the improvement is gone, so the one test below covers a missing
    // building, a missing city and a foreign owner. Past that test, improvement is known to be
    // set.
    SmartPtr<CCity> city;
    if (improvement) {
        city.Attach(world->GetCityByID(improvement->GetOwnerCityID()));
    }
    // Gone, or no longer the local player's (the city changed hands while
    // the box was open): nothing is taken down.
    if (!city || city->GetOwnerPlayerId() != world->LocalPlayerIndex) {
        EchoDebugMessage("WARNING: CDestroyImprovementMsg: improvement %d is gone or not yours; nothing demolished",
                         id);
        return;
    }
    // The second argument tells a finished building (0) from one still under construction (1), as
    // it stands at the answer and not when the box was opened.
    city->RequestDestroyImprovement(id, improvement->IsConstructionComplete() ? 0 : 1, 1, 1, 1);
}

int32_t CDestroyImprovementMsg::IsObsolete() const
{
    const CWorld* world = GetWorld();
    if (m_ImprovementID == -1 || world == nullptr) {
        return 1;
    }
    return BuildMsgFindImprovement(*world, m_ImprovementID) ? 0 : 1;
}

CDestroyForestMsg::CDestroyForestMsg(int32_t column, int32_t row) : m_Column(column), m_Row(row)
{
    SetTitle(GetGameText(BUILD_MSG_TEXTS, "DestroyForestTitle"));
    const COrvaneDefs* defs = GetGlobalDefs();
    // Cost and materials each fall back to 0 without definitions, which leaves the bare question.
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
    // The world is fetched again at the answer, and the local player's index is read then too;
    // without a world a Yes has no effect.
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
    // The path is planned inside this constructor, before queueing, so a box without a path is
    // queued as well and tells the player so. The local pointer holds a reference during the call
    // and drops it on return.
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
