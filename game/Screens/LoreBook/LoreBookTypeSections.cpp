// The lore book's sections of an improvement type and an item type.
#include "game/Screens/LoreBook/LoreBookTypeSections.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/PlayerAbilityType.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/TechData.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Player/Player.h"
#include "game/Player/ResourceQuantity.h"
#include "game/Player/TechManager.h"
#include "game/Screens/LoreBook/LoreBookSections.h"
#include "game/Screens/SpellBook/SpellBookCategoryEntry.h"
#include "game/Screens/SpellBook/SpellBookEffectEntryTemplate.h"
#include "game/Screens/SpellBook/SpellBookLongDetailEntry.h"
#include "game/World/GameText.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace
{
constexpr const char* TYPE_SECTIONS_TABLE = "LoreBookWnd";
// What a count without a limit holds: all 32 bits set.
constexpr uint32_t TYPE_SECTIONS_NO_LIMIT = 0xFFFFFFFFu;

const char* TypeSectionText(const char* key)
{
    return GetGameText(TYPE_SECTIONS_TABLE, key);
}

// Six significant digits without trailing zeros: 2.0 gives "2", 0.5 gives "0.5" and 1234567 gives
// "1.23457e+06".
std::string TypeSectionG(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%g", value);
    return buffer;
}

void AddTypeSectionHeader(CCustomListBox* list, const char* key)
{
    CSpellBookCategoryEntry* header = MakeLoreBookHeaderRow(list, TypeSectionText(key), false);
    if (header != nullptr) {
        list->AddEntry(header, 0, false);
    }
}

// A value row added to the list, linked when an object is given.
void AddTypeSectionRow(CCustomListBox* list, const std::string& picture, const std::string& title,
                       const std::string& value, CCoreRefCount* link)
{
    CSpellBookEffectEntryTemplate* row =
        MakeLoreBookValueRow(list, picture.c_str(), title.c_str(), value.c_str(), nullptr);
    if (row == nullptr) {
        return;
    }
    if (link != nullptr) {
        row->SetLink(link, CSpellBookEffectEntryTemplate::LINK_KIND_OBJECT);
    }
    list->AddEntry(row, 0, false);
}

// The type's modifiers of the ModType, each held.
std::vector<SmartPtr<COrvaneGameModifier>> TypeSectionModifiers(const CImprovementType& type, const char* modType)
{
    std::vector<COrvaneGameModifier*> raw;
    type.GetModifiersOfType(modType, raw);
    std::vector<SmartPtr<COrvaneGameModifier>> held;
    for (COrvaneGameModifier* modifier : raw) {
        SmartPtr<COrvaneGameModifier> one;
        one.Attach(modifier);
        // Nulls are left out, so callers use the modifiers unchecked.
        if (one.Get() != nullptr) {
            held.push_back(one);
        }
    }
    return held;
}

// The result is empty when no resource has the name, so callers test it before adding a row.
SmartPtr<CResourceType> TypeSectionResource(const std::string& internalName)
{
    SmartPtr<CResourceType> resource;
    resource.Attach(FindResourceTypeTimed(internalName.c_str()));
    return resource;
}

void AddSupportedResourceRow(CCustomListBox* list, CResourceType* resource)
{
    // A missing picture becomes an empty string, because the row helper takes a std::string and
    // that must not be built from null. The resource itself has to be non-null; both callers check
    // it. It is also the row's link.
    const char* medallion = resource->GetMedallionImage(-1);
    AddTypeSectionRow(list, medallion != nullptr ? medallion : "", resource->GetDisplayName(), "", resource);
}

// The first resource type in load order whose "Type" is the name (any case).
SmartPtr<CResourceType> TypeSectionResourceByType(const char* typeName)
{
    SmartPtr<CResourceType> found;
    const int32_t count = GetResourceTypeCount();
    for (int32_t index = 0; index < count && found.Get() == nullptr; ++index) {
        SmartPtr<CResourceType> candidate;
        candidate.Attach(GetResourceTypeByIndex(index));
        if (candidate.Get() != nullptr && platform::EqualsNoCase(candidate->GetType(), typeName)) {
            found = candidate;
        }
    }
    return found;
}

// Null without a world, so callers need only the one check.
CPlayer* TypeSectionLocalPlayer()
{
    CWorld* world = GetWorld();
    return world != nullptr ? world->GetLocalPlayer() : nullptr;
}
} // namespace

// Goes through the three limits in a fixed order and adds the header just before the first row, so
// a type without limits leaves no trace in the list.
void AddAllowedSection(const CImprovementType* type, CCustomListBox* list)
{
    if (type == nullptr || list == nullptr) {
        return;
    }
    const struct
    {
        const char* key;
        int32_t count;
    } rows[] = {{"PerTown", type->GetAllowedPerCity()},
                {"PerFaction", type->GetAllowedPerFaction()},
                {"PerGame", type->GetAllowedPerGame()}};
    bool headed = false;
    for (const auto& row : rows) {
        // Compared as the whole count: through a float the 127 counts below
        // the no-limit value would vanish with it.
        if (uint32_t(row.count) == TYPE_SECTIONS_NO_LIMIT) {
            continue;
        }
        if (!headed) {
            AddTypeSectionHeader(list, "Allowed");
            headed = true;
        }
        // The count is shown as unsigned: a limit of 3 gives "3". From one million on, the text
        // takes exponent form, such as "1e+06".
        AddTypeSectionRow(list, "Gfx\\Icons\\Structure_Icon.png", TypeSectionText(row.key),
                          TypeSectionG(double(float(uint32_t(row.count)))), nullptr);
    }
}

// Adds its rows in the order they are shown: costs, labour, city level, supported resources,
// terrains, technology and required improvements. The header needs no test, because the labour and
// level rows are added without a condition. Names that lead to no object are passed over.
void AddRequiresSection(const CImprovementType* type, const char* buildingStyle, CCustomListBox* list)
{
    if (type == nullptr || list == nullptr) {
        return;
    }
    const char* style = buildingStyle != nullptr ? buildingStyle : "";
    AddTypeSectionHeader(list, "Requires");
    for (const SmartPtr<COrvaneGameModifier>& cost : TypeSectionModifiers(*type, "ConstructionResourceCost")) {
        // The modifier's Attribute names the resource, and its value changes sign for display: -25
        // is shown as 25.
        SmartPtr<CResourceType> resource = TypeSectionResource(cost->Attribute);
        if (resource.Get() != nullptr) {
            // Costs are held as negative values.
            AddTypeSectionRow(list, resource->GetIcon(), resource->GetDisplayName(), TypeSectionG(-cost->Value),
                              nullptr);
        }
    }
    AddTypeSectionRow(list, "Gfx\\Icons\\Action_BuildRoad.png", TypeSectionText("Labor"),
                      TypeSectionG(type->GetLaborToBuild()), nullptr);
    AddTypeSectionRow(list, "Gfx\\Icons\\City_Level_Icon.png", TypeSectionText("Level"),
                      TypeSectionG(type->GetReqCityLevel()), nullptr);
    // Read once and used by two passes over the same names: here as internal names, and after the
    // terrains as "Type" values.
    const int32_t supported = type->GetSupportedResourceTypeCount();
    for (int32_t index = 0; index < supported; ++index) {
        const char* name = type->GetSupportedResourceType(index);
        SmartPtr<CResourceType> resource = TypeSectionResource(name != nullptr ? name : "");
        if (resource.Get() != nullptr) {
            AddSupportedResourceRow(list, resource.Get());
        }
    }
    // The terrain rows share the improvement's own picture in the asked style, so it is fetched
    // once ahead of the loop.
    const std::string picture = type->GetDrawnIcon(style);
    const int32_t terrains = GetTerrainTypeCount();
    for (int32_t index = 0; index < terrains; ++index) {
        const char* terrain = GetTerrainTypeNameAt(index);
        // The same index picks the terrain's name and tests whether it is allowed, so both have to
        // follow the order of the terrain type list.
        if (terrain != nullptr && type->IsTerrainAllowed(index)) {
            AddTypeSectionRow(list, picture, terrain, "", nullptr);
        }
    }
    for (int32_t index = 0; index < supported; ++index) {
        const char* name = type->GetSupportedResourceType(index);
        // An entry that names a "Type" gives a row for the first resource of that type only, not
        // for the others that share it. An entry can match in either pass, in both or in neither.
        SmartPtr<CResourceType> resource = TypeSectionResourceByType(name != nullptr ? name : "");
        if (resource.Get() != nullptr) {
            AddSupportedResourceRow(list, resource.Get());
        }
    }
    // Only the type's first technology prerequisite gets a row. Its attribute is the name looked
    // up in the local player's tech manager, which is why the row depends on that player.
    const CPrereqType* techPrereq = type->GetFirstTechPrereq();
    CPlayer* local = TypeSectionLocalPlayer();
    if (techPrereq != nullptr && local != nullptr && local->GetTechManager() != nullptr) {
        SmartPtr<CTechData> tech;
        tech.Attach(local->GetTechManager()->FindTechByName(techPrereq->GetAttribute().c_str()));
        if (tech.Get() != nullptr) {
            AddTypeSectionRow(list, tech->GetImage(), tech->GetDisplayName(), "", tech.Get());
        }
    }
    for (uint32_t hash : type->GetRequiredImprovements()) {
        SmartPtr<CImprovementType> required;
        // The hashes are stored unsigned and looked up signed; the cast keeps the bits, so
        // 0xFFFFFFFE is searched as -2.
        required.Attach(FindImprovementTypeByNameHash(int32_t(hash)));
        if (required.Get() != nullptr) {
            AddTypeSectionRow(list, required->GetDrawnIcon(style), required->GetDisplayName(), "", required.Get());
        }
    }
}

// Reads four kinds of modifiers in turn. "Resource" has a header of its own, while multipliers,
// storage and player abilities share the "Bonuses" header, whichever of them comes first.
void AddProducesSection(const CImprovementType* type, CCustomListBox* list)
{
    if (type == nullptr || list == nullptr) {
        return;
    }
    bool produces = false;
    for (const SmartPtr<COrvaneGameModifier>& modifier : TypeSectionModifiers(*type, "Resource")) {
        SmartPtr<CResourceType> resource = TypeSectionResource(modifier->Attribute);
        // The lookup comes before the header, so a modifier with an unknown resource cannot leave
        // a header without rows.
        if (resource.Get() == nullptr) {
            continue;
        }
        if (!produces) {
            AddTypeSectionHeader(list, "Produces");
            produces = true;
        }
        AddTypeSectionRow(list, resource->GetIcon(), resource->GetDisplayName(), TypeSectionG(modifier->Value),
                          nullptr);
    }
    bool bonuses = false;
    // Adds the shared header on the first call and does nothing after that. The loops below call
    // it once a lookup has succeeded and before adding the row, which keeps the header above its
    // rows.
    auto headBonuses = [&]() {
        if (!bonuses) {
            AddTypeSectionHeader(list, "Bonuses");
            bonuses = true;
        }
    };
    for (const SmartPtr<COrvaneGameModifier>& modifier : TypeSectionModifiers(*type, "ResourceMultiplier")) {
        SmartPtr<CResourceType> resource = TypeSectionResource(modifier->Attribute);
        if (resource.Get() != nullptr) {
            headBonuses();
            // A multiplier is shown as its change in percent: 1.25 gives "25%" and 0.9 gives
            // "-10%". No plus sign is added here, unlike for player abilities.
            AddTypeSectionRow(list, resource->GetIcon(), resource->GetDisplayName(),
                              TypeSectionG((double(modifier->Value) - 1.0) * 100.0) + "%", nullptr);
        }
    }
    for (const SmartPtr<COrvaneGameModifier>& modifier : TypeSectionModifiers(*type, "ResourceStorage")) {
        SmartPtr<CResourceType> resource = TypeSectionResource(modifier->Attribute);
        if (resource.Get() != nullptr) {
            headBonuses();
            // Storage is a plain amount, not a factor. A resource with both kinds gets two rows of
            // the same title, told apart by the percent sign.
            AddTypeSectionRow(list, resource->GetIcon(), resource->GetDisplayName(), TypeSectionG(modifier->Value),
                              nullptr);
        }
    }
    for (const SmartPtr<COrvaneGameModifier>& modifier : TypeSectionModifiers(*type, "Player")) {
        SmartPtr<CPlayerAbilityType> ability;
        // Player abilities are named by the modifier's StrVal, where the resource modifiers above
        // use Attribute.
        ability.Attach(FindPlayerAbilityTypeByName(modifier->StrVal.c_str()));
        if (ability.Get() == nullptr) {
            continue;
        }
        headBonuses();
        std::string value;
        // Abilities used as multipliers show a signed whole percentage: 1.2 gives "+20%" and 0.75
        // gives "-25%". Only the plus has to be written out, since the number brings its own
        // minus. Other abilities show the value itself.
        if (ability->GetUsedAsMultiplier() != 0) {
            const double percent = (double(modifier->Value) - 1.0) * 100.0;
            char buffer[64];
            std::snprintf(buffer, sizeof(buffer), percent >= 0.0 ? "+%.0f%%" : "%.0f%%", percent);
            value = buffer;
        } else {
            value = FormatLoreBookNumber(modifier->Value);
        }
        CSpellBookLongDetailEntry* row = new (std::nothrow) CSpellBookLongDetailEntry(
            list, ability->GetIcon().c_str(), ability->GetDisplayName().c_str(), value.c_str(), nullptr, 0);
        // A failed allocation drops just this row; the header is already in the list by then.
        if (row != nullptr) {
            list->AddEntry(row, 0, false);
        }
    }
}

// Adds three sections one after the other, each header before its lookups, so a header stands even
// when nothing is found for it.
void AddItemBonusesSection(const CGameItemType* type, CCustomListBox* list)
{
    if (type == nullptr || list == nullptr) {
        return;
    }
    AddTypeSectionHeader(list, "Bonuses");
    const int32_t modifierCount = type->GetModifierCount();
    const int32_t statCount = GetUnitStatTypeCount();
    for (int32_t index = 0; index < modifierCount; ++index) {
        SmartPtr<COrvaneGameModifier> modifier;
        modifier.Attach(type->GetModifier(index));
        if (modifier.Get() == nullptr) {
            continue;
        }
        // Compares the modifier's StrVal with each stat's internal name, ignoring case. The loop
        // does not stop at a match, so each stat with that name gets a row, and a modifier that
        // names no stat gets none.
        for (int32_t statIndex = 0; statIndex < statCount; ++statIndex) {
            SmartPtr<CUnitStatType> stat;
            stat.Attach(GetUnitStatTypeByIndex(statIndex));
            if (stat.Get() != nullptr && platform::EqualsNoCase(stat->GetInternalName(), modifier->StrVal.c_str())) {
                AddTypeSectionRow(list, stat->GetIcon(), stat->GetDisplayName(), TypeSectionG(modifier->Value),
                                  nullptr);
            }
        }
    }
    AddTypeSectionHeader(list, "ProductionCost");
    std::vector<CResourceQuantity> costs;
    type->AddResourceCosts(costs, 1);
    // These amounts are shown as they come, without the change of sign that an improvement's
    // construction costs need.
    for (const CResourceQuantity& cost : costs) {
        SmartPtr<CResourceType> resource;
        resource.Attach(cost.GetResourceType());
        if (resource.Get() != nullptr) {
            AddTypeSectionRow(list, resource->GetIcon(), resource->GetDisplayName(), TypeSectionG(cost.GetAmount()),
                              nullptr);
        }
    }
    AddTypeSectionHeader(list, "ShopValue");
    SmartPtr<CResourceType> gold;
    gold.Attach(FindResourceType("Gold"));
    // Without a gold resource there is no icon or name to show, so the section stays a bare
    // header.
    if (gold.Get() != nullptr) {
        char buffer[32];
        // Printed as a whole number, so a value of a million or more keeps all its digits, where
        // TypeSectionG would turn to exponent form.
        std::snprintf(buffer, sizeof(buffer), "%u", unsigned(type->GetValue(0, 1.0f)));
        AddTypeSectionRow(list, gold->GetIcon(), gold->GetDisplayName(), buffer, nullptr);
    }
}
