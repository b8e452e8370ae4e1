#include "game/Screens/Research/ResearchTreeLayoutInput.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"

#include <utility>

namespace
{
// A prerequisite of the tree is kept; one that is defined but outside the
// tree draws nothing and is left out; one defined nowhere is kept for the
// layout to warn about.
bool KeepsPrerequisite(const CTechManager& manager, const std::string& name)
{
    if (manager.HasTech(name.c_str()) != 0) {
        return true;
    }
    SmartPtr<CTechData> defined;
    defined.Attach(FindTechData(name.c_str()));
    return !defined;
}
}

void FillResearchLayoutInput(const CTechManager& manager, SResearchLayoutInput& input)
{
    manager.GetTechsByCategoryAndTier(input.levelMaps);
    input.techs.clear();
    input.techs.reserve(manager.GetTechs().size());
    for (const CTechData* tech : manager.GetTechs()) {
        SResearchLayoutTech entry;
        entry.name = tech->GetInternalName();
        entry.category = manager.GetTechCategoryIndex(tech->GetInternalName());
        CTechManager::DepthMap levels;
        entry.ownLevel = manager.ComputeTechDepth(levels, tech, 0, 1, entry.category);
        for (int32_t i = 0; i < tech->GetPrereqCount(); ++i) {
            const CPrereqType* prereq = tech->GetPrereq(i);
            if (prereq != nullptr && prereq->GetKind() == CPrereqType::KIND_TECH &&
                KeepsPrerequisite(manager, prereq->GetAttribute())) {
                entry.prerequisites.push_back(prereq->GetAttribute());
            }
        }
        input.techs.push_back(std::move(entry));
    }
}
