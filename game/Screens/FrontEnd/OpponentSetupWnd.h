#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CFactionConfig;
class CSpinner;
class CUnitType;

// The last step before a new world (popup kind 2, "OpponentSetupWnd"): how
// many computer opponents play, their difficulty, the balance between the
// two allegiances, when they surrender and which victories count. Customize
// opens the choice of single opponents (kind 8); Next writes the choices
// into the map and game settings and starts the world creation; Back goes
// to the title and the world set-up again.
//
// The screen draws the opponents from the sovereigns the definitions hold
// (the candidates). A sovereign whose faction is already in play (the
// player's or an earlier candidate's) gets a temporary faction of its own,
// with a colour pair and city names from "ExtraFactionData.xml", while
// colour pairs remain; after that such sovereigns join unchanged. The
// temporary sovereigns and factions stay registered from PrepareCandidates
// to ClearOpponentLists, so that the world being created finds them.
//
// Opponents picked by hand stay in the game settings and show as "Custom"
// in the allegiance and difficulty spinners until the count, difficulty or
// allegiance changes or the player goes back.
//
// Made hidden by the shell and registered as the kind's window; the world
// set-up hands over the map's player count (SetMaxPlayers) and calls
// PrepareCandidates before it opens the screen.
//
// Ownership: the screen holds one reference on each candidate, temporary
// sovereign, temporary faction and on the player's sovereign.
//
// Threads: main thread.
class COpponentSetupWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_BACK = 1;
    static constexpr uint32_t CONTROL_NEXT = 2;
    static constexpr uint32_t CONTROL_CUSTOMIZE = 3;
    static constexpr uint32_t CONTROL_COUNT_TITLE = 4;
    static constexpr uint32_t CONTROL_COUNT = 5;
    static constexpr uint32_t CONTROL_DIFFICULTY_TITLE = 6;
    static constexpr uint32_t CONTROL_DIFFICULTY = 7;
    static constexpr uint32_t CONTROL_BALANCE_TITLE = 8;
    static constexpr uint32_t CONTROL_BALANCE = 9;
    static constexpr uint32_t CONTROL_SURRENDER_TITLE = 10;
    static constexpr uint32_t CONTROL_SURRENDER = 11;
    static constexpr uint32_t CONTROL_VICTORY_TITLE = 12;
    // The four victory texts, then the four check boxes, in EVictory order.
    static constexpr uint32_t CONTROL_VICTORY_TEXT_FIRST = 13;
    static constexpr uint32_t CONTROL_VICTORY_BOX_FIRST = 17;
    static constexpr uint32_t CONTROL_PICTURE = 21;

    static constexpr int32_t RANDOM_WORLD = -1;
    static constexpr const char* DEFAULT_DIFFICULTY = "AIDiffLvl_Easy";
    static constexpr const char* RANDOM_DIFFICULTY = "AIDiff_RANDOM";
    // Balance entries 0 (all Kingdom) to 4 (all Empire), then Random; the
    // "Custom" entry of hand-picked opponents follows.
    static constexpr uint32_t BALANCE_LEVELS = 5;
    static constexpr uint32_t BALANCE_RANDOM = 5;
    static constexpr uint32_t BALANCE_CUSTOM = 6;
    static constexpr uint32_t DEFAULT_BALANCE = 2;
    static constexpr uint32_t SURRENDER_LEVELS = 4;
    static constexpr uint32_t SURRENDER_RANDOM = 4;
    static constexpr uint32_t DEFAULT_SURRENDER = 2;
    // Opponents' teams count up from here; team 1 is the player's.
    static constexpr int32_t FIRST_OPPONENT_TEAM = 2;
    // Names the generator may offer for a temporary faction before a
    // numbered one is taken: a generator of few names, or none, repeats.
    static constexpr int32_t TEMPORARY_NAME_TRIES = 100;

    enum EVictory : uint32_t
    {
        VICTORY_CONQUEST,
        VICTORY_DIPLOMATIC,
        VICTORY_QUEST,
        VICTORY_SPELL,
        VICTORY_KIND_COUNT
    };

    struct SColourPair
    {
        uint32_t zoneOfControl = 0;
        uint32_t cloth = 0;
    };

    // Registers as the popup kind's window and reads "ExtraFactionData.xml"
    // from the shell's data folder ("Data/" without a shell).
    explicit COpponentSetupWnd(MWin* parent);
    ~COpponentSetupWnd() override;

    // Once: the controls from the layout, texts, spinner entries, the
    // preferences' choices and the key maps.
    void Initialize() override;
    // Initialises the window once its layout is there.
    int PollResources() override;
    // The character outline size put back, then the base.
    void Hide(bool notifyParent = false) override;
    // The count's limits from the settings' map type and the maximum
    // players, the "Custom" entries of hand-picked opponents, the victory
    // boxes. The spinners keep their contents without map or game settings.
    void Show() override;
    // Only initialises the window when that is needed.
    void SetMessageData(CMessageData* data) override;
    // The candidates and temporary definitions go (ClearOpponentLists).
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The loaded map's player count; RANDOM_WORLD for a random world.
    void SetMaxPlayers(int32_t count) { m_MaxPlayers = count; }
    int32_t GetMaxPlayers() const { return m_MaxPlayers; }

    // The candidates drawn afresh from every sovereign but the player's
    // (the hidden ones left out), in the unit type registry's order.
    // Nothing without game settings.
    void PrepareCandidates();
    // Appends the candidates, one reference each; returns the player's
    // sovereign with a reference for the caller (null when not known).
    // Prepares them first when no preparation has run since the last
    // ClearOpponentLists.
    CUnitType* GetCandidates(std::vector<CUnitType*>& out);
    // Candidates and the player's sovereign released; temporary sovereigns
    // and factions unregistered and released.
    void ClearOpponentLists();
    // Hand-picked opponents dropped and the "Custom" entries removed; the
    // allegiance and difficulty spinners back at their preferences.
    // Nothing while the game settings hold no opponents.
    void ResetCustomOpponents();
    // The game settings' computer players drawn afresh from the candidates
    // by the count, difficulty and allegiance balance spinners.
    void PickOpponentsByAllegiance();
    // The game settings' opponents trimmed to the count's maximum, or drawn
    // when there are none; with writePrefs also stored in "RaceSetup".
    void FillGameSettingsOpponents(bool writePrefs);
    // Surrender threshold and victory table of the current map settings.
    void FillMapSettings();
    void SaveWorldSettingsToPrefs();
    void OnButton(uint32_t index);

    // How many of count opponents are drawn first from the Kingdom
    // sovereigns and how many first from the others, by the balance index
    // (0 all Kingdom .. 4 all Empire; above 4 is taken as 4). An odd count
    // at balance 2 gives its extra opponent to the allegiance other than
    // the player's.
    static void SplitByBalance(uint32_t balance, int32_t count, bool playerIsKingdom, int32_t& kingdomFirst,
                               int32_t& empireFirst);
    // The name of a new temporary faction, "<addOn> <name>", with name drawn
    // from generate until no faction has that name; after
    // TEMPORARY_NAME_TRIES names taken, the last one numbered ("%s %d", from
    // 2 up) until free. shortName receives the generated name.
    static std::string MakeTemporaryFactionName(const char* addOn, const std::function<std::string()>& generate,
                                                std::string& shortName);

    // The spinner control at the index; null for another control or none.
    CSpinner* GetSpinner(uint32_t controlIndex) const;
    // For tests and the developer programs.
    int32_t GetVictoryState(EVictory kind) const { return kind < VICTORY_KIND_COUNT ? m_Victory[kind] : 0; }
    size_t GetCandidateCount() const { return m_Candidates.size(); }
    CUnitType* GetCandidate(size_t index) const
    {
        return index < m_Candidates.size() ? m_Candidates[index].Get() : nullptr;
    }
    size_t GetTemporaryFactionCount() const { return m_TemporaryFactions.size(); }
    CFactionConfig* GetTemporaryFaction(size_t index) const
    {
        return index < m_TemporaryFactions.size() ? m_TemporaryFactions[index].Get() : nullptr;
    }
    size_t GetTemporarySovereignCount() const { return m_TemporarySovereigns.size(); }
    const std::vector<SColourPair>& GetColourPairs() const { return m_ColourPairs; }
    const std::vector<std::string>& GetCityNames() const { return m_CityNames; }

    // The pairs and names read afresh from that file (the constructor's
    // step). A missing file leaves both empty; a malformed one too, after a
    // "WARNING: " line.
    void ReadExtraFactionData(const std::string& path);

private:
    // The controls, their texts and the spinners' entries (Initialize).
    void BuildLayout();
    void FillDifficultySpinner();
    void SelectPreferredBalance();
    void SelectPreferredDifficulty();
    // Removes the "Custom" entries of an earlier visit when present.
    void RemoveCustomEntries();
    void ShowVictoryBox(uint32_t kind);
    void UpdateSpinnerToolTip(uint32_t controlIndex);
    // The copy of sovereign under a new temporary faction made from its
    // own; null (nothing registered) on failure. Takes the next colour pair
    // and city names.
    CUnitType* MakeTemporarySovereign(const CUnitType& sovereign, const CFactionConfig& faction,
                                      size_t& colourIndex, size_t& cityIndex);
    // The difficulty levels the spinner lists before "Random".
    static uint32_t GetDifficultyLevelCount();

    int32_t m_Victory[VICTORY_KIND_COUNT] = {1, 1, 1, 1};
    int32_t m_MaxPlayers = RANDOM_WORLD;
    std::vector<SColourPair> m_ColourPairs;
    std::vector<std::string> m_CityNames;
    std::vector<SmartPtr<CUnitType>> m_Candidates;
    std::vector<SmartPtr<CUnitType>> m_TemporarySovereigns;
    std::vector<SmartPtr<CFactionConfig>> m_TemporaryFactions;
    SmartPtr<CUnitType> m_PlayerSovereign;
    // The stored difficulty last found to name no level.
    std::string m_WarnedDifficulty;
};

// The one screen; null before the shell made it and once it is deleted.
COpponentSetupWnd* GetOpponentSetupWnd();
