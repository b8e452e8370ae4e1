// The tile editor window's palettes and component grid: the tools fill the
// palette list with prop model types by their tags, the effect sequences or
// the decal textures; a pick starts placing an object or an effect in the
// view or sets the design's decal. The component grid lists what the shown
// design holds and follows the view's selection.

#include "game/Editors/TileEditor/TileEditorWnd.h"

#include "engine/Core/FileFinder.h"
#include "engine/Core/SmartPtr.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"
#include "engine/EffectTriggerDef.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/PushButton.h"
#include "engine/IEffectManager.h"
#include "game/Defs/Terrain/PropModelType.h"
#include "game/Defs/Terrain/PropModelTypeList.h"
#include "game/Editors/TileEditor/TileEditorAnimationSubWnd.h"
#include "game/Editors/TileEditor/TileEditorEmitterSubWnd.h"
#include "game/Editors/TileEditor/TileEditorGridEntryWnd.h"
#include "game/Editors/TileEditor/TileEditorListGridEntryWnd.h"
#include "game/Editors/TileEditor/TileEditorMiscSubWnd.h"
#include "game/Editors/TileEditor/TileEditorSimpleListEntryWnd.h"
#include "game/Editors/TileEditor/TileEditorTransformSubWnd.h"
#include "game/Editors/TileEditor/TileEditorViewWindow.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignObject.h"

#include <algorithm>
#include <list>
#include <new>
#include <string>
#include <strings.h>
#include <vector>

namespace
{
constexpr const char* PALETTE_TABLE = "TileEditorWnd";
constexpr const char* PALETTE_EFFECT_ICON = "Gfx\\Icons\\Partical_Icon.png";
// The decal textures, searched in this order.
constexpr const char* PALETTE_DECAL_MASKS[] = {
    "Gfx\\Decals\\*.png",
    "Gfx\\Terrain\\Decals\\*.png",
    "Gfx\\Decals\\*.dds",
    "Gfx\\Terrain\\Decals\\*.dds",
};
constexpr uint32_t PALETTE_FILTER_COUNT = 4;

// Filter positions of the Structure and Landscape palettes.
constexpr int32_t PALETTE_FILTER_KINGDOM = 0;
constexpr int32_t PALETTE_FILTER_UMBRANT = 1;
constexpr int32_t PALETTE_FILTER_MISC = 2;
constexpr int32_t PALETTE_FILTER_PLANTS = 0;
constexpr int32_t PALETTE_FILTER_ROCKS = 1;
constexpr int32_t PALETTE_FILTER_OTHER = 2;

const char* const PALETTE_STRUCTURE_LABELS[PALETTE_FILTER_COUNT] = {"Kingdom", "Umbrant", "Misc", "Favorites"};
const char* const PALETTE_LANDSCAPE_LABELS[PALETTE_FILTER_COUNT] = {"Plants", "Rocks", "Other", "Favorites"};

const char* PaletteText(const char* key)
{
    return classEditFieldWin::GetTableString(PALETTE_TABLE, key, 0, 0);
}

bool PalettePassesStructureFilters(const CPropModelType& type, const uint8_t* filters)
{
    if (!type.FindTag("Structure")) {
        return false;
    }
    // Favorites (the fourth byte) selects nothing.
    return (filters[PALETTE_FILTER_KINGDOM] != 0 && type.FindTag("Kingdom")) ||
           (filters[PALETTE_FILTER_UMBRANT] != 0 && type.FindTag("Umbrant")) ||
           (filters[PALETTE_FILTER_MISC] != 0 && type.FindTag("Dungeon"));
}

bool PalettePassesLandscapeFilters(const CPropModelType& type, const uint8_t* filters)
{
    if (!type.FindTag("Landscape")) {
        return false;
    }
    const bool plant = type.FindTag("Plant");
    const bool rock = type.FindTag("Rock");
    return (filters[PALETTE_FILTER_PLANTS] != 0 && plant) || (filters[PALETTE_FILTER_ROCKS] != 0 && rock) ||
           (filters[PALETTE_FILTER_OTHER] != 0 && !plant && !rock);
}

// The name a palette row shows: the prop model type's, else the effect
// sequence's display name, else the internal name.
std::string PaletteRowTitle(const CDataDefObject& definition, bool effectDisplayName)
{
    if (const auto* type = dynamic_cast<const CPropModelType*>(&definition)) {
        if (!type->GetDisplayName().empty()) {
            return type->GetDisplayName();
        }
    } else if (const auto* sequence = dynamic_cast<const CEffectSequencerBlueprint*>(&definition)) {
        if (effectDisplayName && !sequence->GetDisplayName().empty()) {
            return sequence->GetDisplayName();
        }
    }
    return definition.GetInternalName();
}

bool PaletteIsObjectTool(uint32_t tool)
{
    return tool == CTileEditorWnd::CONTROL_STRUCTURE || tool == CTileEditorWnd::CONTROL_LANDSCAPE ||
           tool == CTileEditorWnd::CONTROL_PEDESTRIANS || tool == CTileEditorWnd::CONTROL_PLACEHOLDERS ||
           tool == CTileEditorWnd::CONTROL_TREES;
}

bool PaletteIsPushButton(const MWin* control)
{
    return dynamic_cast<const PushButton*>(control) != nullptr;
}

// A new component grid entry of the window, clicking into its view; null
// when none could be made. The caller fills and adds it.
CTileEditorGridEntryWnd* MakeTileEditorGridEntry(CCustomListGrid& grid, CTileEditorWnd* owner,
                                                 CTileEditorViewWindow* view)
{
    auto* entry = new (std::nothrow) CTileEditorGridEntryWnd(&grid);
    if (entry == nullptr) {
        return nullptr;
    }
    entry->SetOwner(owner);
    entry->SetView(view);
    return entry;
}

// The grid's first entry that passes the test, and its index; null for
// none.
template <class TMatch>
CTileEditorGridEntryWnd* FindTileEditorGridEntry(CCustomListGrid& grid, TMatch matches, uint32_t* index = nullptr)
{
    for (uint32_t at = 0; at < grid.GetEntryCount(); ++at) {
        auto* entry = dynamic_cast<CTileEditorGridEntryWnd*>(grid.GetEntry(at));
        if (entry != nullptr && matches(*entry)) {
            if (index != nullptr) {
                *index = at;
            }
            return entry;
        }
    }
    return nullptr;
}

// By name, not by pointer: the view may hand over the design's copy of
// what the entry was made for.
bool IsTileEditorGridName(const CDataDefObject* held, const CDataDefObject& wanted)
{
    return held != nullptr && strcasecmp(held->GetInternalName(), wanted.GetInternalName()) == 0;
}
} // namespace

void CTileEditorWnd::SelectTool(uint32_t message)
{
    const uint32_t tool = message & 0xFFFFu;
    if (m_PaletteList == nullptr || tool < CONTROL_POINTER || tool > CONTROL_DECALS) {
        return;
    }
    for (uint32_t control = CONTROL_POINTER; control <= CONTROL_DECALS; ++control) {
        SetControlSelected(control, false);
    }
    SetControlSelected(tool, true);
    m_CurrentTool = tool;
    // The palettes open the tools panel's buttons: a layout without them
    // has no panel to set up.
    if (!PaletteIsPushButton(GetControl(CONTROL_TOOLS_BUTTON_1)) ||
        !PaletteIsPushButton(GetControl(CONTROL_TOOLS_BUTTON_2)) ||
        !PaletteIsPushButton(GetControl(CONTROL_TOOLS_BUTTON_3))) {
        return;
    }
    SetToolsPanelOpen(false);
    switch (tool) {
    case CONTROL_POINTER:
        m_PaletteList->RemoveAllEntries();
        SetControlShown(CONTROL_LIST_CONTAINER, false);
        break;
    case CONTROL_STRUCTURE:
        FillStructurePalette();
        break;
    case CONTROL_LANDSCAPE:
        FillLandscapePalette();
        break;
    case CONTROL_PARTICLE:
        FillEmitterPalette();
        break;
    case CONTROL_PEDESTRIANS:
        FillPedestriansPalette();
        break;
    case CONTROL_PLACEHOLDERS:
        FillResourcesPalette();
        break;
    case CONTROL_TREES:
        FillTreesPalette();
        break;
    case CONTROL_DECALS:
        FillDecalPalette();
        break;
    default:
        break;
    }
    ClearTools();
    OnToolsButton1();
}

void CTileEditorWnd::ToggleFilter(int32_t position)
{
    if (position < 0 || position >= int32_t(PALETTE_FILTER_COUNT)) {
        return;
    }
    uint8_t* filters = nullptr;
    if (m_CurrentTool == CONTROL_STRUCTURE) {
        filters = m_StructureFilters;
    } else if (m_CurrentTool == CONTROL_LANDSCAPE) {
        filters = m_LandscapeFilters;
    } else {
        return;
    }
    filters[position] = filters[position] != 0 ? 0 : 1;
    for (uint32_t i = 0; i < PALETTE_FILTER_COUNT; ++i) {
        SetControlSelected(CONTROL_FILTER_1 + i, filters[i] != 0);
    }
    if (m_CurrentTool == CONTROL_STRUCTURE) {
        FillStructurePalette();
    } else {
        FillLandscapePalette();
    }
}

void CTileEditorWnd::FillStructurePalette()
{
    FillPropTypePalette(
        "Structure",
        [this](const CPropModelType& type) { return PalettePassesStructureFilters(type, m_StructureFilters); },
        PALETTE_STRUCTURE_LABELS, m_StructureFilters);
}

void CTileEditorWnd::FillLandscapePalette()
{
    FillPropTypePalette(
        "Landscape",
        [this](const CPropModelType& type) { return PalettePassesLandscapeFilters(type, m_LandscapeFilters); },
        PALETTE_LANDSCAPE_LABELS, m_LandscapeFilters);
}

void CTileEditorWnd::FillEmitterPalette()
{
    if (m_PaletteList == nullptr || GetEffectManager() == nullptr) {
        return;
    }
    m_PaletteList->RemoveAllEntries();
    SetStaticText(CONTROL_LIST_TITLE, PaletteText("Emitters"));
    std::list<std::string> names;
    ListEffectSequencerNamesSorted(names);
    // Byte order first, then a stable sort without regard to case: names
    // that differ only in case keep the byte order, capitals first.
    names.sort([](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    for (const std::string& name : names) {
        SmartPtr<CEffectSequencerBlueprint> sequence;
        sequence.Attach(FindEffectSequencer(name.c_str()));
        AddSimplePaletteRow(sequence.Get());
    }
    ShowPaletteFilters(nullptr, nullptr);
    SetControlShown(CONTROL_LIST_CONTAINER, true);
}

void CTileEditorWnd::FillPedestriansPalette()
{
    if (m_PaletteList == nullptr) {
        return;
    }
    FillPropTypePalette(
        "Pedestrians", [](const CPropModelType& type) { return IsPedestrianPropType(&type); }, nullptr, nullptr);
    HideToolPanels();
}

void CTileEditorWnd::FillResourcesPalette()
{
    FillTaggedPalette("Resources", "Resource");
}

void CTileEditorWnd::FillTreesPalette()
{
    FillTaggedPalette("Tree", "Tree");
}

void CTileEditorWnd::FillDecalPalette()
{
    if (m_PaletteList == nullptr) {
        return;
    }
    m_PaletteList->RemoveAllEntries();
    SetStaticText(CONTROL_LIST_TITLE, PaletteText("Decals"));
    // The finder leaves out folders and hidden (dot) files. Its names keep
    // their extension so that a PNG and a DDS of one name both stay.
    CFileFinder finder;
    finder.SetNamesWithoutExtension(false);
    for (const char* mask : PALETTE_DECAL_MASKS) {
        finder.FindFiles(mask, true, CFileFinder::CATEGORY_ALL, false);
    }
    std::vector<std::string> paths;
    finder.CollectNames(paths, CFileFinder::CATEGORY_ALL, false);
    // By name, whatever order the folders list their files in, so that the
    // palette reads the same on every machine.
    std::stable_sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    for (const std::string& path : paths) {
        auto* row = new (std::nothrow) CTileEditorListGridEntryWnd(m_PaletteList);
        if (row == nullptr) {
            break;
        }
        row->SetImage(path.c_str());
        row->SetTitle(path.c_str());
        row->SetDecal(1);
        m_PaletteList->AddEntry(row, 0, false);
    }
    // One layout for all the rows: the decal folders may hold many.
    m_PaletteList->LayoutRows();
    ShowPaletteFilters(nullptr, nullptr);
    SetControlShown(CONTROL_LIST_CONTAINER, true);
}

void CTileEditorWnd::AddPaletteRow(CDataDefObject* definition)
{
    if (definition == nullptr || m_PaletteList == nullptr) {
        return;
    }
    auto* row = new (std::nothrow) CTileEditorListGridEntryWnd(m_PaletteList);
    if (row == nullptr) {
        return;
    }
    row->SetDefinition(definition);
    // An empty path shows the prop model type's "Thumb".
    row->SetImage(m_CurrentTool == CONTROL_PARTICLE ? PALETTE_EFFECT_ICON : "");
    row->SetTitle(PaletteRowTitle(*definition, true).c_str());
    m_PaletteList->AddEntry(row, 0, true);
}

void CTileEditorWnd::AddSimplePaletteRow(CDataDefObject* definition)
{
    if (definition == nullptr || m_PaletteList == nullptr) {
        return;
    }
    auto* row = new (std::nothrow) CTileEditorSimpleListEntryWnd(m_PaletteList);
    if (row == nullptr) {
        return;
    }
    const char* image = "";
    switch (m_CurrentTool) {
    case CONTROL_STRUCTURE:
        row->SetKind(CTileEditorSimpleListEntryWnd::KIND_PROP_MODEL);
        break;
    case CONTROL_LANDSCAPE:
    case CONTROL_PLACEHOLDERS:
        row->SetKind(CTileEditorSimpleListEntryWnd::KIND_PROP_MODEL_OTHER);
        break;
    case CONTROL_PARTICLE:
        row->SetKind(CTileEditorSimpleListEntryWnd::KIND_EFFECT_SEQUENCE);
        image = PALETTE_EFFECT_ICON;
        break;
    default:
        break;
    }
    row->SetDefinition(definition);
    row->SetImage(image);
    row->SetTitle(PaletteRowTitle(*definition, false).c_str());
    m_PaletteList->AddEntry(row, 0, true);
}

void CTileEditorWnd::OnPalettePick()
{
    if (m_GridEntryClicked == 0 && m_PaletteList != nullptr && m_View != nullptr) {
        PickPaletteRow(m_PaletteList->GetSelectedEntry());
    }
    m_GridEntryClicked = 0;
    if (m_ComponentGrid != nullptr) {
        m_ComponentGrid->ClearSelection();
    }
}

void CTileEditorWnd::AddObjectEntry(CTileDesignObject* object)
{
    if (object == nullptr || m_ComponentGrid == nullptr) {
        return;
    }
    if (CTileEditorGridEntryWnd* entry = MakeTileEditorGridEntry(*m_ComponentGrid, this, m_View)) {
        entry->SetObject(object);
        m_ComponentGrid->AddEntry(entry, 0, true);
    }
}

void CTileEditorWnd::AddEmitterEntry(CEffectTriggerDef* effect)
{
    if (effect == nullptr || m_ComponentGrid == nullptr) {
        return;
    }
    if (CTileEditorGridEntryWnd* entry = MakeTileEditorGridEntry(*m_ComponentGrid, this, m_View)) {
        entry->SetEffect(effect, "");
        m_ComponentGrid->AddEntry(entry, 0, true);
    }
}

void CTileEditorWnd::SelectObjectEntry(CTileDesignObject* object, bool notify)
{
    if (object == nullptr || m_ComponentGrid == nullptr) {
        return;
    }
    const auto held = [object](const CTileEditorGridEntryWnd& entry) { return entry.GetObject() == object; };
    if (CTileEditorGridEntryWnd* entry = FindTileEditorGridEntry(*m_ComponentGrid, held)) {
        m_ComponentGrid->SetSelectedEntry(entry, notify, true);
    }
}

void CTileEditorWnd::SelectEmitterEntry(CEffectTriggerDef* effect, bool notify)
{
    if (effect == nullptr || m_ComponentGrid == nullptr) {
        return;
    }
    const auto held = [effect](const CTileEditorGridEntryWnd& entry) { return entry.GetEffect() == effect; };
    if (CTileEditorGridEntryWnd* entry = FindTileEditorGridEntry(*m_ComponentGrid, held)) {
        m_ComponentGrid->SetSelectedEntry(entry, notify, true);
    }
}

void CTileEditorWnd::RemoveObjectEntry(CTileDesignObject* object)
{
    if (object == nullptr || m_ComponentGrid == nullptr) {
        return;
    }
    const auto named = [object](const CTileEditorGridEntryWnd& entry) {
        return IsTileEditorGridName(entry.GetObject(), *object);
    };
    uint32_t index = 0;
    if (FindTileEditorGridEntry(*m_ComponentGrid, named, &index) != nullptr) {
        m_ComponentGrid->RemoveEntryAt(index);
    }
    m_ComponentGrid->LayoutRows();
}

void CTileEditorWnd::RemoveEmitterEntry(CEffectTriggerDef* effect)
{
    if (effect == nullptr || m_ComponentGrid == nullptr) {
        return;
    }
    const auto named = [effect](const CTileEditorGridEntryWnd& entry) {
        return IsTileEditorGridName(entry.GetEffect(), *effect);
    };
    uint32_t index = 0;
    if (FindTileEditorGridEntry(*m_ComponentGrid, named, &index) != nullptr) {
        m_ComponentGrid->RemoveEntryAt(index);
    }
    m_ComponentGrid->LayoutRows();
}

void CTileEditorWnd::ClearComponentGrid()
{
    if (m_ComponentGrid == nullptr) {
        return;
    }
    // The entries are deleted later; what they hold goes now, before the
    // design that owns it is emptied.
    for (uint32_t index = 0; index < m_ComponentGrid->GetEntryCount(); ++index) {
        if (auto* entry = dynamic_cast<CTileEditorGridEntryWnd*>(m_ComponentGrid->GetEntry(index))) {
            entry->SetObject(nullptr);
            entry->SetEffect(nullptr, "");
        }
    }
    m_ComponentGrid->RemoveAllEntries();
}

void CTileEditorWnd::ClearGridSelection()
{
    m_GridEntryClicked = 0;
    if (m_ComponentGrid != nullptr) {
        m_ComponentGrid->ClearSelection();
    }
}

void CTileEditorWnd::MarkGridEntryClicked()
{
    m_GridEntryClicked = 1;
}

void CTileEditorWnd::FillTaggedPalette(const char* titleKey, const char* tag)
{
    FillPropTypePalette(
        titleKey, [tag](const CPropModelType& type) { return type.FindTag(tag); }, nullptr, nullptr);
}

void CTileEditorWnd::FillPropTypePalette(const char* titleKey,
                                         const std::function<bool(const CPropModelType&)>& passes,
                                         const char* const* labels, const uint8_t* filters)
{
    if (m_PaletteList == nullptr) {
        return;
    }
    m_PaletteList->RemoveAllEntries();
    SetStaticText(CONTROL_LIST_TITLE, PaletteText(titleKey));
    for (int32_t index = 0; index < GetNumPropModelTypes(); ++index) {
        SmartPtr<CPropModelType> type;
        type.Attach(GetPropModelTypeByIndex(index));
        if (type && passes(*type)) {
            AddPaletteRow(type.Get());
        }
    }
    ShowPaletteFilters(labels, filters);
    SetControlShown(CONTROL_LIST_CONTAINER, true);
}

void CTileEditorWnd::ShowPaletteFilters(const char* const* labels, const uint8_t* filters)
{
    for (uint32_t i = 0; i < PALETTE_FILTER_COUNT; ++i) {
        const uint32_t control = CONTROL_FILTER_1 + i;
        if (labels == nullptr) {
            SetControlShown(control, false);
            continue;
        }
        if (GetControl(control) != nullptr) {
            SetButtonText(control, PaletteText(labels[i]));
        }
        SetControlSelected(control, filters[i] != 0);
        SetControlShown(control, true);
    }
}

void CTileEditorWnd::PickPaletteRow(CCustomListBoxEntry* row)
{
    auto* gridRow = dynamic_cast<CTileEditorListGridEntryWnd*>(row);
    auto* simpleRow = dynamic_cast<CTileEditorSimpleListEntryWnd*>(row);
    if (gridRow == nullptr && simpleRow == nullptr) {
        return;
    }
    SmartPtr<CDataDefObject> definition;
    definition.Attach(gridRow != nullptr ? gridRow->GetDefinition() : simpleRow->GetDefinition());
    if (PaletteIsObjectTool(m_CurrentTool)) {
        SetToolsPanelOpen(true);
        ShowTransformPanel();
        m_View->SetMode(CTileEditorViewWindow::MODE_PLACING_OBJECT);
        m_View->BeginPlacement(definition.Get(), true);
        if (m_LODOverride != 0) {
            m_View->SetObjectLOD(GetLODLevel());
        } else if (m_MiscPanel != nullptr) {
            m_View->SetObjectLOD(m_MiscPanel->GetLODValue());
        }
    } else if (m_CurrentTool == CONTROL_PARTICLE) {
        SetToolsPanelOpen(true);
        ShowEmitterPanel();
        // The effect is carried by the marker prop while it is placed.
        SmartPtr<CPropModelType> marker;
        marker.Attach(FindPropModelTypeWithTags({"Particle", "Tool"}));
        m_View->BeginPlacement(marker.Get(), false);
        m_View->StartEffectPreview(definition.Get(), true);
        m_View->SetMode(CTileEditorViewWindow::MODE_PLACING_EFFECT);
        const auto* sequence = dynamic_cast<const CEffectSequencerBlueprint*>(definition.Get());
        if (m_EmitterPanel != nullptr && sequence != nullptr) {
            m_EmitterPanel->SetEffectName(sequence->GetName().c_str());
        }
    } else if (m_CurrentTool == CONTROL_DECALS) {
        CTileDesign* design = m_View->GetTileDesign();
        if (gridRow != nullptr && gridRow->IsDecal() != 0 && design != nullptr) {
            design->SetDecalName(gridRow->GetTitle());
            m_View->RebuildBaseGraphic();
        }
        // A decal starts no placement: resetting the panels would only undo
        // the edits of whatever is selected.
        return;
    }
    if (m_TransformPanel != nullptr) {
        m_TransformPanel->ResetTransformPanel();
    }
    if (m_AnimationPanel != nullptr) {
        m_AnimationPanel->ResetAnimationPanel();
    }
    if (m_EmitterPanel != nullptr) {
        m_EmitterPanel->ResetEmitterPanel();
    }
}
