/*
 * Writes an item type out as a user item file: an XML document with a checksum header and one item
 * element, saved in the Items folder under the player's directory. WriteXML supplies the
 * directory, WriteUserItemFile settles the path and refuses an unwanted overwrite, and
 * WriteUserItemElement fills the element from the fields. The whole document is built before the
 * folder is made and the file saved, so a failure while building touches nothing on disk.
 */
#include "game/Defs/GameItemType.h"

#include "engine/Core/FileNameUtils.h"
#include "engine/Data/XMLFileCreator.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/GameItemTypeArtDef.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/ProductionRequirementType.h"

#include <filesystem>
#include <system_error>

namespace
{
// Indexed by the random unit kind, so the order must follow the kinds from RANDOM_UNIT_PEASANT to
// RANDOM_UNIT_HERO.
const char* const USER_ITEM_RANDOM_UNIT_TAGS[] = {
    "RandomPeasantUnitLiklihood",
    "RandomMerchantUnitLiklihood",
    "RandomHeroUnitLiklihood",
};
} // namespace

// The directory comes from the shell, so without a running shell the write fails before any path
// is made.
HRESULT CGameItemType::WriteXML(const char* fileName, int overwrite)
{
    CBasicGameShell* shell = GetBasicGameShell();
    if (shell == nullptr) {
        return E_FAIL;
    }
    return WriteUserItemFile(shell->GetMyGamesDirectory().c_str(), fileName, overwrite);
}

// An empty result means that the name could not be made into a usable file name; callers must test
// for it before using the path. A null folder counts as an empty one.
std::string CGameItemType::MakeUserItemFilePath(const char* folder, const char* fileName)
{
    // The name is the player's text: made safe, it cannot leave the Items
    // folder nor hold characters a file system refuses.
    const std::string itemsFolder = JoinPath(folder != nullptr ? folder : "", "Items/");
    std::string safeName;
    if (MakeSafeFileName(fileName, safeName, true, nullptr, nullptr) == 0 || safeName.empty()) {
        return std::string();
    }
    // The extension is added after the name is made safe, so the caller passes the bare name: a
    // safe name of Sword ends the path with Sword.xml.
    return itemsFolder + safeName + ".xml";
}

HRESULT CGameItemType::WriteUserItemFile(const char* folder, const char* fileName, int overwrite)
{
    const std::string path = MakeUserItemFilePath(folder, fileName);
    if (path.empty()) {
        return E_FAIL;
    }
    std::error_code error;
    // This form of exists does not throw. When the check itself fails it answers false, the write
    // goes on, and the result of Save decides.
    if (std::filesystem::exists(path, error) && overwrite == 0) {
        return E_FAIL;
    }
    CXMLFileCreator creator(USER_FILE_ROOT, nullptr, nullptr, true);
    pugi::xml_node checksum = creator.AddElement(pugi::xml_node(), "DataChecksum");
    creator.AddLongAttribute(checksum, nullptr, "NoParse", 1);
    creator.AddTextElement(checksum, "Ignore", "DisplayName");
    creator.AddTextElement(checksum, "Translate", "DisplayName,Description");
    if (WriteUserItemElement(creator) < 0) {
        return E_FAIL;
    }
    // The parent folder must exist before Save can create the file in it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return creator.Save(path.c_str(), 1);
}

// Gives 0 when the element is complete and -1 as soon as a modifier fails to write, which makes
// the caller give up before saving.
int CGameItemType::WriteUserItemElement(CXMLFileCreator& creator) const
{
    pugi::xml_node item = creator.AddElement(pugi::xml_node(), TAG);
    creator.AddAttribute(item, nullptr, "InternalName", GetInternalName());
    creator.AddTextElement(item, "DisplayName", m_DisplayName);
    creator.AddTextElement(item, "Description", m_Description);
    creator.AddTextElement(item, "ReqUnit", m_ReqUnit);
    creator.AddLongElement(item, "ReqLvl", m_ReqLvl);
    creator.AddLongElement(item, "ReqMoral", m_ReqMoral);
    creator.AddLongElement(item, "Worth", m_Worth);
    creator.AddLongElement(item, "CanBeEquipped", m_CanBeEquipped);
    creator.AddLongElement(item, "IsQuestItem", m_IsQuestItem);
    creator.AddLongElement(item, "Weight", m_Weight);
    creator.AddLongElement(item, "Likelihood", m_Likelihood);
    // One Type element per slot, in list order: an item with two slots gets two elements, one
    // without slots gets none.
    for (int32_t slot : m_SlotTypes) {
        creator.AddTextElement(item, "Type", GetItemSlotTypeName(slot));
    }
    creator.AddLongElement(item, "IsAccessory", m_IsAccessory);
    creator.AddLongElement(item, "LimitInWorld", m_LimitInWorld);
    creator.AddTextElement(item, "StoreAvab", m_StoreAvab);
    creator.AddLongElement(item, "IsUsable", m_IsUsable);
    {
        // The inner block keeps the lock to the walk over the modifiers; it is released before the
        // prerequisites are written, and also on the early return.
        CRecursiveLockGuard hold(m_ModifierLock);
        for (const COrvaneGameModifier* modifier : m_GameModifiers) {
            if (modifier->WriteXMLElement(&creator, item) < 0) {
                return -1;
            }
        }
    }
    for (const CPrereqType* prereq : m_Prereqs) {
        prereq->WriteXMLElement(creator, item);
    }
    creator.AddLongElement(item, "CustomizationPointCost", m_CustomizationPointCost);
    creator.AddFloatElement(item, "AdditionalTrainingTurns", double(m_AdditionalTrainingTurns));

    // The rest of what the reader takes, so that a user item reads back as
    // it was written rather than with these at their defaults.
    // An art definition read inside the item's element has no "ArtDef"
    // text: its name is what finds it again.
    creator.AddTextElement(item, "ArtDef", !m_ArtDefName.empty() || m_ArtDef == nullptr
                                               ? m_ArtDefName
                                               : std::string(m_ArtDef->GetInternalName()));
    // An item without a weapon type gets no element at all, rather than one holding a name for
    // none.
    if (m_WeaponType != WEAPON_TYPE_NONE) {
        creator.AddTextElement(item, "WeaponType", GetWeaponTypeName(m_WeaponType));
    }
    creator.AddLongElement(item, "TacticalRange", m_TacticalRange);
    creator.AddLongElement(item, "HeroOnly", m_HeroOnly);
    creator.AddTextElement(item, "Subtype", m_Subtype);
    for (const auto& [kind, likelihood] : m_RandomUnitLikelihoods) {
        // The kind is used as an index into the tag table, so a kind outside the range must be
        // skipped or it would read past the table.
        if (kind >= RANDOM_UNIT_PEASANT && kind <= RANDOM_UNIT_HERO) {
            creator.AddLongElement(item, USER_ITEM_RANDOM_UNIT_TAGS[kind], likelihood);
        }
    }
    creator.AddLongElement(item, "IsAvailableForSovereignCustomization", m_IsAvailableForSovereignCustomization);
    creator.AddLongElement(item, "IsAvailableForUnitDesign", m_IsAvailableForUnitDesign);
    creator.AddLongElement(item, "ShopValue", m_ShopValue);
    creator.AddLongElement(item, "ShopAdventureLvlReq", m_ShopAdventureLvlReq);
    creator.AddLongElement(item, "UsableInBattle", m_UsableInBattle);
    creator.AddLongElement(item, "AffectsGlobalResources", m_AffectsGlobalResources);
    creator.AddLongElement(item, "HideInZarididorur", m_HideInZarididorur);
    creator.AddTextElement(item, "RarityDisplay", m_RarityDisplay);
    creator.AddTextElement(item, "CutSceneDataPack", m_CutSceneDataPack);
    for (const CProductionRequirementType* requirement : m_ProductionRequirements) {
        requirement->WriteXMLElement(creator, item);
    }
    return 0;
}
