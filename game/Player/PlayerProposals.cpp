// A proposal of marriage that a non-player character turns down.
#include "game/Player/Player.h"

#include "engine/Core/CheckedFormat.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/Defs/FlavorTextTagReplacer.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"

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
