#pragma once

#include "engine/Data/DataDefObject.h"
#include "game/Quests/QuestRequirementData.h"

#include <cstdint>
#include <string>
#include <vector>

class CQuestObjectiveDef;
class CTreasureDef;

// The definition of one quest (XML element "QuestDef", type id 59): its
// texts and pictures, its class, the trigger that offers it and the chances
// of the offer, the level and questing rating a player needs, its
// objectives (index = objective number), the treasures given on completion
// and a list of requirements. The registry in QuestDefRegistry.h keeps every
// quest def, files it by trigger type and gives it its quest def id.
//
// Threads: filled by one loading thread, then read only.
class CQuestDef : public CDataDefObject
{
public:
    static constexpr const char* TAG = "QuestDef";
    static constexpr int32_t TYPE_ID = 59;
    static constexpr const char* DEFAULT_IMAGE = "Gfx\\Medallions\\K_Adventure.png";

    // Image versions from which fields are stored (strictly above the
    // version before).
    static constexpr int32_t VERSION_ALLOW_REJECTION = 9;
    static constexpr int32_t VERSION_FULLSCREEN_MOVIE = 36;
    static constexpr int32_t VERSION_AI_AND_STARTING_POINT = 73;
    static constexpr int32_t VERSION_SUCCESS_CUTSCENE = 125;
    // More requirements than this in a record marks it as hostile.
    static constexpr uint32_t MAX_STORED_REQUIREMENTS = 1024;

    enum EQuestClass : int32_t
    {
        CLASS_MAJOR = 0,
        CLASS_MINOR = 1,
        CLASS_OTHER = 2,
    };

    // The trigger type is also the index of the def's category.
    enum ETriggerType : int32_t
    {
        TRIGGER_GOODIE_HUT = 0,
        TRIGGER_CITY_POPULATION = 1,
        TRIGGER_TOTAL_POPULATION = 2,
        TRIGGER_UNIT_LEVEL = 3,
        TRIGGER_IMPROVEMENT_BUILT = 4,
        TRIGGER_TECHNOLOGY_RESEARCHED = 5,
        TRIGGER_SPELL_RESEARCHED = 6,
        TRIGGER_QUEST_LOCATION = 7,
        TRIGGER_TURN_NUMBER = 8,
        TRIGGER_OTHER = 9,
        TRIGGER_TYPE_COUNT = 10,
    };

    enum ETriggerOrigin : int32_t
    {
        ORIGIN_CAPITAL_CITY = 0,
        ORIGIN_EVENT_LOCATION = 1,
        ORIGIN_FACTION_LEADER = 2,
        ORIGIN_OTHER = 3,
    };

    CQuestDef();
    ~CQuestDef() override;
    CQuestDef(const CQuestDef&) = delete;
    CQuestDef& operator=(const CQuestDef&) = delete;

    // The base form; the texts; the ints; the objectives, the treasures and
    // the requirements (each an int32 count and records); fields added in
    // later versions are read only from streams that hold them. Load starts
    // from the constructed values; 1 when read whole, 0 for a null archive
    // or a short or hostile stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // An objective or a treasure is appended: 1; anything else 0.
    int AddChild(CDataDefObject* child) override;
    // "QuestObjectiveDef", "Treasure" (any case), named name, one reference
    // for the caller; else null.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // The def's tags in any letter case; 0 for any other tag.
    int SetField(const char* name, const char* value) override;
    // Every objective's end of loading. 0, after an "ERROR: " line, when
    // objectives that pass on at once (no conditions, or fulfilled on
    // set-up, and no choice) lead round in a circle: such a quest would
    // never stop advancing.
    int OnEndLoadData() override;
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }

    // Before an unload: the objectives and treasures released, and a few
    // fields back to their defaults.
    void Reset();

    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetSuccessText() const { return m_SuccessText; }
    const std::string& GetSuccessImage() const { return m_SuccessImage; }
    const std::string& GetSuccessCutscene() const { return m_SuccessCutscene; }
    const std::string& GetFailureText() const { return m_FailureText; }
    const std::string& GetReqsNotMetText() const { return m_ReqsNotMetText; }
    const std::string& GetImage() const { return m_Image; }
    const std::string& GetFullscreenMovie() const { return m_FullscreenMovie; }
    const std::string& GetLongAcceptText() const { return m_LongTextAccept; }
    const std::string& GetLongDenyText() const { return m_LongTextDeny; }
    const std::string& GetRewardText() const { return m_RewardText; }
    const std::string& GetRewardImage() const { return m_RewardImage; }
    const std::string& GetTriggerStringData() const { return m_TriggerStringData; }
    // The short accept or deny text, or the string table's default
    // ("QuestText", "DefaultAcceptBtn" / "DefaultDenyBtn") when empty.
    const char* GetAcceptButtonText() const;
    const char* GetDenyButtonText() const;
    // Null when empty.
    const char* GetPrefQuestLoc() const;
    int32_t GetQuestClass() const { return m_QuestClass; }
    int32_t GetTriggerType() const { return m_TriggerType; }
    int32_t GetTriggerData() const { return m_TriggerData; }
    int32_t GetTriggerOrigin() const { return m_TriggerOrigin; }
    int32_t GetTriggerChance() const { return m_TriggerChance; }
    int32_t GetPostTriggerChance() const { return m_PostTriggerChance; }
    int32_t GetAppearanceChance() const { return m_AppearanceChance; }
    int32_t GetQuestLevel() const { return m_QuestLevel; }
    int32_t GetQuestDefID() const { return m_QuestDefID; }
    void SetQuestDefID(int32_t id) { m_QuestDefID = id; }
    int32_t IsRepeatable() const { return m_Repeatable; }
    int32_t IsStartingPointQuest() const { return m_StartingPoint; }
    int32_t GetSpawnRating() const { return m_SpawnRating; }
    int32_t GetAIAcceptChance() const { return m_AIAcceptChance; }
    int32_t CanAIGoOnQuest() const { return m_AICanGoOnQuest; }
    int32_t AllowsQuestRejection() const { return m_AllowQuestRejection; }

    // With a reference for the caller; null outside the list.
    CQuestObjectiveDef* GetObjective(int32_t index) const;
    int32_t GetNumObjectives() const { return int32_t(m_Objectives.size()); }
    CTreasureDef* GetTreasure(int32_t index) const;
    int32_t GetNumTreasures() const { return int32_t(m_Treasures.size()); }
    const std::vector<SQuestRequirementData>& GetRequirements() const { return m_Requirements; }

private:
    void ReleaseChildren();
    // Every field back to the constructed value.
    void SetDefaults();
    // The first objective from which the pass-on objectives lead back to
    // one already passed; -1 when none.
    int32_t FindObjectiveCycle() const;

    std::string m_DisplayName;
    std::string m_Description;
    std::string m_SuccessText;
    std::string m_SuccessImage;
    std::string m_SuccessCutscene;
    std::string m_FailureText;
    std::string m_ReqsNotMetText;
    std::string m_Image = DEFAULT_IMAGE;
    std::string m_FullscreenMovie;
    std::string m_ShortTextAccept;
    std::string m_LongTextAccept;
    std::string m_ShortTextDeny;
    std::string m_LongTextDeny;
    std::string m_RewardText;
    std::string m_RewardImage;
    std::string m_PrefQuestLoc;
    int32_t m_QuestClass = CLASS_OTHER;
    int32_t m_TriggerType = TRIGGER_OTHER;
    int32_t m_TriggerData = -1;
    int32_t m_TriggerOrigin = ORIGIN_FACTION_LEADER;
    std::string m_TriggerStringData;
    int32_t m_TriggerChance = 10000;    // ten-thousandths
    int32_t m_PostTriggerChance = 0;    // ten-thousandths
    int32_t m_AppearanceChance = 100;   // percent
    int32_t m_QuestLevel = 0;
    int32_t m_QuestDefID = -1;
    std::vector<CQuestObjectiveDef*> m_Objectives;   // one reference each
    int32_t m_Repeatable = 0;
    int32_t m_StartingPoint = 0;
    std::vector<CTreasureDef*> m_Treasures;          // one reference each
    std::vector<SQuestRequirementData> m_Requirements;
    int32_t m_SpawnRating = -1;
    int32_t m_AIAcceptChance = 100;     // percent
    int32_t m_AICanGoOnQuest = 1;
    int32_t m_AllowQuestRejection = 1;
};
