// Proposals of marriage: the refusal of a character proposed to, and the wedding scene.
#include "game/Player/Player.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/Defs/CutScene/MiniCutSceneData.h"
#include "game/Defs/FlavorTextTagReplacer.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/IGameContext.h"

#include <new>
#include <string>

namespace
{
// A character that has served fewer turns than this under a player answers
// as one just met.
constexpr int32_t PROPOSAL_JUST_MET_TURNS = 4;

std::string FormatProposalFigure(const char* what, float value)
{
    return FormatCheckedText(what, "%.1f", "%.1f", {SFormatArg::Float(double(value))});
}
} // namespace

void CPlayer::ShowProposalRejected(CUnit* unit)
{
    if (unit == nullptr) {
        return;
    }
    CFlavorText_GenericTagReplacer replacer;
    replacer.SetTagText("[LEVEL]", FormatProposalFigure("proposal level", float(unit->GetLevel())).c_str());
    replacer.SetTagText("[REPUTATION]",
                        FormatProposalFigure("proposal reputation", GetProposalReputation()).c_str());
    const char* topic =
        unit->GetServiceTurns() < PROPOSAL_JUST_MET_TURNS ? "RejectedProposal_JustMet" : "RejectedProposal";
    std::string text;
    if (CFlavorTextManager* manager = GetFlavorTextManager()) {
        manager->GetFlavorText(topic, text, this, this, unit, &replacer);
    }
    GetGamePresentation().ShowPlayerMessageWindow(GetPlayerIndex(), text.c_str(), unit);
}

int32_t CPlayer::ShowMiniCutscene(const char* scene, const char* titleKey, const char* textKey, CUnit* unit)
{
    if (GetGameContext().IsCampaign()) {
        return 0;
    }
    // A record of its own for this showing, gone with the last reference.
    SmartPtr<CMiniCutSceneData> record(new (std::nothrow) CMiniCutSceneData());
    if (!record) {
        return 0;
    }
    record->SetKeepAlive(0);
    record->SetField("FirstTimeEncounterCutscene_Kingdom", scene);
    record->SetField("FirstTimeEncounterCutscene_TitleTag", titleKey);
    record->SetField("FirstTimeEncounterCutscene_TextTag", textKey);
    GetGamePresentation().ShowMiniCutScene(GetPlayerIndex(), *record, unit);
    return 1;
}
