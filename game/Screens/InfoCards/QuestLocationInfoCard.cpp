#include "game/Screens/InfoCards/QuestLocationInfoCard.h"

#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/EditFieldWin.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/QuestLocation.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/InfoCardRowWidths.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/InfoCards/MapObjectCardRows.h"
#include "game/Screens/ScreenTexts.h"
#include "game/World/World.h"

#include <string>

namespace
{
std::string QuestLocationCardName(const CQuestLocation& location)
{
    return location.GetName().empty() ? std::string(location.CBasicGameObject::GetName()) : location.GetName();
}

const char* QuestCardTableText(const char* table, const char* key)
{
    const char* text = classEditFieldWin::GetTableString(table, key, 0, 0);
    return text != nullptr ? text : "";
}

// What a quest of the level needs: the questing technology (table
// "QuestText") and the level's threat name (table "OrvaneDefs"); two
// empty texts for a level no technology opens.
void GetQuestLevelNeeds(int32_t level, const char*& techText, const char*& levelText)
{
    struct SNeed
    {
        int32_t level;
        const char* tech;
        const char* threat;
    };
    static constexpr SNeed NEEDS[] = {
        {2, "QuestingTech2", "ThreatLevel_Average"},
        {3, "QuestingTech3", "ThreatLevel_Strong"},
        {4, "QuestingTech4", "ThreatLevel_Deadly"},
        {5, "QuestingTech5", "ThreatLevel_Epic"},
    };
    techText = "";
    levelText = "";
    for (const SNeed& need : NEEDS) {
        if (need.level == level) {
            techText = QuestCardTableText("QuestText", need.tech);
            levelText = QuestCardTableText("OrvaneDefs", need.threat);
            return;
        }
    }
}

// The warning for a quest above the local player's questing rating; empty
// when the player may take it or no questing technology opens its level.
std::string QuestLevelNeededText(int32_t level)
{
    const CWorld* world = GetWorld();
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (level < 0 || local == nullptr || int32_t(local->GetAbilityValue("A_QuestingRating")) >= level) {
        return std::string();
    }
    const char* techText = "";
    const char* levelText = "";
    GetQuestLevelNeeds(level, techText, levelText);
    // A level no questing technology opens would read "Needs ; the danger
    // is ": nothing to name, so nothing is said.
    if (techText[0] == '\0') {
        return std::string();
    }
    return FormatScreenTextOrBare("CQuestLocationInfoCard: QuestLevelNeeded",
                                  classEditFieldWin::GetTableString("QuestText", "QuestLevelNeeded", 0, 0),
                                  {SFormatArg::Text(techText), SFormatArg::Text(levelText)});
}
} // namespace

CQuestLocationInfoCard::CQuestLocationInfoCard(const CQuestLocation* location)
    : CInfoCardToolTipBase(INFO_CARD_QUEST_LOCATION)
{
    if (location == nullptr) {
        return;
    }
    // The card only reads the location; the reference keeps it alive while
    // the window holds the card.
    m_Location = const_cast<CQuestLocation*>(location);
    m_Location->AddRef();
    // Two locations may share a name: the id tells them apart.
    const std::string key = QuestLocationCardName(*location) + "_" + std::to_string(int64_t(location->GetObjectID()));
    SetText(key.c_str());
}

CQuestLocationInfoCard::CQuestLocationInfoCard(const CQuestLocationInfoCard& other)
    : CInfoCardToolTipBase(other), m_Location(other.m_Location)
{
    if (m_Location != nullptr) {
        m_Location->AddRef();
    }
}

CQuestLocationInfoCard::~CQuestLocationInfoCard()
{
    Clear();
}

void CQuestLocationInfoCard::DropGameObjects()
{
    Clear();
}

void CQuestLocationInfoCard::Clear()
{
    if (m_Location != nullptr) {
        m_Location->Release();
        m_Location = nullptr;
    }
}

void CQuestLocationInfoCard::SetupInfoCard(CInfoCardWnd* window)
{
    CCustomListGrid* grid = window != nullptr ? window->GetListGrid() : nullptr;
    if (grid == nullptr || m_Location == nullptr) {
        return;
    }
    grid->RemoveAllEntries();

    // A location without a quest still shows the lowest level's shield.
    const int32_t level = m_Location->GetQuestSpawnRating();
    SMapObjectThreat threat;
    if (const COrvaneDefs* defs = GetGlobalDefs()) {
        defs->GetThreatLevel(level > 0 ? size_t(level - 1) : 0, threat.name, threat.colour);
    }
    AppendMapObjectHeader(*window, *grid, QuestLocationCardName(*m_Location), &threat);
    const char* description = m_Location->GetDescription();
    AppendMapObjectText(*window, *grid, description != nullptr ? description : "");
    const std::string warning = QuestLevelNeededText(level);
    if (!warning.empty()) {
        AppendMapObjectLabel(*window, *grid, warning, -1, MAP_OBJECT_WARNING_COLOUR);
    }
    EqualiseInfoCardRowWidths(grid, MIN_WIDTH);
}

void CQuestLocationInfoCard::GetAnchorTile(int32_t& tileX, int32_t& tileY, int32_t& isTactical) const
{
    GetWorldObjectAnchorTile(m_Location, tileX, tileY, isTactical);
}
