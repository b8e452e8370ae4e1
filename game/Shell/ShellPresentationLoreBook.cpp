// The shell's presentation of the lore book: what the model asks of it.
#include "game/Shell/ShellPresentation.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/TechData.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/Shell/HelpOpeners.h"
#include "game/Shell/LoreBookOpeners.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/World.h"

void CShellPresentation::OpenLoreBookEntry(CBasicGameObject* subject)
{
    OpenLoreBookForMapObject(subject);
}

void CShellPresentation::RefreshLoreBook()
{
    RefreshLoreBookPopup();
}

// The research screens ask from over the kingdom window: the article goes
// right behind it.
void CShellPresentation::OpenLoreBookForTech(const char* techName)
{
    // The tech manager belongs to the local player, so world, player and manager are walked in
    // turn. A missing link makes the rest null, and the single test of techs below covers all
    // three.
    CWorld* world = GetWorld();
    CPlayer* player = world != nullptr ? world->GetLocalPlayer() : nullptr;
    CTechManager* techs = player != nullptr ? player->GetTechManager() : nullptr;
    if (techs == nullptr || techName == nullptr) {
        return;
    }
    SmartPtr<CTechData> tech;
    tech.Attach(techs->FindTechByName(techName));
    // The lookup result goes on unchecked: a name that matches no tech is left to OpenHelpOnTech.
    OpenHelpOnTech(tech.Get(), 1);
}

void CShellPresentation::OpenLoreBookForImprovementType(const char* typeName)
{
    // Improvement types come from a registry function and not from a player, so the name is the
    // only thing to check and this works without a world.
    if (typeName == nullptr) {
        return;
    }
    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName(typeName));
    OpenHelpOnImprovement(type.Get(), 1);
}

void CShellPresentation::OpenLoreBookForSpell(const char* spellName)
{
    // Spells too are found without a world or local player; only the repository has to exist.
    CSpellRepository* spells = GetSpellRepository();
    if (spells == nullptr || spellName == nullptr) {
        return;
    }
    SmartPtr<CSpellDef> spell;
    spell.Attach(spells->FindSpell(spellName));
    OpenHelpOnSpell(spell.Get(), 1);
}
