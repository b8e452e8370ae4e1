// The end of a quest instance and what it gives and shows: the rewards, the
// quest's messages, the objects its rewards made, and its clean-up.
#include "game/Quests/QuestData.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/TreasureApplication.h"
#include "game/Defs/TreasureDef.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestManager.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"

#include <cstdio>

// Gives each treasure a fresh record, so nothing set in one carries over to the next. Null entries
// are skipped, and the references stay with the caller, who releases the list afterwards.
void CQuestData::GrantTreasures(const std::vector<CTreasureDef*>& treasures, int32_t x, int32_t y, CPlayer* player,
                                CUnit* unit, CCity* city)
{
    if (GetWorld() == nullptr) {
        return;
    }
    for (CTreasureDef* treasure : treasures) {
        if (treasure == nullptr) {
            continue;
        }
        CTreasureApplication record;
        record.SetUnit(unit);
        record.SetSourceName(GetQuestDisplayName());
        record.SetQuest(this);
        record.SetTile(x, y);
        record.SetPlayer(player);
        record.SetCity(city);
        treasure->ApplyTreasureToObjects(record);
    }
}

// Works by m_State, which the caller must have set: a completed quest pays out, a failed one
// queues its objects for removal. In any other state, or without a player or definition, only the
// quest unit is released.
void CQuestData::EndQuest(CPlayer* player)
{
    CWorld* world = GetWorld();
    if (m_QuestDef != nullptr && player != nullptr) {
        if (m_State == STATE_COMPLETED) {
            std::vector<CTreasureDef*> treasures;
            for (int32_t i = 0; i < m_QuestDef->GetNumTreasures(); ++i) {
                treasures.push_back(m_QuestDef->GetTreasure(i));
            }
            GrantTreasures(treasures, -1, -1, player, m_QuestUnit, nullptr);
            ReleaseAllAndClear(treasures);
            // Both bonuses are sized by the player's own abilities and come on top of the
            // treasures the definition lists.
            player->AdjustResource("DiplomaticCapital", player->GetAbilityValue("A_QuestBonusDiplomaticCapital"), 0,
                                   0.0f, 1);
            player->AdjustAbility("A_FactionPrestige", player->GetAbilityValue("A_QuestBonusFactionPrestige"));
            if (IsQuestLocalPlayer(player)) {
                // The cutscene call carries the success text along, so the text gets a message of
                // its own only when there is no cutscene. That message passes a null text, which
                // has no length to be judged by, so the long form is asked for outright.
                if (!m_QuestDef->GetSuccessCutscene().empty()) {
                    GetGamePresentation().ShowCutSceneMessage(m_QuestDef->GetSuccessCutscene().c_str(), nullptr,
                                                              m_QuestDef->GetSuccessText().c_str(), nullptr);
                } else if (!m_QuestDef->GetSuccessText().empty()) {
                    ShowQuestMessage(player, nullptr, 0, 0, true);
                }
            }
            // The tests run from left to right, so WinByQuest is called only for a major quest
            // with m_Victory set and a world present.
            if (m_QuestDef->GetQuestClass() == CQuestDef::CLASS_MAJOR && m_Victory != 0 && world != nullptr &&
                world->WinByQuest() != 0) {
                world->ShowGameOver();
            }
        } else if (m_State == STATE_FAILED) {
            CQuestManager* manager = player->GetQuestManager();
            if (manager != nullptr && world != nullptr) {
                // The list holds IDs, not references, so each hut is looked up now and an ID that
                // finds none is passed over.
                for (int32_t id : m_QuestObjects) {
                    SmartPtr<CGoodieHut> hut;
                    hut.Attach(world->GetGoodieHutByID(id, false));
                    // A hut without a type goes with its quest.
                    if (hut && hut->IsDestructable()) {
                        manager->QueueObjectRemoval(hut.Get());
                    }
                }
            }
        }
        // A failed quest that began at a quest location takes that location with it, found through
        // the quest's stored tile.
        if (m_TriggerType == TRIGGER_QUEST_LOCATION && m_State == STATE_FAILED && world != nullptr) {
            CQuestManager* manager = player->GetQuestManager();
            SmartPtr<CQuestLocation> location;
            location.Attach(world->FindQuestLocationAtTile(m_TileX, m_TileY));
            if (manager != nullptr && location) {
                manager->QueueObjectRemoval(location.Get());
            }
        }
    }
    // Reached on every path. It stays last because the rewards above are still granted to this
    // unit.
    ReleaseAndNull(m_QuestUnit);
}

// Makes a key from a name, the player and the quest instance: "Ambush" for player 2 in instance 7
// becomes "Ambush_2_7". A null player is written as -1, and a null name leaves just the suffix.
std::string CQuestData::FormatQuestKey(const char* name, const CPlayer* player) const
{
    // Only the suffix goes through the buffer. Two underscores, two numbers of at most 11
    // characters and the terminator make 25, so it fits whatever the length of the name.
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "_%d_%d", player != nullptr ? player->GetPlayerIndex() : -1, m_Instance);
    return std::string(name != nullptr ? name : "") + buffer;
}

// Shows the message to the local player only; for anyone else the call does nothing.
void CQuestData::ShowQuestMessage(CPlayer* player, const char* text, int32_t valueA, int32_t valueB,
                                  bool longForm) const
{
    if (GetWorld() == nullptr || player == nullptr || !IsQuestLocalPlayer(player)) {
        return;
    }
    // A text over the limit becomes a popup even if the caller wanted a notice, while one of
    // exactly the limit stays a notice. Null is tested first because length() must not be given a
    // null pointer.
    if (text != nullptr && std::char_traits<char>::length(text) > SHORT_MESSAGE_LIMIT) {
        longForm = true;
    }
    IGamePresentation& presentation = GetGamePresentation();
    if (longForm) {
        presentation.ShowQuestPopup(player->GetPlayerIndex(), m_Instance, text, valueA, valueB);
    } else {
        presentation.ShowQuestNotice(player->GetPlayerIndex(), m_Instance, text, valueA, valueB);
    }
}

// Files the ID of an object a reward has made, so the quest can find it later; EndQuest goes
// through m_QuestObjects when the quest fails.
void CQuestData::RegisterSpawnedObject(COrvaneGameModifierInstance& instance)
{
    const int32_t id = instance.GetCreatedUnitID();
    if (id == -1) {
        return;
    }
    SmartPtr<COrvaneGameModifier> modifier;
    modifier.Attach(instance.GetModifier());
    if (!modifier) {
        return;
    }
    // The unit test comes first, so a modifier that answers yes to both goes to the escorted
    // units. One that answers no to both is not recorded.
    if (modifier->IsUnitModifier()) {
        m_EscortedUnits.push_back(id);
    } else if (modifier->IsMapModifier()) {
        m_QuestObjects.push_back(id);
    }
}
