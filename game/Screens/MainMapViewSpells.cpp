// The world map view's spell targeting: a spell from the spell book or a
// unit panel is cast at once on the caster's tile, or aimed in spell target
// mode (mode 4) with the caster's range shown, the hovered tile tested and
// coloured, and a left click casting on the tile or on a unit of it. The
// rules of what a spell may target are the spell repository's.

#include "game/Screens/MainMapViewWindow.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/Objects/IsUnitValidSpellTarget.h"
#include "game/Objects/Unit.h"
#include "game/SceneNodes/TileHighlightGraphic.h"
#include "game/Screens/ArmyUnitListWnd.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MapViewOptions.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/Spells/SpellTargetReason.h"
#include "game/Spells/SpellWorldTargetRules.h"
#include "game/World/IGameEndShell.h"
#include "game/World/World.h"

#include <string>
#include <vector>

namespace
{
constexpr const char* SPELL_CURSOR_WAND = "Wand_Cursor.png";
constexpr const char* SPELL_CURSOR_ARROW = "Arrow.png";
// The range ring's tint: a faint blue the hover's green and red stand out on.
constexpr float SPELL_RANGE_COLOUR[4] = {0.0f, 0.0f, 1.0f, 0.075f};

CSpellDef* FindViewSpell(const std::string& name)
{
    CSpellRepository* repository = GetSpellRepository();
    return repository != nullptr && !name.empty() ? repository->FindSpell(name.c_str()) : nullptr;
}
} // namespace

void CMainMapViewWindow::BeginSpellCast(CSpellDef* spell, CUnit* caster)
{
    if (spell == nullptr) {
        return;
    }
    m_SpellName = spell->GetInternalName();
    m_Caster = SmartPtr<CUnit>(caster);
    CSpellRepository* repository = GetSpellRepository();
    const CWorld* world = GetWorld();
    // A cast that enters no mode lets go of the spell and caster at once:
    // the hover would test tiles for it and the caster would stay held.
    const auto forgetCast = [this] {
        m_Caster.Reset();
        m_SpellName.clear();
        m_SpellReason.clear();
        m_HoverTileValid = 0;
    };
    if (CSpellWorldTargetRules::NeedsNoTarget(spell->GetSpellTargetType())) {
        int32_t armyFlag = 0;
        SmartPtr<CUnit> unit;
        unit.Attach(GetCastingUnit(spell, &armyFlag));
        if (unit && repository != nullptr) {
            repository->CastSpellAtTile(unit.Get(), m_SpellName.c_str(), unit->GetTileX(), unit->GetTileY(), armyFlag,
                                        1, 1);
        }
        forgetCast();
        return;
    }
    const float range = world != nullptr ? CSpellWorldTargetRules(*spell, *world).GetRange(m_Caster.Get())
                                         : spell->GetRange();
    if (range != 0.0f) {
        BeginSpellTargeting();
        return;
    }
    // Range 0: the caster's own tile, cast for the army the panel shows.
    SetSpellTargetInfo(spell);
    CMainGameWnd* screen = GetMainGameWnd();
    if (screen != nullptr && screen->IsArmyPanelShown()) {
        SmartPtr<CUnit> unit;
        unit.Attach(GetCastingUnit(spell, nullptr));
        if (unit) {
            const int32_t x = unit->GetTileX();
            const int32_t y = unit->GetTileY();
            TestSpellTarget(x, y);
            CastSpellAt(x, y);
        }
    }
    forgetCast();
}

CUnit* CMainMapViewWindow::GetCastingUnit(const CSpellDef* spell, int32_t* armyFlag)
{
    if (armyFlag != nullptr) {
        *armyFlag = 0;
    }
    if (m_Caster) {
        m_Caster->AddRef();
        return m_Caster.Get();
    }
    CMainGameWnd* screen = GetMainGameWnd();
    if (screen == nullptr) {
        return nullptr;
    }
    if (screen->IsArmyPanelShown()) {
        SmartPtr<CBasicGameObject> row;
        row.Attach(screen->GetUnitListSelectedObject());
        if (auto* member = dynamic_cast<CUnit*>(row.Get())) {
            member->AddRef();
            return member;
        }
        // No member chosen: the army casts as a whole where the spell lets it.
        if (spell != nullptr && spell->CasterCanBeArmy() != 0 && armyFlag != nullptr) {
            *armyFlag = 1;
        }
    }
    SmartPtr<CBasicGameObject> selected;
    selected.Attach(screen->GetSelectedObject());
    auto* unit = dynamic_cast<CUnit*>(selected.Get());
    if (unit != nullptr) {
        unit->AddRef();
    }
    return unit;
}

void CMainMapViewWindow::SetSpellTargetInfo(const CSpellDef* spell)
{
    if (spell == nullptr) {
        m_SpellScope = 0;
        m_SpellRadius = 0;
        return;
    }
    m_SpellScope = spell->GetUnitAppSpecifier();
    m_SpellRadius = int32_t(spell->GetRadius());
    // A single unit of the tile takes the spell: which one, when several
    // qualify, is the player's to choose.
    m_NeedsUnitTarget = m_SpellRadius <= 0 && m_SpellScope == CSpellDef::UNIT_APP_APPLY_TO_FIRST &&
                                CSpellWorldTargetRules::IsUnitTargetType(spell->GetSpellTargetType())
                            ? 1
                            : 0;
}

int32_t CMainMapViewWindow::BeginSpellTargeting()
{
    if (GetSpellRepository() == nullptr) {
        return 0;
    }
    SetSpellTargetMode();
    // No tile counts as tested until the mouse moves: the click casts on
    // the highlight's tile, which the first move puts under the cursor and
    // tests for this spell (even a tile the mouse never left).
    m_HoverTileValid = 0;
    m_SpellReason.clear();
    GetMainMapViewShared().hasHoveredTile = false;
    SmartPtr<CSpellDef> spell;
    spell.Attach(FindViewSpell(m_SpellName));
    int32_t range = -1;
    SmartPtr<CUnit> caster;
    const CWorld* world = GetWorld();
    if (spell) {
        caster.Attach(GetCastingUnit(spell.Get(), nullptr));
        if (world != nullptr) {
            range = int32_t(CSpellWorldTargetRules(*spell, *world).GetRange(caster.Get()));
        }
    }
    SetSpellTargetInfo(spell.Get());
    ShowTileHighlight();
    SetHighlightRadius(m_SpellRadius);
    if (m_TileHighlight && range >= 0) {
        // The ring of the tiles in reach, not a disc.
        m_TileHighlight->SetRadius(range, 0);
        if (caster) {
            m_TileHighlight->SetHidden(false);
            SetTileHighlightTile(caster->GetTileX(), caster->GetTileY(), 1);
        }
        SetTileHighlightColor(SPELL_RANGE_COLOUR);
    }
    // Straight to the draw manager: the next SetCursor still compares with
    // the image the view last recorded.
    GetGameEndShell().SetMapCursor(SPELL_CURSOR_WAND);
    return 0;
}

bool CMainMapViewWindow::TestSpellTarget(int32_t x, int32_t y)
{
    SmartPtr<CSpellDef> spell;
    spell.Attach(FindViewSpell(m_SpellName));
    const CWorld* world = GetWorld();
    if (!spell || world == nullptr) {
        return false;
    }
    SmartPtr<CUnit> caster;
    caster.Attach(GetCastingUnit(spell.Get(), nullptr));
    m_SpellReason.clear();
    CSpellTargetReason reason;
    m_HoverTileValid = CSpellWorldTargetRules(*spell, *world).ValidateTargetTile(caster.Get(), x, y, &reason) != 0;
    m_SpellReason = reason.GetText();
    return m_HoverTileValid != 0;
}

void CMainMapViewWindow::CastSpellAt(int32_t x, int32_t y)
{
    if (m_HoverTileValid == 0) {
        return;
    }
    CSpellRepository* repository = GetSpellRepository();
    SmartPtr<CSpellDef> spell;
    spell.Attach(FindViewSpell(m_SpellName));
    int32_t armyFlag = 0;
    SmartPtr<CUnit> caster;
    caster.Attach(GetCastingUnit(spell.Get(), &armyFlag));
    if (!caster || !spell || repository == nullptr) {
        return;
    }
    SmartPtr<CUnit> target;
    if (m_NeedsUnitTarget != 0) {
        std::vector<CBasicGameObject*> found;
        CIsUnitValidSpellTarget valid(caster.Get(), spell.Get(), &found);
        if (CSectorMapper* mapper = GetSectorMapper()) {
            mapper->VisitObjectsAtTile(x, y, &valid);
        }
        // One unit alone takes the spell at once; an army stands on the map
        // as its leader, and its members are candidates too.
        auto* only = found.size() == 1 ? dynamic_cast<CUnit*>(found.front()) : nullptr;
        const bool army = only != nullptr && only->IsArmy();
        if (valid.GetCount() <= 1 && !army) {
            m_NeedsUnitTarget = 0;
            if (!found.empty()) {
                target = SmartPtr<CUnit>(dynamic_cast<CUnit*>(found.front()));
            }
        }
        for (CBasicGameObject* object : found) {
            object->Release();
        }
    }
    if (m_NeedsUnitTarget != 0) {
        // Several units could take it: the army unit list lets the player pick.
        OpenCastSpellOnArmy(caster.Get(), m_SpellName.c_str(), x, y, armyFlag);
    } else if (target) {
        repository->CastSpellAtObject(caster.Get(), m_SpellName.c_str(), armyFlag, target.Get(), 1, 0);
    } else {
        repository->CastSpellAtTile(caster.Get(), m_SpellName.c_str(), x, y, armyFlag, 1, 0);
    }
}

void CMainMapViewWindow::EndSpellTargeting()
{
    SetDefaultMode();
    if (m_TileHighlight && !IsMapOptionOn(MAP_OPTION_HIGHLIGHT_CURSOR, true)) {
        HideTileHighlight();
        m_TileHighlight->SetHidden(true);
    }
    SetHighlightRadius(0);
    m_Caster.Reset();
    // The spell goes with the mode: the hover tests no tile for it after.
    m_SpellName.clear();
    m_SpellReason.clear();
    m_HoverTileValid = 0;
    GetGameEndShell().SetMapCursor(SPELL_CURSOR_ARROW);
}
