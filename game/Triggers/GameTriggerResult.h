#pragma once

#include "engine/Data/DataDefObject.h"

#include <pugixml.hpp>

#include <cstdint>

class CPlayer;
class CUnit;
class CXMLFileCreator;

// One action a fired trigger carries out (reveal tiles, show a popup, grant
// a technology, ...). The base is kind -1 and does nothing; each kind
// derives from it with its own fields, XML, saved data and run. A result
// lives only inside its trigger, which holds one reference on it and runs
// its results in order.
//
// Kind numbers: 0 LiftFOW, 1 PopupDialog, 2 BeginQuest, 3 UnlockTech,
// 4 ChangeResourceAmount, 5 OpenCampaignBook, 6 PlayCutscene,
// 7 EndCampaignChapter, 8 SpawnUnit, 9 SimpleConversation,
// 10-12 ApplyGameModifierToPlayer/Unit/Tile, 13 CampaignVictory,
// 14 CampaignLoss, 16 IncrementTriggerCounter, 17 SaveGame,
// 18 AIOverrideAllUnitBehavior, 19 KillChampion, 20 PlaySound. 15 is none.
//
// Reference counted without keep-alive: the last release deletes it.
//
// Threads: the game thread only.
class CGameTriggerResult : public CDataDefObject
{
public:
    static constexpr int32_t KIND_BASE = -1;
    static constexpr int32_t KIND_INCREMENT_TRIGGER_COUNTER = 16;
    static constexpr int32_t KIND_SAVE_GAME = 17;
    static constexpr int32_t KIND_LAST = 20;
    // The first saved-game version whose results carry the fields added
    // since 234 (a conversation's music).
    static constexpr int32_t SAVE_VERSION_TRIGGER_RESULTS = 235;

    CGameTriggerResult();
    ~CGameTriggerResult() override;

    // The base carries no saved data: Load reads nothing, Save writes nothing.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // "InternalName" (forced); 0 for any other name.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    // Written by its trigger through WriteElementXML, never alone: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;

    // Carries the result out for the player and unit the trigger hands on
    // (either may be null). 1 when it acted; the trigger ignores the answer.
    virtual int Run(CPlayer* player, CUnit* unit) { return 1; }
    virtual int32_t GetResultType() const { return KIND_BASE; }
    // The element tag of the kind in the trigger file.
    virtual const char* GetElementTag() const { return "TriggerResult"; }
    // The element's content: the attribute "InternalName", then the kind's
    // elements.
    virtual void WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const;

protected:
    // Adds the campaign log entry when the text is not empty and a manager
    // exists. Results log on every run.
    static void WriteLogEntry(const std::string& text, int32_t tileX, int32_t tileY);
};

// The result of that kind number with one reference for the caller, or null
// for -1, 15 and numbers outside 0..20.
CGameTriggerResult* CreateTriggerResult(int32_t kind);
// The result of that trigger file tag (letter case ignored) with one
// reference for the caller, or null for a tag that is no result.
CGameTriggerResult* CreateTriggerResultFromTag(const char* tag);
// The kind number of a result tag, -1 for the base tag and -2 for no tag.
int32_t FindTriggerResultKind(const char* tag);
// The trigger file tag of a kind number, null for none.
const char* GetTriggerResultTag(int32_t kind);
