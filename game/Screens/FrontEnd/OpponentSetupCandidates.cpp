// The opponent set-up's candidates: the sovereigns the computer opponents
// are drawn from, the temporary factions made for a second sovereign of a
// faction in play, and the drawing by allegiance balance.
#include "game/Screens/FrontEnd/OpponentSetupWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/Spinner.h"
#include "game/AI/AIDifficultyLevel.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/NameGenerator.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/OpponentCandidates.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace
{
// The ruleset whose rules GenerateCandidateName uses, both for the short names of temporary
// factions and for cities beyond the names read from the file.
constexpr const char* CANDIDATES_NAME_RULESET = "WorldNameRuleset";
constexpr const char* CANDIDATES_ADD_ON_TABLE = "CustomizeFactionWnd";
// Put before the temporary faction's full name to make the copy's internal name. The faction's
// SovereignUnitType field receives the same string, so the two must be built together.
constexpr const char* CANDIDATES_SOVEREIGN_PREFIX = "TEMP SOVEREIGN ";
constexpr int32_t CANDIDATES_ALLEGIANCE_KINGDOM = 0;
constexpr int32_t CANDIDATES_ALLEGIANCE_EMPIRE = 1;
// Numbered names start here: "<name> 2" reads as the second of the name.
constexpr int32_t CANDIDATES_FIRST_NUMBER = 2;

// Gives an empty string when there is no name generator; callers have to cope with that.
// MakeTemporaryFactionName does so by falling back to numbered names.
std::string GenerateCandidateName()
{
    std::string name;
    if (const CNameGenerator* generator = GetNameGenerator()) {
        generator->GenerateName(CANDIDATES_NAME_RULESET, name, -1, 1);
    }
    return name;
}

// The lookup hands over a reference, so the result is attached to a smart pointer and released on
// return rather than leaked at each try.
bool IsFactionNameTaken(const std::string& name)
{
    SmartPtr<CFactionConfig> found;
    found.Attach(FindFactionByName(name.c_str()));
    return static_cast<bool>(found);
}

// A candidate as the drawing takes it: the sovereign and the faction it
// leads (both borrowed from the screen's lists and the faction list).
struct SDrawnCandidate
{
    // Borrowed without a reference: m_Candidates must stay unchanged while a drawing runs, which
    // holds because the records live inside one call of PickOpponentsByAllegiance.
    CUnitType* sovereign = nullptr;
    std::string faction;
};

// The player's faction: the one the player's sovereign leads, else the one
// the game settings name. One reference for the caller; null for none.
CFactionConfig* FindPlayerFaction(const CUnitType* sovereign, const CGameSettings& settings)
{
    // A sovereign that leads no faction falls through to the name in the settings, so the two
    // sources are tried in order and not combined.
    if (sovereign != nullptr) {
        if (CFactionConfig* led = FindOpponentCandidateFaction(*sovereign)) {
            return led;
        }
    }
    return FindFactionByName(settings.GetLocalPlayerFactionName().c_str());
}
} // namespace

// Rebuilds m_Candidates so that sovereigns sharing a faction can play side by side. With
// sovereigns A and B both leading X and a player of faction Y, A keeps X and B is replaced by a
// temporary copy leading a copy of X. If the player leads X, A and B are both replaced. Without
// game settings the old lists stay untouched.
void COpponentSetupWnd::PrepareCandidates()
{
    CGameSettings* settings = GetShellGameContext().GetGameSettings();
    if (settings == nullptr) {
        return;
    }
    // Must come before the player's sovereign is looked up, because it resets m_PlayerSovereign,
    // and before the collecting, so that the last preparation's temporaries are gone from the
    // registry.
    ClearOpponentLists();
    m_PlayerSovereign.Attach(FindUnitTypeByName(settings->GetLocalPlayerSovereignName().c_str()));

    std::vector<CUnitType*> sovereigns;
    CollectSovereignUnitTypes(sovereigns, 1, 0, m_PlayerSovereign.Get());
    // The factions in play so far, by name hash: the player's first.
    std::vector<int32_t> used;
    SmartPtr<CFactionConfig> own;
    own.Attach(FindPlayerFaction(m_PlayerSovereign.Get(), *settings));
    if (own) {
        used.push_back(own->GetNameHash());
    }
    // Both indexes run on through the whole loop and are advanced by MakeTemporarySovereign, so
    // one preparation uses a colour pair or a city name from the file at most once.
    size_t colourIndex = 0;
    size_t cityIndex = 0;
    for (CUnitType* listed : sovereigns) {
        SmartPtr<CUnitType> sovereign;
        // Adopts the reference that came with the collected pointer; the loop has to reach every
        // entry for none to be left over.
        sovereign.Attach(listed);
        SmartPtr<CFactionConfig> faction;
        faction.Attach(FindOpponentCandidateFaction(*sovereign));
        // The colour pairs limit how many temporary factions are made. With 3 pairs and 5
        // sovereigns that need a copy, the last 2 are listed as they are, sharing their faction.
        // This test is also the bounds check for MakeTemporarySovereign, which indexes the pairs
        // unchecked.
        if (faction && colourIndex < m_ColourPairs.size() &&
            std::find(used.begin(), used.end(), faction->GetNameHash()) != used.end()) {
            // A null result leaves the original sovereign and faction in place, so the candidate
            // is still listed.
            if (CUnitType* copy = MakeTemporarySovereign(*sovereign, *faction, colourIndex, cityIndex)) {
                sovereign.Reset(copy);
                // Relies on MakeTemporarySovereign having appended its faction before it returned
                // a copy. The copied faction's hash then goes into the used list below instead of
                // the original's.
                faction.Reset(m_TemporaryFactions.back().Get());
            }
        }
        // A sovereign without a faction is listed too, but PickOpponentsByAllegiance passes over
        // it.
        m_Candidates.push_back(sovereign);
        if (faction) {
            used.push_back(faction->GetNameHash());
        }
    }
}

// Appends to the caller's list without clearing it. The caller owns one reference for each
// appended sovereign and one for the returned player's sovereign, which is null when there is
// none.
CUnitType* COpponentSetupWnd::GetCandidates(std::vector<CUnitType*>& out)
{
    // The opponent choice opened before any preparation (a developer
    // program opens it straight away) lists what a preparation now gives.
    if (m_Candidates.empty() && !m_PlayerSovereign) {
        PrepareCandidates();
    }
    for (const SmartPtr<CUnitType>& candidate : m_Candidates) {
        candidate->AddRef();
        out.push_back(candidate.Get());
    }
    if (!m_PlayerSovereign) {
        return nullptr;
    }
    m_PlayerSovereign->AddRef();
    return m_PlayerSovereign.Get();
}

// Undoes a preparation. The temporaries were also entered in the unit type registry and the
// faction list, so they are taken out there before this screen lets go of them. Calling it with
// empty lists does nothing further, which lets several closing paths call it.
void COpponentSetupWnd::ClearOpponentLists()
{
    m_Candidates.clear();
    // Each preparation finds the player's sovereign afresh.
    m_PlayerSovereign.Reset();
    for (const SmartPtr<CUnitType>& sovereign : m_TemporarySovereigns) {
        RemoveUnitType(sovereign.Get());
    }
    m_TemporarySovereigns.clear();
    // The last made first: each was appended to the faction list.
    for (auto faction = m_TemporaryFactions.rbegin(); faction != m_TemporaryFactions.rend(); ++faction) {
        RemoveFaction(faction->Get());
    }
    m_TemporaryFactions.clear();
}

// Makes a renamed copy of the sovereign that leads a renamed, recoloured copy of the faction. The
// caller must have checked that colourIndex is within m_ColourPairs. The returned pointer is
// borrowed from m_TemporarySovereigns; null means nothing was registered or kept.
CUnitType* COpponentSetupWnd::MakeTemporarySovereign(const CUnitType& sovereign, const CFactionConfig& faction,
                                                     size_t& colourIndex, size_t& cityIndex)
{
    SmartPtr<CUnitType> copy(new (std::nothrow) CUnitType(&sovereign));
    if (!copy) {
        return nullptr;
    }
    copy->SetTemporary(1);
    // An allegiance other than Empire gets the Kingdom add-on.
    const char* addOnKey =
        faction.GetAllegiance() == CANDIDATES_ALLEGIANCE_EMPIRE ? "FactionAddOnEmpire" : "FactionAddOnKingdom";
    const char* addOn = GetTableString(CANDIDATES_ADD_ON_TABLE, addOnKey, 0, 0);
    std::string shortName;
    const std::string name = MakeTemporaryFactionName(addOn, &GenerateCandidateName, shortName);
    const std::string sovereignName = CANDIDATES_SOVEREIGN_PREFIX + name;
    copy->SetInternalName(sovereignName.c_str(), 1);

    SmartPtr<CFactionConfig> temporary;
    temporary.Attach(CreateFactionCopy(name.c_str(), &faction));
    // Leaving here is still harmless to the lists: the copy is not registered yet and is dropped
    // with its smart pointer, and neither index has moved.
    if (!temporary) {
        EchoDebugMessage("WARNING: COpponentSetupWnd: no faction '%s' could be made for %s, it plays unchanged",
                         name.c_str(), sovereign.GetInternalName());
        return nullptr;
    }
    temporary->SetInternalName(name.c_str(), 1);
    temporary->SetField("DisplayName", name.c_str());
    temporary->SetField("ShortName", shortName.c_str());
    // One half of the link between the pair: the faction names its sovereign here, and the
    // sovereign names its faction through FactionToLead further down.
    temporary->SetField("SovereignUnitType", sovereignName.c_str());
    temporary->SetTemporary(1);
    const SColourPair& colours = m_ColourPairs[colourIndex++];
    temporary->SetPackedColor(CFactionConfig::COLOR_ZONE_OF_CONTROL, colours.zoneOfControl);
    temporary->SetPackedColor(CFactionConfig::COLOR_CLOTH_MAP, colours.cloth);
    // As many cities as the faction it copies: the file's names while they
    // last, then made-up ones.
    const size_t cityCount = faction.GetCityNames().size();
    temporary->ClearCityNames();
    for (size_t i = 0; i < cityCount; ++i) {
        // For a faction with 5 cities and 2 names left in the file, the first 2 come from the file
        // and the other 3 are generated. The next temporary faction then gets generated names
        // alone.
        const std::string city =
            cityIndex < m_CityNames.size() ? m_CityNames[cityIndex++] : GenerateCandidateName();
        temporary->AddCityName(city.c_str());
    }
    m_TemporaryFactions.push_back(temporary);

    m_TemporarySovereigns.push_back(copy);
    // A refused registration is only logged; the copy stays in the list and is still returned as a
    // candidate.
    if (RegisterUnitType(copy.Get()) == 0) {
        EchoDebugMessage("WARNING: COpponentSetupWnd: unit type %s is registered already", sovereignName.c_str());
    }
    copy->SetField("FactionToLead", name.c_str());
    return copy.Get();
}

// Returns a full name no faction bears and sets shortName to the generated part. Example: add-on
// "New" and generated "Arda" give "New Arda"; should every try be taken, the last one is numbered
// from "New Arda 2" upward, while shortName stays "Arda".
std::string COpponentSetupWnd::MakeTemporaryFactionName(const char* addOn,
                                                        const std::function<std::string()>& generate,
                                                        std::string& shortName)
{
    const std::string prefix = std::string(addOn != nullptr ? addOn : "") + " ";
    std::string name;
    for (int32_t tries = 0; tries < TEMPORARY_NAME_TRIES; ++tries) {
        shortName = generate ? generate() : std::string();
        name = prefix + shortName;
        if (!IsFactionNameTaken(name)) {
            return name;
        }
    }
    // Finite factions: some number is free.
    for (int32_t number = CANDIDATES_FIRST_NUMBER;; ++number) {
        const std::string numbered = name + " " + std::to_string(number);
        if (!IsFactionNameTaken(numbered)) {
            EchoDebugMessage("WARNING: COpponentSetupWnd: no free faction name in %d tries, '%s' taken",
                             int(TEMPORARY_NAME_TRIES), numbered.c_str());
            return numbered;
        }
    }
}

// Replaces the settings' computer players with a fresh draw from m_Candidates. Candidates are
// sorted by allegiance, SplitByBalance says how many come from each side, and a side that runs out
// is filled up from the other.
void COpponentSetupWnd::PickOpponentsByAllegiance()
{
    CGameSettings* settings = GetShellGameContext().GetGameSettings();
    if (settings == nullptr) {
        return;
    }
    SmartPtr<CGameSettings> held(settings);
    settings->ClearComputerPlayers();
    std::string difficulty = DEFAULT_DIFFICULTY;
    if (const CSpinner* spinner = GetSpinner(CONTROL_DIFFICULTY)) {
        const char* chosen = spinner->GetSelectedValueName();
        // An entry without a value name, as the "Custom" entry has, leaves the default difficulty
        // standing.
        if (chosen != nullptr && chosen[0] != '\0') {
            difficulty = chosen;
        }
    }
    const bool randomDifficulty = difficulty == RANDOM_DIFFICULTY;
    CSpinner* countSpinner = GetSpinner(CONTROL_COUNT);
    const int32_t count = countSpinner != nullptr ? countSpinner->GetValue() : 1;

    std::vector<SDrawnCandidate> kingdom;
    std::vector<SDrawnCandidate> empire;
    for (const SmartPtr<CUnitType>& candidate : m_Candidates) {
        SmartPtr<CFactionConfig> faction;
        faction.Attach(FindOpponentCandidateFaction(*candidate));
        if (!faction) {
            continue;
        }
        // Anything that is not Kingdom is counted with the Empire, so no candidate with a faction
        // is lost to the drawing.
        std::vector<SDrawnCandidate>& side =
            faction->GetAllegiance() == CANDIDATES_ALLEGIANCE_KINGDOM ? kingdom : empire;
        side.push_back({candidate.Get(), faction->GetInternalName()});
    }

    const CSpinner* balanceSpinner = GetSpinner(CONTROL_BALANCE);
    uint32_t balance = balanceSpinner != nullptr ? balanceSpinner->GetSelectedIndex() : DEFAULT_BALANCE;
    // Random comes after the real levels in the spinner, so an index past them means a level is
    // rolled now, once for the whole draw.
    if (balance >= BALANCE_LEVELS) {
        balance = uint32_t(platform::CrtRand()) % BALANCE_LEVELS;
    }
    SmartPtr<CFactionConfig> own;
    own.Attach(FindPlayerFaction(m_PlayerSovereign.Get(), *settings));
    int32_t kingdomFirst = 0;
    int32_t empireFirst = 0;
    SplitByBalance(balance, count, own && own->GetAllegiance() == CANDIDATES_ALLEGIANCE_KINGDOM, kingdomFirst,
                   empireFirst);

    int32_t team = FIRST_OPPONENT_TEAM;
    const int32_t levels = GetAIDifficultyLevelCount();
    // One opponent from first, from other once first is empty; false when
    // both are.
    auto draw = [&](std::vector<SDrawnCandidate>& first, std::vector<SDrawnCandidate>& other) {
        // Chosen anew at each call. With 1 Kingdom and 4 Empire candidates and 3 Kingdom places,
        // the first draw takes the Kingdom one and the next two come from the Empire.
        std::vector<SDrawnCandidate>& from = first.empty() ? other : first;
        if (from.empty()) {
            return false;
        }
        const size_t pick = size_t(platform::CrtRand()) % from.size();
        // Copied out before the erase, which would otherwise invalidate it. The erase keeps a
        // sovereign from being drawn twice.
        const SDrawnCandidate drawn = from[pick];
        from.erase(from.begin() + std::ptrdiff_t(pick));
        // Under Random each opponent rolls its own level; the count is tested first because it is
        // the divisor.
        if (randomDifficulty && levels > 0) {
            const char* level = GetAIDifficultyInternalNameByIndex(platform::CrtRand() % levels);
            difficulty = level != nullptr ? level : DEFAULT_DIFFICULTY;
        }
        // Teams are numbered upward from FIRST_OPPONENT_TEAM, so every drawn opponent gets a team
        // of its own.
        settings->AddComputerPlayer(drawn.faction.c_str(), drawn.sovereign->GetInternalName(), difficulty.c_str(),
                                    team++);
        return true;
    };
    // The drawing stops once both lists are empty.
    for (int32_t i = 0; i < kingdomFirst; ++i) {
        if (!draw(kingdom, empire)) {
            return;
        }
    }
    for (int32_t i = 0; i < empireFirst; ++i) {
        if (!draw(empire, kingdom)) {
            return;
        }
    }
}

// Shares count between the sides, from all Kingdom at 0 to all Empire at the last level; the two
// results add up to count, and a negative count gives 0 and 0.
void COpponentSetupWnd::SplitByBalance(uint32_t balance, int32_t count, bool playerIsKingdom,
                                       int32_t& kingdomFirst, int32_t& empireFirst)
{
    const int32_t n = std::max(count, 0);
    const int32_t third = n / 3;
    const int32_t rest = n % 3;
    switch (balance) {
    case 0:
        kingdomFirst = n;
        empireFirst = 0;
        return;
    case 1:
        // About two thirds to the Kingdom. For 5, third is 1 and rest is 2, giving 3 and 2; for 4,
        // rest is 1, giving 3 and 1.
        kingdomFirst = 2 * third + (rest > 0 ? 1 : 0);
        empireFirst = third + (rest == 2 ? 1 : 0);
        return;
    case 2:
        // The odd one out leans away from the player's side.
        kingdomFirst = (n % 2 != 0 && !playerIsKingdom) ? n - n / 2 : n / 2;
        empireFirst = n - kingdomFirst;
        return;
    case 3:
        // Level 1 mirrored: 5 gives 2 and 3, 4 gives 1 and 3.
        kingdomFirst = third + (rest == 2 ? 1 : 0);
        empireFirst = 2 * third + (rest > 0 ? 1 : 0);
        return;
    default:
        kingdomFirst = 0;
        empireFirst = n;
        return;
    }
}
