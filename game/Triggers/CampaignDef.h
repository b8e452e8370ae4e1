#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CCampaignChapterDef;
class CPlayerSettings;
class CSaveArchive;
class CStoryEntry;

// One scenario of a campaign (XML element "Campaign", type id 112): the map
// to play, the human player's faction and sovereign, its computer players,
// the rules it switches on or off, its movies, pictures and texts, and the
// scenario that follows it. Its children are its chapters
// ("CampaignChapter"), story entries ("StoryEntry") and computer players
// ("AIPlayerSettings"), one reference held on each, in the order read.
// The campaign list (CampaignDefList.h) holds every def; the game context
// holds the def of the scenario being played.
//
// Threads: filled by one loading thread, then read only (the victory and
// loss texts are replaced on the game thread at the end of a scenario).
class CCampaignDef : public CDataDefObject
{
public:
    static constexpr const char* TAG = "Campaign";
    static constexpr int32_t TYPE_ID = 112;
    // The scenario whose older images mark it as the tutorial.
    static constexpr const char* TUTORIAL_SCENARIO = "SundermoorTutorial1";

    // The image versions after which a field is in the stream; older
    // streams keep its default.
    static constexpr int32_t ENVIRONMENT_FLAGS_AFTER_VERSION = 107;     // IsFertileLandBonus
    static constexpr int32_t RESEARCH_COST_AFTER_VERSION = 111;
    static constexpr int32_t PRODUCTION_COST_AFTER_VERSION = 112;
    static constexpr int32_t LOADING_TEXTS_AFTER_VERSION = 157;         // tips and music theme
    static constexpr int32_t HUNTER_RANGE_AFTER_VERSION = 200;
    static constexpr int32_t GRID_ON_WATER_AFTER_VERSION = 205;
    static constexpr int32_t CHAMPIONS_BOUND_AFTER_VERSION = 210;
    static constexpr int32_t IS_TUTORIAL_AFTER_VERSION = 228;
    static constexpr int32_t AUTO_SAVE_NAME_AFTER_VERSION = 229;

    CCampaignDef();
    ~CCampaignDef() override;

    // The base block, the texts, the ints, the multiplier, then the
    // computer players, chapters and story entries (count, then blocks),
    // the recruit cost overrides (count, then name and cost, in name order)
    // and the two placeable lists (count, then texts). Load reads the fields
    // the stream's version holds; 1 when read whole, 0 for a null archive,
    // a short stream, a hostile count or a child of another type.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // By type tag ("CampaignChapter", "StoryEntry", "AIPlayerSettings") the
    // first child of that list whose name hash matches, with a reference;
    // null otherwise.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // Appends a chapter, story entry or computer player with a reference;
    // 0 for any other object.
    int AddChild(CDataDefObject* child) override;
    // A new chapter, story entry or computer player for its tag, with one
    // reference; null for any other tag.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // The table's 41 tags, exactly as written; 0 for any other tag or for
    // an empty tag or value.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    // Not written as XML: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;
    // Reset: a reload fills the def again.
    void ClearData() override;

    // Empties the pictures, the children and the placeable lists and puts
    // the starting flag, next scenario, auto-save name, multiplier, cost
    // mods, creature rules, hunter range and tutorial flag back to their
    // defaults; the other fields keep their values.
    void Reset();

    // The computer player at that index with a reference; null out of range.
    CPlayerSettings* GetPlayerSettings(int32_t index) const;
    int32_t GetPlayerSettingsCount() const { return int32_t(m_PlayerSettings.size()); }
    const std::vector<CCampaignChapterDef*>& GetChapters() const { return m_Chapters; }
    const std::vector<CStoryEntry*>& GetStoryEntries() const { return m_StoryEntries; }
    // 1 and the cost when the map unit name has an override, else 0.
    int GetRecruitCostOverride(const char* name, int32_t& cost) const;
    // 1 when the name is in "PlaceableGoodieHut" (exact), else 0.
    int IsGoodieHutPlaceable(const char* name) const;
    const std::vector<std::string>& GetPlaceableGoodieHuts() const { return m_PlaceableGoodieHuts; }
    const std::vector<std::string>& GetPlaceableQuestLocations() const { return m_PlaceableQuestLocations; }

    // A text field by its tag ("Map", "OutroMovie", ...); null for a tag
    // that is no text field.
    const std::string* GetText(const char* tag) const;
    const std::string& GetMap() const { return m_Map; }
    const std::string& GetPlayerFaction() const { return m_PlayerFaction; }
    const std::string& GetPlayerSovereign() const { return m_PlayerSovereign; }
    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetNextCampaignScenario() const { return m_NextCampaignScenario; }
    const std::string& GetStartingMusicTheme() const { return m_StartingMusicTheme; }
    const std::string& GetYouWinText() const { return m_YouWinText; }
    const std::string& GetYouLoseText() const { return m_YouLoseText; }
    const std::string& GetAutoSaveName() const { return m_AutoSaveName; }
    void SetYouWinText(const std::string& text) { m_YouWinText = text; }
    void SetYouLoseText(const std::string& text) { m_YouLoseText = text; }

    int32_t GetStartingYear() const { return m_StartingYear; }
    int32_t GetResearchCostMod() const { return m_ResearchCostMod; }
    int32_t GetProductionCostMod() const { return m_ProductionCostMod; }
    int32_t GetHunterRange() const { return m_HunterRange; }
    int32_t GetForceAIWonderingRadius() const { return m_ForceAIWonderingRadius; }
    float GetCreatureAttackDecisionMultiplier() const { return m_CreatureAttackDecisionMultiplier; }
    bool AllowsNormalVictories() const { return m_AllowNormalVictories != 0; }
    bool IsResearchAllowed() const { return m_IsResearchAllowed != 0; }
    bool IsFertileLandBonus() const { return m_IsFertileLandBonus != 0; }
    bool ShowsGridOnWater() const { return m_ShowGridOnWater != 0; }
    bool PlayersGetSpellbooks() const { return m_PlayersGetSpellbooks != 0; }
    bool IsAutoTurn() const { return m_AutoTurn != 0; }
    bool IsAutoTurnGiven() const { return m_AutoTurnGiven != 0; }
    bool IgnoresRulesOfPassage() const { return m_IgnoreRulesOfPassage != 0; }
    bool CanBuildPioneers() const { return m_CanBuildPioneers != 0; }
    bool CanBuildCities() const { return m_CanBuildCities != 0; }
    bool AreChampionsBound() const { return m_AreChampionsBound != 0; }
    bool CanAIRecruit() const { return m_AICanRecruit != 0; }
    bool AllowsCreatureMovement() const { return m_AllowCreatureMovement != 0; }
    bool AllowsAIBuildingAndTraining() const { return m_AllowAIBuildingAndTraining != 0; }
    bool DoCreaturesFormArmies() const { return m_CreaturesFormArmies != 0; }
    int32_t GetIsStartingCampaignScenario() const { return m_IsStartingCampaignScenario; }
    bool IsTutorial() const { return m_IsTutorial != 0; }

private:
    struct STextField
    {
        const char* tag;
        std::string CCampaignDef::*field;
    };
    struct SIntField
    {
        const char* tag;
        int32_t CCampaignDef::*field;
        bool boolean;
    };
    static const STextField TEXT_FIELDS[];
    static const SIntField INT_FIELDS[];

    bool LoadChildren(CSaveArchive* archive);
    void ReleaseChildren();

    std::string m_Map;
    std::string m_PlayerFaction;
    std::string m_PlayerSovereign;
    std::string m_DisplayName;
    std::string m_Description;
    std::string m_ImageWide;
    std::string m_ImageSquare;
    std::string m_IntroMovie;
    std::string m_OutroMovie;
    std::string m_LoadingScreenTips;
    std::string m_StartingMusicTheme;
    std::string m_YouLoseText;
    std::string m_YouWinText;
    std::string m_NextCampaignScenario;
    std::string m_AutoSaveName;
    int32_t m_StartingYear = -1;
    int32_t m_ResearchCostMod = 100;
    int32_t m_ProductionCostMod = 100;
    int32_t m_AllowNormalVictories = 1;
    int32_t m_IsResearchAllowed = 1;
    int32_t m_IsFertileLandBonus = 1;
    int32_t m_ShowGridOnWater = 0;
    int32_t m_PlayersGetSpellbooks = 1;
    int32_t m_AutoTurn = 0;
    int32_t m_AutoTurnGiven = 1;
    int32_t m_IgnoreRulesOfPassage = 0;
    int32_t m_CanBuildPioneers = 0;
    int32_t m_CanBuildCities = 1;
    int32_t m_AreChampionsBound = 0;
    int32_t m_ForceAIWonderingRadius = -1;
    int32_t m_AICanRecruit = 1;
    int32_t m_AllowCreatureMovement = 0;
    int32_t m_AllowAIBuildingAndTraining = 0;
    int32_t m_HunterRange = 25;
    float m_CreatureAttackDecisionMultiplier = 1.0f;
    int32_t m_CreaturesFormArmies = 0;
    int32_t m_IsStartingCampaignScenario = 1;
    int32_t m_IsTutorial = 0;
    // Map unit name -> recruit cost; kept in name order, as saved.
    std::map<std::string, int32_t> m_RecruitCostOverrides;
    std::vector<std::string> m_PlaceableGoodieHuts;
    std::vector<std::string> m_PlaceableQuestLocations;
    std::vector<CPlayerSettings*> m_PlayerSettings;
    std::vector<CCampaignChapterDef*> m_Chapters;
    std::vector<CStoryEntry*> m_StoryEntries;
};
