/*
 * Filters the world's improvements under their lock into a list stamped with the version read
 * beforehand.
 */
#include "game/World/StatImprovementCopy.h"

#include "game/Objects/Improvement.h"
#include "game/World/World.h"

CStatImprovementCopy::CStatImprovementCopy(const CWorld& world)
    : m_Version(world.ImprovementVersion.load())
{
    CRecursiveLockGuard hold(world.ImprovementLock);
    for (CImprovement* improvement : world.Improvements) {
        if (improvement != nullptr && improvement->HasTypeModifier("Unit", "AdjustUnitStat")) {
            // The reference keeps the entry's pointer valid after the world drops the improvement;
            // the destructor gives it back.
            improvement->AddRef();
            m_Entries.push_back(improvement);
        }
    }
}

CStatImprovementCopy::~CStatImprovementCopy()
{
    for (CImprovement* improvement : m_Entries) {
        improvement->Release();
    }
}
