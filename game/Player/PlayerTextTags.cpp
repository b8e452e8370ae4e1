// The texts a player is shown with their bracketed tags filled for it: the
// starting advisor's introduction and the tagged cut-scene message.
#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/Defs/FlavorTextTagReplacer.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <string>

namespace
{
// The name of a unit or the empty text.
std::string NameOf(const CBasicGameObject* object)
{
    return object != nullptr ? object->GetName() : std::string();
}
}

// Marks the unit type as taken and free to recruit, then builds the introduction from this
// player's names and stores it on the type itself. A null type changes nothing.
void CPlayer::SetupNPCIntroduction(CUnitType* npcType)
{
    if (npcType == nullptr) {
        return;
    }
    // Taken: it is no longer offered when advisors are chosen.
    npcType->SetNPCSpawned(1);
    npcType->SetNPCFreeRecruit(1);
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(GetSovereign());

    CFlavorText_GenericTagReplacer replacer;
    replacer.SetTagText("[L_LeaderName]", GetFactionDisplayName());
    // Without a world the tag is never given a value, while the rest of the introduction is still
    // built.
    if (CWorld* world = GetWorld()) {
        replacer.SetTagText("[WorldName]", world->MapName.c_str());
    }
    replacer.SetTagText("[NPCName]", npcType->GetDisplayName().c_str());

    SmartPtr<CFactionConfig> faction;
    faction.Attach(GetFactionConfig());
    // The conditional operator binds last, so the kingdom text needs both a faction and
    // IsKingdom(); a player with no faction config gets "Introduction_Empire".
    const char* textName =
        faction.Get() != nullptr && faction->IsKingdom() ? "Introduction_Kingdom" : "Introduction_Empire";
    std::string text;
    if (CFlavorTextManager* manager = GetFlavorTextManager()) {
        // This player fills both player arguments, as no second player takes part; the sovereign
        // may be null here.
        manager->GetFlavorText(textName, text, this, this, sovereign.Get(), &replacer);
    }
    // Runs even when there is no text manager, in which case the type is given an empty text.
    npcType->SetNPCRecruitmentTextWhenFree(text);
}

void CPlayer::ShowTaggedCutSceneMessage(const char* cutScene, const char* titleName, const char* textName,
                                        CPlayer* otherPlayer, CUnit* unit, const char* extra)
{
    // Campaign games leave before any text is built, so no message is shown.
    if (GetGameContext().IsCampaign()) {
        return;
    }
    CFlavorText_GenericTagReplacer replacer;
    if (CWorld* world = GetWorld()) {
        replacer.SetTagText("[WorldName]", world->MapName.c_str());
    }
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(GetSovereign());
    replacer.SetTagText("[SovereignName]", NameOf(sovereign.Get()).c_str());
    // A player without a faction reads its names as empty texts.
    SmartPtr<CFactionConfig> faction;
    faction.Attach(GetFactionConfig());
    replacer.SetTagText("[ShortFactionName]", faction.Get() != nullptr ? faction->GetShortName().c_str() : "");
    replacer.SetTagText("[LongFactionName]", faction.Get() != nullptr ? faction->GetDisplayName().c_str() : "");
    std::string capitalName;
    {
        // Guards the walk over m_Cities and ends with this block, so the lock is not held during
        // the text lookups and the presentation call. The name is copied out for use after that.
        CRecursiveLockGuard hold(m_CityLock);
        for (const CCity* city : m_Cities) {
            // The first capital found ends the search; with none, [CapitalName] is filled with an
            // empty text.
            if (city != nullptr && city->IsCapital()) {
                // A std::string must not be assigned a null pointer, hence the check.
                capitalName = city->GetName() != nullptr ? city->GetName() : "";
                break;
            }
        }
    }
    replacer.SetTagText("[CapitalName]", capitalName.c_str());
    // Unlike the capital's tag, those of the other player and the unit are set only when the
    // caller passes one.
    if (otherPlayer != nullptr) {
        SmartPtr<CUnit> otherSovereign;
        otherSovereign.Attach(otherPlayer->GetSovereign());
        replacer.SetTagText("[OtherSovereignName]", NameOf(otherSovereign.Get()).c_str());
    }
    if (unit != nullptr) {
        replacer.SetTagText("[UnitName]", NameOf(unit).c_str());
    }
    std::string title;
    std::string body;
    if (CFlavorTextManager* manager = GetFlavorTextManager()) {
        // Title and body share one replacer, so a tag reads the same in both.
        manager->GetFlavorText(titleName, title, this, otherPlayer, unit, &replacer);
        manager->GetFlavorText(textName, body, this, otherPlayer, unit, &replacer);
    }
    GetGamePresentation().ShowCutSceneMessage(cutScene, title.c_str(), body.c_str(), extra);
}
