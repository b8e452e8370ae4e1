/*
 * Puts a dynasty member's portrait into a medallion, or empties the medallion when there is none
 * to show.
 */
#include "game/Screens/DynastyPortrait.h"

#include "engine/Core/DebugLog.h"
#include "game/Player/DynastyMember.h"
#include "game/Screens/MedallionBox.h"

#include <string>

void ShowDynastyPortrait(CMedallionBox* box, const CDynastyMember* member, const char* owner)
{
    if (box == nullptr) {
        return;
    }
    if (member == nullptr) {
        box->SetDynastyMember(nullptr);
        return;
    }
    std::string portrait;
    member->GetPortraitImage(portrait);
    // The image name is fetched only for this test; the box is given the member itself.
    if (portrait.empty()) {
        EchoDebugMessage("WARNING: %s: dynasty member '%s' has no portrait; the medallion stays empty",
                         owner != nullptr ? owner : "dynasty", member->GetName().c_str());
        box->SetDynastyMember(nullptr);
        return;
    }
    box->SetDynastyMember(member);
}
