/*
 * Keeps the turn timer, the starting resources and the players' choices of a game, and moves them
 * to and from a save archive. The resource quantities are owned outright and deleted here, while
 * player settings objects are shared by reference count: every pointer stored in the local slot or
 * the computer player list stands for one AddRef that one Release must pay back. Load and Save go
 * through the same sequence of fields, so a change to one needs the matching change in the other.
 * Load gathers the record's fields into temporaries and puts them in place only after its last
 * error check.
 */
#include "game/Shell/GameSettings.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/ResourceType.h"
#include "game/Player/PlayerDefinitionLookups.h"
#include "game/Player/ResourceQuantity.h"
#include "game/Shell/PlayerSettings.h"

#include <strings.h>

#include <memory>
#include <new>

namespace
{
// The smallest record a present entry can be: its flag and a base record of
// four empty texts and three numbers.
constexpr size_t MIN_SETTINGS_ENTRY_BYTES = 4;
} // namespace

CGameSettings::CGameSettings()
{
    // Held by the current game and the saved game's reader, never by a type
    // list: the last reference frees it.
    SetKeepAlive(0);
    ReadTurnTimerPreferences();
    // A settings object starts with no references, so the AddRef that follows makes this object
    // its holder.
    m_LocalPlayer = new CPlayerSettings();
    m_LocalPlayer->AddRef();
}

CGameSettings::~CGameSettings()
{
    // Empties both lists but only clears the local player's object, which is why its reference is
    // given back separately below.
    Reset();
    if (m_LocalPlayer != nullptr) {
        m_LocalPlayer->Release();
        m_LocalPlayer = nullptr;
    }
}

// Brings the settings back to their starting state for reuse. A local player dropped by
// RemoveLocalPlayerSettings is not created again here.
void CGameSettings::Reset()
{
    ReadTurnTimerPreferences();
    ClearResourceQuantities();
    if (m_LocalPlayer != nullptr) {
        // Cleared in place rather than replaced, so anyone who still holds a reference is left
        // with the same, cleared object.
        m_LocalPlayer->Clear();
    }
    ClearComputerPlayers();
    m_TurnLimit = NO_TURN_LIMIT;
}

void CGameSettings::ReadTurnTimerPreferences()
{
    CPrefs* prefs = GetPrefs();
    // Without preferences the values stay as they are: the member defaults during construction,
    // but the last timer set when called from Reset.
    if (prefs == nullptr) {
        return;
    }
    // The preference counts on top of a fixed base: the default 10 gives 10 * 1000 + 10000 = 20000
    // ms, and 0 still gives 10000 ms.
    m_TurnTimer = prefs->GetInt("GameOptions", "TurnTimer", 10) * 1000 + DEFAULT_TURN_TIMER_MS;
    m_TurnTimerOn = prefs->GetInt("GameOptions", "EnableTurnTimer", 1);
}

void CGameSettings::SetTurnTimer(int32_t ms, int32_t on)
{
    m_TurnTimer = ms;
    m_TurnTimerOn = on;
}

void CGameSettings::SetResourceQuantity(const char* resourceName, float amount, int32_t capped, float cap)
{
    if (resourceName == nullptr) {
        return;
    }
    // An existing entry is changed in place, so this method never lists a resource twice and the
    // order stays as it was.
    for (CResourceQuantity* quantity : m_ResourceQuantities) {
        if (strcasecmp(quantity->GetResourceName().c_str(), resourceName) == 0) {
            // With a zero flag the cap argument is ignored and the existing entry keeps the cap it
            // had. A new entry, further down, is given both the flag and the cap as passed.
            if (capped != 0) {
                // The cap first, so the amount is clamped against the new one.
                SmartPtr<CResourceType> type;
                type.Attach(quantity->GetResourceType());
                // Rebuilding the quantity hands both the flag and the cap to the constructor. It
                // needs a type to build from; without one, just the cap is set.
                if (type) {
                    *quantity = CResourceQuantity(type.Get(), quantity->GetAmount(), capped, cap);
                } else {
                    quantity->SetCap(cap);
                }
            }
            // With an old cap of 100, a new cap of 200 and an amount of 150, the result is 150;
            // clamping before the cap changed would have left 100.
            quantity->SetAmountClamped(amount);
            return;
        }
    }
    CResourceType* type = FindPlayerResourceType(resourceName);
    if (type == nullptr) {
        return;
    }
    m_ResourceQuantities.push_back(new CResourceQuantity(type, amount, capped, cap));
    // The reference that came with the lookup is given back only once the quantity has been built
    // from the type.
    type->Release();
}

const CResourceQuantity* CGameSettings::GetResourceQuantity(int32_t index) const
{
    if (index < 0 || index >= GetResourceQuantityCount()) {
        return nullptr;
    }
    return m_ResourceQuantities[size_t(index)];
}

std::vector<CResourceQuantity> CGameSettings::GetStartingResources() const
{
    std::vector<CResourceQuantity> copies;
    copies.reserve(m_ResourceQuantities.size());
    for (const CResourceQuantity* quantity : m_ResourceQuantities) {
        copies.push_back(*quantity);
    }
    return copies;
}

// The caller owes a Release for a non-null result. It is the live object and no copy, so changes
// made through it change these settings.
CPlayerSettings* CGameSettings::GetLocalPlayerSettings() const
{
    if (m_LocalPlayer != nullptr) {
        m_LocalPlayer->AddRef();
    }
    return m_LocalPlayer;
}

void CGameSettings::RemoveLocalPlayerSettings()
{
    if (m_LocalPlayer != nullptr) {
        m_LocalPlayer->Release();
        m_LocalPlayer = nullptr;
    }
}

void CGameSettings::SetLocalPlayerFactionName(const char* name)
{
    if (m_LocalPlayer != nullptr) {
        m_LocalPlayer->SetFaction(name);
    }
}

// Only the faction's internal name is passed on; no reference to the definition is kept.
void CGameSettings::SetLocalPlayerFaction(const CDataDefObject* faction)
{
    if (faction != nullptr) {
        SetLocalPlayerFactionName(faction->GetInternalName());
    }
}

std::string CGameSettings::GetLocalPlayerFactionName() const
{
    return m_LocalPlayer != nullptr ? m_LocalPlayer->GetFaction() : std::string();
}

std::string CGameSettings::GetLocalPlayerSovereignName() const
{
    return m_LocalPlayer != nullptr ? m_LocalPlayer->GetSovereign() : std::string();
}

int32_t CGameSettings::SetLocalPlayerSettingsName(const char* name)
{
    if (m_LocalPlayer == nullptr) {
        return 0;
    }
    return m_LocalPlayer->SetInternalName(name, 1);
}

int32_t CGameSettings::GetLocalPlayerSettingsNameHash() const
{
    return m_LocalPlayer != nullptr ? m_LocalPlayer->GetNameHash() : -1;
}

CPlayerSettings* CGameSettings::GetComputerPlayerSettings(int32_t index) const
{
    if (index < 0 || index >= GetComputerPlayerCount()) {
        return nullptr;
    }
    CPlayerSettings* settings = m_ComputerPlayers[size_t(index)];
    // This reference belongs to the caller, so the object stays valid even if the entry is removed
    // from the list meanwhile.
    settings->AddRef();
    return settings;
}

int CGameSettings::AddComputerPlayer(const char* faction, const char* sovereign, const char* difficulty,
                                     int32_t team)
{
    // The constructor takes the sovereign before the faction, the reverse of this method's own
    // order. Both are plain strings, so the compiler would not notice a swap.
    CPlayerSettings* settings = new (std::nothrow) CPlayerSettings(sovereign, faction, difficulty, team);
    if (settings == nullptr) {
        return 0;
    }
    settings->AddRef();
    m_ComputerPlayers.push_back(settings);
    return 1;
}

// Duplicates are not looked for: an object passed twice is listed twice, and each entry holds its
// own reference.
int CGameSettings::AddComputerPlayerSettings(CPlayerSettings* settings)
{
    if (settings == nullptr) {
        return 0;
    }
    settings->AddRef();
    m_ComputerPlayers.push_back(settings);
    return 1;
}

void CGameSettings::RemoveComputerPlayer(int32_t index)
{
    if (index < 0 || index >= GetComputerPlayerCount()) {
        return;
    }
    m_ComputerPlayers[size_t(index)]->Release();
    // Later entries move down by one: after removing index 1 of three, the former index 2 is index
    // 1. Indices kept by a caller must be adjusted.
    m_ComputerPlayers.erase(m_ComputerPlayers.begin() + index);
}

void CGameSettings::RemoveComputerPlayerByFaction(const char* faction)
{
    if (faction == nullptr) {
        return;
    }
    for (size_t i = 0; i < m_ComputerPlayers.size(); ++i) {
        if (strcasecmp(m_ComputerPlayers[i]->GetFaction().c_str(), faction) == 0) {
            RemoveComputerPlayer(int32_t(i));
            // Stops after one removal, so with two players of the same faction the second stays
            // until the next call.
            return;
        }
    }
}

void CGameSettings::ClearComputerPlayers()
{
    ReleaseAllAndClear(m_ComputerPlayers);
}

void CGameSettings::LogSettings() const
{
    EchoDebugMessage("- Current Game Settings - ");
    if (m_LocalPlayer != nullptr) {
        EchoDebugMessage("Selected local player faction: %s", m_LocalPlayer->GetFaction().c_str());
        EchoDebugMessage("Selected local player sovereign: %s", m_LocalPlayer->GetSovereign().c_str());
    }
    EchoDebugMessage("AI players:");
    for (const CPlayerSettings* settings : m_ComputerPlayers) {
        EchoDebugMessage("%s, %s, Difficulty: %s, Team#: %d", settings->GetSovereign().c_str(),
                         settings->GetFaction().c_str(), settings->GetDifficulty().c_str(),
                         int(settings->GetTeam()));
    }
}

int CGameSettings::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Everything is read into temporaries first: a damaged record leaves the
    // settings as they were.
    const int32_t turnTimer = archive->ReadInt32();
    const int32_t turnTimerOn = archive->ReadInt32();
    std::vector<std::unique_ptr<CResourceQuantity>> quantities;
    const uint32_t quantityCount = archive->ReadCount(MIN_SETTINGS_ENTRY_BYTES);
    for (uint32_t i = 0; i < quantityCount && !archive->HasError(); ++i) {
        // A zero flag means no record follows: the entry uses up one of the counted turns and adds
        // nothing. Flags 1, 0, 1 under a count of 3 give two quantities.
        if (archive->ReadInt32() == 0) {
            continue;
        }
        auto quantity = std::unique_ptr<CResourceQuantity>(new (std::nothrow) CResourceQuantity());
        if (!quantity) {
            DebugMessage("WARNING: CGameSettings::Load couldn't create a new CResourceQuantity");
            archive->SetError("game settings: out of memory");
            break;
        }
        if (quantity->Load(archive) == 0) {
            break;
        }
        quantities.push_back(std::move(quantity));
    }
    SmartPtr<CPlayerSettings> local;
    // The error test comes first so that no flag is taken from a stream that has already failed.
    if (!archive->HasError() && archive->ReadInt32() != 0) {
        local = new CPlayerSettings();
        local->Load(archive);
    }
    // These smart pointers hold their own references, so leaving early frees the objects read so
    // far.
    std::vector<SmartPtr<CPlayerSettings>> computers;
    const uint32_t computerCount = archive->HasError() ? 0 : archive->ReadCount(MIN_SETTINGS_ENTRY_BYTES);
    for (uint32_t i = 0; i < computerCount && !archive->HasError(); ++i) {
        if (archive->ReadInt32() == 0) {
            continue;
        }
        SmartPtr<CPlayerSettings> settings(new CPlayerSettings());
        if (settings->Load(archive) == 0) {
            break;
        }
        computers.push_back(settings);
    }
    // The last point at which loading can be refused; nothing is read from the archive after it.
    if (archive->HasError()) {
        return 0;
    }

    m_TurnTimer = turnTimer;
    m_TurnTimerOn = turnTimerOn;
    ClearResourceQuantities();
    for (std::unique_ptr<CResourceQuantity>& quantity : quantities) {
        // Ownership passes from the temporary to the list, whose entries ClearResourceQuantities
        // deletes.
        m_ResourceQuantities.push_back(quantity.release());
    }
    if (local) {
        // Holders of the old object keep their own reference to it.
        if (m_LocalPlayer != nullptr) {
            m_LocalPlayer->Release();
        }
        // The temporary still holds its own reference here, so the object can't vanish before the
        // settings add theirs.
        m_LocalPlayer = local.Get();
        m_LocalPlayer->AddRef();
    }
    // Unlike the resources, which are replaced, these are added to the players already listed: two
    // present and three loaded make five. A caller who wants only the loaded ones must clear the
    // list beforehand.
    for (SmartPtr<CPlayerSettings>& settings : computers) {
        AddComputerPlayerSettings(settings.Get());
    }
    return 1;
}

int CGameSettings::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteInt32(m_TurnTimer);
    archive->WriteInt32(m_TurnTimerOn);
    archive->WriteInt32(int32_t(m_ResourceQuantities.size()));
    for (const CResourceQuantity* quantity : m_ResourceQuantities) {
        // The lists hold no null entries, so the flag is 1 for each of them; the local player
        // alone can be written as absent.
        archive->WriteInt32(1);
        quantity->Save(archive);
    }
    archive->WriteInt32(m_LocalPlayer != nullptr ? 1 : 0);
    if (m_LocalPlayer != nullptr) {
        m_LocalPlayer->Save(archive);
    }
    archive->WriteInt32(int32_t(m_ComputerPlayers.size()));
    for (CPlayerSettings* settings : m_ComputerPlayers) {
        archive->WriteInt32(1);
        settings->Save(archive);
    }
    // The single writes are not checked one by one; the archive's error state decides the result
    // for the whole record.
    return archive->HasError() ? 0 : 1;
}

HRESULT CGameSettings::WriteXML(const char* /*path*/, int /*flag*/)
{
    // The settings have no XML form: they travel in saved games only.
    return E_FAIL;
}

void CGameSettings::ClearResourceQuantities()
{
    // Pointers handed out by GetResourceQuantity are dead after this, so they must not be kept
    // across Reset or Load.
    for (CResourceQuantity* quantity : m_ResourceQuantities) {
        delete quantity;
    }
    m_ResourceQuantities.clear();
}
