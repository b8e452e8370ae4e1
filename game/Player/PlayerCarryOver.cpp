// What a player carries from one campaign chapter to the next: its stored
// resources and the spells it knows. The chapter's end writes both lists;
// the next chapter's start reads them back into its local player.
#include "game/Player/Player.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataDefObject.h"
#include "game/Defs/ResourceType.h"
#include "game/Player/PlayerDefinitionLookups.h"
#include "game/Player/ResourceQuantity.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// More entries than any game defines resources or spells: a damaged record.
constexpr uint32_t MAX_CARRIED_ENTRIES = 4096;
constexpr size_t CARRIED_STRING_MIN_BYTES = 4;
constexpr size_t CARRIED_RESOURCE_MIN_BYTES = 16;   // name length, amount, capped, cap

struct SCarriedResource
{
    std::string name;
    float amount = 0.0f;
    int32_t capped = 0;
    float cap = 0.0f;
};

bool ReadCarriedCount(CSaveArchive* archive, size_t minElementBytes, const char* what, uint32_t& count)
{
    count = archive->ReadCount(minElementBytes);
    if (!archive->HasError() && count > MAX_CARRIED_ENTRIES) {
        std::string reason = std::string("campaign carry-over: too many ") + what;
        archive->SetError(reason.c_str());
    }
    return !archive->HasError();
}
} // namespace

void CPlayer::WriteStoredResources(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return;
    }
    archive->WriteInt32(int32_t(m_ResourceStock.size()));
    for (const CResourceQuantity* quantity : m_ResourceStock) {
        const char* name = quantity->GetInternalName();
        archive->WriteCString(name != nullptr ? name : "");
        archive->WriteFloat(quantity->GetAmount());
        archive->WriteInt32(quantity->IsCapped());
        archive->WriteFloat(quantity->GetCap());
    }
}

void CPlayer::WriteUnlockedSpells(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return;
    }
    archive->WriteInt32(int32_t(m_KnownSpells.size()));
    for (const std::string& spell : m_KnownSpells) {
        archive->WriteString(spell);
    }
}

int32_t CPlayer::ReadUnlockedSpells(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    uint32_t count = 0;
    std::vector<std::string> spells;
    if (ReadCarriedCount(archive, CARRIED_STRING_MIN_BYTES, "spells", count)) {
        for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
            std::string name;
            archive->ReadString(name);
            const bool known = std::any_of(spells.begin(), spells.end(), [&name](const std::string& spell) {
                return platform::EqualsNoCase(spell, name);
            });
            if (!known) {
                spells.push_back(name);
            }
        }
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CPlayer::ReadUnlockedSpells: the carried spells of player %d are refused",
                         m_PlayerIndex);
        return 0;
    }
    m_KnownSpells.swap(spells);
    return 1;
}

int32_t CPlayer::ReadStoredResources(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    uint32_t count = 0;
    std::vector<SCarriedResource> carried;
    if (ReadCarriedCount(archive, CARRIED_RESOURCE_MIN_BYTES, "resources", count)) {
        carried.resize(count);
        for (SCarriedResource& resource : carried) {
            archive->ReadString(resource.name);
            resource.amount = archive->ReadFloat();
            resource.capped = archive->ReadInt32();
            resource.cap = archive->ReadFloat();
        }
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CPlayer::ReadStoredResources: the carried resources of player %d are refused",
                         m_PlayerIndex);
        return 0;
    }
    // Only the stock goes: the per-turn entries stay and are recalculated.
    DeleteQuantities(m_ResourceStock);
    for (const SCarriedResource& resource : carried) {
        CResourceType* type = FindPlayerResourceType(resource.name.c_str());
        if (type == nullptr) {
            continue;   // a resource this chapter does not have
        }
        const char* name = type->GetInternalName();
        // Adding a resource makes a stored and a per-turn entry as a pair;
        // where the per-turn entry is still there, only the stored entry is
        // made, so that no resource has two per-turn entries.
        if (FindQuantity(m_ResourceStock, name) == nullptr && FindQuantity(m_ResourcePerTurn, name) != nullptr) {
            m_ResourceStock.push_back(new CResourceQuantity(type, 0.0f, resource.capped, resource.cap));
        }
        AdjustResourceOfType(type, resource.amount, resource.capped, resource.cap, 0);
        type->Release();
    }
    m_ResourcesDirty = 1;
    return 1;
}
