// The sovereign the creator builds: a new one each time the creator opens,
// rebuilt from another base type when the gender or the faction changes
// (the points spent and the options chosen are kept, the look starts again),
// its default weapon and its default backstory.
#include "game/Screens/FrontEnd/CreateSovereignWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/Spinner.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/Defs/FlavorTextTagReplacer.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/RandomizedUnitType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Unit.h"
#include "game/Screens/FrontEnd/CreateSovereignAppearanceSubWnd.h"
#include "game/Screens/FrontEnd/CreateSovereignBackstorySubWnd.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace
{
// A colour of the faction's packed word onto the type's colour slot, its
// red, green and blue moved by shift (no clamping: the figure's shader takes
// the values as they are). An unset faction colour leaves the type's own.
void CreateSovereignApplyFactionColor(CUnitType& type, int32_t slot, uint32_t packed, float shift)
{
    if (packed == CFactionConfig::UNSET_COLOR) {
        return;
    }
    float rgba[4];
    UnpackFactionColor(packed, rgba);
    // Only the first three channels move: a shift of 0.07 turns a red of 0.50 into 0.57, while the
    // fourth value stays as unpacked.
    for (int32_t channel = 0; channel < 3; ++channel) {
        rgba[channel] += shift;
    }
    type.SetColor(slot, rgba);
}
} // namespace

// An empty function brings back platform::CrtRand, because NextRandom tests the member on each
// call.
void CCreateSovereignWnd::SetRandomGenerator(std::function<int()> generator)
{
    m_Random = std::move(generator);
}

// The order of the draws matters to an injected generator: StartNewSovereign draws the gender
// first and then, without a usable name, the faction; Rebuild draws the skin shift before the hair
// shift.
int CCreateSovereignWnd::NextRandom()
{
    return m_Random ? m_Random() : platform::CrtRand();
}

// Rebuild asks for this before and after it swaps the type, so that the difference between the two
// sets of equipment can be settled in the points.
int32_t CCreateSovereignWnd::GetEquipmentCost(const CUnitType* type)
{
    return type != nullptr ? type->GetEquipmentCustomizationCost() : 0;
}

// The scene view lets go of the unit before the unit itself goes. With destroyPreview false the
// unit is only released, without a call into it. The base options go with the type they were read
// from.
void CCreateSovereignWnd::ReleaseSovereign(bool destroyPreview)
{
    if (m_SceneView != nullptr && m_PreviewUnit && m_SceneView->GetUnit() == m_PreviewUnit.Get()) {
        m_SceneView->SetUnit(nullptr);
    }
    // Must come before the Reset below: DestroyPreviewUnit works on m_PreviewUnit and does nothing
    // once that is null.
    if (destroyPreview) {
        DestroyPreviewUnit();
    }
    m_PreviewUnit.Reset();
    m_UnitType.Reset();
    m_BaseOptions.clear();
}

// Harmless without a preview unit, so callers need not check first. The scene view is emptied only
// when it shows this very unit.
void CCreateSovereignWnd::DestroyPreviewUnit()
{
    if (!m_PreviewUnit) {
        return;
    }
    if (m_SceneView != nullptr && m_SceneView->GetUnit() == m_PreviewUnit.Get()) {
        m_SceneView->SetUnit(nullptr);
    }
    // Out of play already since it was made; destroying again does nothing,
    // and unregistered it is in no list a turn or a save reads.
    m_PreviewUnit->Destroy(1, 0);
    m_PreviewUnit->SetRegistered(false);
    m_PreviewUnit.Reset();
}

// Needs m_UnitType set first. The old preview goes in any case, so without a type the window is
// left with no preview unit at all.
void CCreateSovereignWnd::CreatePreviewUnit()
{
    DestroyPreviewUnit();
    CUnitType* type = m_UnitType.Get();
    if (type == nullptr) {
        return;
    }
    // Before any game no world has installed the unit makers yet.
    if (GetGameObjectFactories().constructUnit[UNIT_CLASS_UNIT] == nullptr) {
        RegisterUnitFactories();
    }
    SmartPtr<CMobileGameObject> made;
    made.Attach(CreateUnitObject(-1, PREVIEW_UNIT_NAME, type, nullptr, nullptr, 1));
    // The local pointer keeps the created object until this method returns, while m_PreviewUnit
    // takes a hold of its own. A failed creation, or an object that is not a CUnit, gives null
    // here and ends in the warning below.
    m_PreviewUnit.Reset(dynamic_cast<CUnit*>(made.Get()));
    if (!m_PreviewUnit) {
        EchoDebugMessage("WARNING: CCreateSovereignWnd: no preview unit for the sovereign %s", type->GetInternalName());
        return;
    }
    // Shown only: out of play and unregistered from the start, owned by no
    // player, so that neither a turn nor a saved game ever meets it.
    m_PreviewUnit->Destroy(1, 0);
    m_PreviewUnit->SetRegistered(false);
    m_PreviewUnit->SetMoveSpeed(0.5f);
}

// Starts from nothing: the old sovereign is released before the new base is looked up, so each
// early return leaves the window without a unit type, and FinishNaming then answers 0. The type
// built first is provisional, as selecting a faction further down replaces it through Rebuild.
void CCreateSovereignWnd::StartNewSovereign(const char* factionName)
{
    if (!IsInitialized()) {
        Initialize();
    }
    if (m_SceneView != nullptr) {
        m_SceneView->SetUnit(nullptr);
    }
    ReleaseSovereign(true);
    const COrvaneDefs* defs = GetGlobalDefs();
    SetPointsRemaining(defs != nullptr ? defs->SovereignCreationCustomizationPoints : DEFAULT_BUDGET);

    // Filled before GetSelectedFaction is asked, since the base type below depends on the faction
    // selected.
    FillFactionSpinner(nullptr);
    SmartPtr<CUnitType> base;
    {
        SmartPtr<CFactionConfig> faction;
        faction.Attach(GetSelectedFaction());
        if (faction) {
            base.Attach(FindUnitTypeByName(faction->GetMaleUnitType().c_str()));
        }
    }
    if (!base) {
        base.Attach(FindUnitTypeByName(BASIC_MALE_TYPE));
    }
    if (!base) {
        EchoDebugMessage("Failed to create a base sovereign for customization!!");
        return;
    }
    // A new sovereign's backstory is made again from the default until the
    // player writes one: the mark of the last one's edit goes first.
    if (g_pCreateSovereignBackstorySubWnd != nullptr) {
        g_pCreateSovereignBackstorySubWnd->SetEdited(0);
    }
    // No unit type is held at this point, so only the template is stored; its tags are filled in
    // by a later ApplyDescriptionTags, such as the one at the end of Rebuild.
    PickDefaultDescription();

    // A copy, because the gender, options and names set later must not end up in the registered
    // base type.
    SmartPtr<CUnitType> copy(new (std::nothrow) CUnitType(base.Get()));
    if (!copy) {
        EchoDebugMessage("Failed to create a new sovereign for customization!!");
        return;
    }
    // Unsaved, the sovereign goes with the window's last reference.
    copy->SetKeepAlive(0);
    m_UnitType = copy;
    base.Reset();

    // The low bit decides: a draw of 7 gives female, a draw of 6 male. It is set before the
    // faction is selected, since RebuildForGender reads it.
    m_Female = (NextRandom() & 1) != 0 ? 1 : 0;
    m_UnitType->SetField("Gender", m_Female != 0 ? "Female" : "Male");
    // Added before the base options are recorded below, so it counts as a base option and Rebuild
    // does not gather it among the player's choices.
    SmartPtr<CAbilityBonusOption> adventurer;
    adventurer.Attach(FindAbilityBonusOption("Adventurer"));
    m_UnitType->AddAbilityBonusOption(adventurer.Get());
    m_BaseOptions.clear();
    for (CAbilityBonusOption* option : m_UnitType->PeekAbilityBonusOptions()) {
        m_BaseOptions.emplace_back(option);
    }
    SetControlSelected(CONTROL_MALE, m_Female == 0);
    SetControlSelected(CONTROL_FEMALE, m_Female != 0);
    CreatePreviewUnit();

    // Either selection notifies this window, which rebuilds the sovereign
    // from the faction's base type for the gender drawn.
    if (m_FactionSpinner != nullptr && m_FactionSpinner->GetValueCount() > 0) {
        const bool named = factionName != nullptr && factionName[0] != '\0' &&
                           m_FactionSpinner->SelectByName(factionName) != 0;
        if (!named) {
            const uint32_t count = m_FactionSpinner->GetValueCount();
            // With 5 factions a draw of 13 selects index 3. The unsigned cast keeps the remainder
            // within the list even for a negative draw.
            m_FactionSpinner->SetSelectedIndex(uint32_t(NextRandom()) % count);
        }
    }
    // These steps come after the faction selection, which may have replaced m_UnitType, so that
    // they work on the final type.
    GenerateRandomName();
    RefreshScene(GetWeaponAnimation());
    RefreshStatsPanel();
    ShowPage(m_CurrentPage);
}

void CCreateSovereignWnd::RebuildAsMale()
{
    Rebuild(0);
}

void CCreateSovereignWnd::RebuildAsFemale()
{
    Rebuild(1);
}

// Keeps the gender and looks up the base type again for the faction selected now.
void CCreateSovereignWnd::RebuildForGender()
{
    Rebuild(m_Female);
}

// Gathers what must survive (points, equipment cost, chosen options), swaps the type, then puts
// the choices back and settles the points. The failure returns lie before the swap, so they leave
// the type, m_Female and the points as they were.
void CCreateSovereignWnd::Rebuild(int32_t female)
{
    if (!m_UnitType) {
        return;
    }
    const char* word = female != 0 ? "female" : "male";
    const int32_t points = m_PointsRemaining;
    const int32_t costBefore = GetEquipmentCost(m_UnitType.Get());
    // Holds references of its own, because replacing m_UnitType below may drop the last other hold
    // on an option. Base options are told apart by pointer, not by name.
    std::vector<SmartPtr<CAbilityBonusOption>> choices;
    for (CAbilityBonusOption* option : m_UnitType->PeekAbilityBonusOptions()) {
        const bool isBase = std::any_of(m_BaseOptions.begin(), m_BaseOptions.end(),
                                        [option](const SmartPtr<CAbilityBonusOption>& base) { return base.Get() == option; });
        if (option != nullptr && !isBase) {
            choices.emplace_back(option);
        }
    }

    SmartPtr<CFactionConfig> faction;
    faction.Attach(GetSelectedFaction());
    // Without a selected faction the current type stays, and the steps after this block work on
    // it.
    if (faction) {
        SmartPtr<CUnitType> base;
        base.Attach(FindUnitTypeByName(female != 0 ? faction->GetFemaleUnitType().c_str()
                                                   : faction->GetMaleUnitType().c_str()));
        if (!base) {
            EchoDebugMessage("WARNING: Couldn't find a base %s sovereign type for current selected faction %s", word,
                             faction->GetInternalName());
            base.Attach(FindUnitTypeByName(female != 0 ? BASIC_FEMALE_TYPE : BASIC_MALE_TYPE));
        }
        if (!base) {
            EchoDebugMessage("No basic %s sovereign type found, can't switch gender", word);
            // The sovereign stays as it was: so do the gender boxes.
            SetControlSelected(CONTROL_MALE, m_Female == 0);
            SetControlSelected(CONTROL_FEMALE, m_Female != 0);
            return;
        }
        SmartPtr<CUnitType> made;
        made.Attach(CreateRandomizedUnitType(0, base->GetDisplayName().c_str(), nullptr, base.Get(), 2, female,
                                             nullptr, 0, 0, 1));
        // Nothing has been replaced yet, so setting the boxes back to m_Female is enough to undo
        // the click.
        if (!made) {
            EchoDebugMessage("No randomized base %s sovereign type could be created, can't switch gender", word);
            SetControlSelected(CONTROL_MALE, m_Female == 0);
            SetControlSelected(CONTROL_FEMALE, m_Female != 0);
            return;
        }
        made->SetKeepAlive(0);
        m_UnitType = made;
        // A non-negative draw gives a shift from -0.07 to 0.07: 29 % 15 is 14, less 7 is 7, hence
        // 0.07. One shift serves all three channels, making the tone lighter or darker; clothing
        // and metal below get none.
        const float skinShift = float(NextRandom() % 15 - 7) / 100.0f;
        const float hairShift = float(NextRandom() % 15 - 7) / 100.0f;
        CUnitType& type = *m_UnitType;
        CreateSovereignApplyFactionColor(type, 1, faction->GetPackedColor(CFactionConfig::COLOR_UNIT_SKIN), skinShift);
        CreateSovereignApplyFactionColor(type, 2, faction->GetPackedColor(CFactionConfig::COLOR_UNIT_HAIR), hairShift);
        CreateSovereignApplyFactionColor(type, 3, faction->GetPackedColor(CFactionConfig::COLOR_UNIT_CLOTHING1), 0.0f);
        CreateSovereignApplyFactionColor(type, 4, faction->GetPackedColor(CFactionConfig::COLOR_UNIT_CLOTHING2), 0.0f);
        CreateSovereignApplyFactionColor(type, 5, faction->GetPackedColor(CFactionConfig::COLOR_UNIT_METAL), 0.0f);
        type.SetField("FactionToLead", faction->GetInternalName());
        // Recorded before the choices are added back. Otherwise the next rebuild would take the
        // player's choices for base options and lose them.
        m_BaseOptions.clear();
        for (CAbilityBonusOption* option : type.PeekAbilityBonusOptions()) {
            m_BaseOptions.emplace_back(option);
        }
    }
    m_UnitType->SetField("Gender", female != 0 ? "Female" : "Male");
    EquipDefaultWeapon();
    if (g_pCreateSovereignAppearanceSubWnd != nullptr) {
        g_pCreateSovereignAppearanceSubWnd->SetLookItems(m_UnitType.Get());
    }
    for (const SmartPtr<CAbilityBonusOption>& choice : choices) {
        m_UnitType->AddAbilityBonusOption(choice.Get());
    }
    m_Female = female != 0 ? 1 : 0;
    // Remaining points of 30 with old equipment costing 5 and new costing 8 give 5 + 30 - 8 = 27.
    // It follows the weapon and look items, which can change the cost. The result may fall below
    // zero, which disables Next and Save.
    SetPointsRemaining(costBefore + points - GetEquipmentCost(m_UnitType.Get()));
    OnUnitTypeChanged(-1);
    // Run after the gender is set, as the pronouns come from the type. No page refresh is asked
    // for, since Refresh follows.
    ApplyDescriptionTags(0);
    Refresh();
}

// Takes the first weapon in list order that is open to sovereigns and costs no points, so the
// default never uses up the budget. If none qualifies, no weapon is added.
void CCreateSovereignWnd::EquipDefaultWeapon()
{
    if (!m_UnitType) {
        return;
    }
    std::vector<CGameItemType*> weapons;
    GetGameItemTypesForSlot(ITEM_SLOT_WEAPON, weapons);
    CGameItemType* chosen = nullptr;
    for (CGameItemType* weapon : weapons) {
        if (chosen == nullptr && weapon->IsAvailableForSovereignCustomization() != 0 &&
            weapon->GetCustomizationPointCost() == 0) {
            chosen = weapon;
        }
    }
    if (chosen != nullptr) {
        m_UnitType->AddEquipment(chosen);
    }
    // The list came with a reference on each weapon. All are given back, the chosen one too, but
    // only after AddEquipment has had it.
    for (CGameItemType* weapon : weapons) {
        weapon->Release();
    }
}

void CCreateSovereignWnd::PickDefaultDescription()
{
    if (g_pCreateSovereignBackstorySubWnd != nullptr && g_pCreateSovereignBackstorySubWnd->IsEdited() != 0) {
        return;
    }
    CFlavorTextManager* texts = GetFlavorTextManager();
    if (texts == nullptr) {
        return;
    }
    // Read into a local first, so a failed lookup leaves the previous template in place.
    std::string text;
    if (texts->GetFlavorText(DESCRIPTION_FLAVOR, text, nullptr, nullptr, m_PreviewUnit.Get(), nullptr) == nullptr) {
        return;
    }
    m_DescriptionTemplate = text;
    if (m_UnitType) {
        ApplyDescriptionTags(0);
    }
}

// Starts from the untouched template each time, so the tags are still there to be replaced after a
// change of name or gender. An edited backstory is left alone.
void CCreateSovereignWnd::ApplyDescriptionTags(int32_t refresh)
{
    CCreateSovereignBackstorySubWnd* page = g_pCreateSovereignBackstorySubWnd;
    if ((page != nullptr && page->IsEdited() != 0) || !m_UnitType) {
        return;
    }
    const CUnitType& type = *m_UnitType;
    CFlavorText_GenericTagReplacer replacer;
    const std::string name = GetNameText();
    replacer.SetTagText("[SovereignName]", name.c_str());
    replacer.SetTagText("[GenderHisHer]", type.GetPossessivePronoun());
    replacer.SetTagText("[GenderHimHer]", type.GetObjectPronoun());
    replacer.SetTagText("[GenderHeShe]", type.GetSubjectPronoun());
    replacer.SetTagText("[GenderBoyGirl]", type.GetChildNoun());
    std::string backstory;
    replacer.ReplaceTags(m_DescriptionTemplate, backstory);
    m_UnitType->SetField("Backstory", backstory.c_str());
    if (refresh == 1 && page != nullptr && !page->IsHidden(true)) {
        page->Refresh();
    }
}
