/*
 * Holds one item's id and own texts and passes questions about slots, value and use to its item
 * type. The constructor takes a reference on the type and the destructor gives it back, so the
 * pointer stays good for the item's whole life and the queries need no more than a null test. Load
 * and Save move the id alone, so the holder must know the type before it can make the item and
 * load it.
 */
#include "game/Objects/GameItem.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/GameItemType.h"

CGameItem::CGameItem(CGameItemType* itemType) : m_ItemType(itemType)
{
    if (m_ItemType != nullptr) {
        m_ItemType->AddRef();
    }
}

CGameItem::~CGameItem()
{
    if (m_ItemType != nullptr) {
        m_ItemType->Release();
        m_ItemType = nullptr;
    }
}

int CGameItem::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Read into a local: m_ItemID is written after both checks have passed, which is how a failed
    // load leaves the old id in place.
    const int32_t id = archive->ReadInt32();
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CGameItem::Load: item record of type '%s' cut short", GetTypeName().c_str());
        return 0;
    }
    // NO_ID itself passes, so an item saved without an id loads back with -1, while -2 is refused.
    if (id < NO_ID) {
        // No writer stores such an id; taking it would let a damaged save
        // clash with the world's id rule.
        EchoDebugMessage("ERROR: CGameItem::Load: item of type '%s' has invalid id %d", GetTypeName().c_str(),
                         int(id));
        return 0;
    }
    m_ItemID = id;
    return 1;
}

int CGameItem::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteInt32(m_ItemID);
    return archive->HasError() ? 0 : 1;
}

CGameItemType* CGameItem::GetItemType() const
{
    if (m_ItemType != nullptr) {
        m_ItemType->AddRef();
    }
    return m_ItemType;
}

std::string CGameItem::GetTypeName() const
{
    return m_ItemType != nullptr ? m_ItemType->GetInternalName() : "";
}

int32_t CGameItem::GetTypeNameHash() const
{
    return m_ItemType != nullptr ? m_ItemType->GetNameHash() : -1;
}

bool CGameItem::HasSlotType(int32_t slot) const
{
    return m_ItemType != nullptr && m_ItemType->HasSlotType(slot);
}

bool CGameItem::IsAccessory() const
{
    return m_ItemType != nullptr && m_ItemType->GetIsAccessory() != 0;
}

bool CGameItem::IsEquippableWeapon() const
{
    return m_ItemType != nullptr && m_ItemType->IsEquippableWeapon();
}

bool CGameItem::IsArmor() const
{
    return m_ItemType != nullptr && m_ItemType->IsArmor();
}

bool CGameItem::IsQuestItem() const
{
    return m_ItemType != nullptr && m_ItemType->IsQuestItem() != 0;
}

bool CGameItem::IsUsableInBattle() const
{
    return m_ItemType != nullptr && m_ItemType->IsUsableInBattle() != 0;
}

bool CGameItem::AffectsGlobalResources() const
{
    return m_ItemType != nullptr && m_ItemType->AffectsGlobalResources() != 0;
}

int32_t CGameItem::GetValue(int32_t sell, float cityPriceFactor) const
{
    return m_ItemType != nullptr ? m_ItemType->GetValue(sell, cityPriceFactor) : 0;
}

bool CGameItem::HasUseSpellModifier() const
{
    return m_ItemType != nullptr && m_ItemType->HasUseSpellModifier();
}

CSpellDef* CGameItem::GetUseSpell() const
{
    return m_ItemType != nullptr ? m_ItemType->GetUseSpell() : nullptr;
}

bool CGameItem::CanApplyModifiersTo(const CUnit* unit, std::string* warningOut) const
{
    // Without a type the call is skipped, so warningOut keeps whatever the caller had in it.
    return m_ItemType != nullptr && m_ItemType->CanApplyModifiersTo(unit, warningOut);
}

void CGameItem::SetTexts(const char* name, const char* description)
{
    m_DisplayName = name != nullptr ? name : "";
    m_Description = description != nullptr ? description : "";
}

std::string CGameItem::GetDisplayName() const
{
    // Name and description fall back separately: after SetTexts("Old Blade", nullptr) the item
    // shows its own name beside the type's description. Without a type the stored text is returned
    // even when empty.
    if (!m_DisplayName.empty() || m_ItemType == nullptr) {
        return m_DisplayName;
    }
    return m_ItemType->GetDisplayName();
}

std::string CGameItem::GetDescription() const
{
    if (!m_Description.empty() || m_ItemType == nullptr) {
        return m_Description;
    }
    return m_ItemType->GetDescription();
}
