// The improvements' work at the end of each turn.
#include "game/World/World.h"

#include "game/City/City.h"
#include "game/Objects/Improvement.h"

#include <vector>

void CWorld::ProcessImprovementTurns()
{
    // A step may spawn units or replace improvements: walk a snapshot, each
    // entry held by a reference of its own.
    std::vector<CImprovement*> snapshot;
    {
        CRecursiveLockGuard hold(ImprovementLock);
        snapshot.reserve(Improvements.size());
        for (CImprovement* improvement : Improvements) {
            if (improvement != nullptr && !improvement->IsDestroyed()) {
                improvement->AddRef();
                snapshot.push_back(improvement);
            }
        }
    }
    for (CImprovement* improvement : snapshot) {
        // A city's hub and improvements take their step in the city's turn.
        CCity* city = improvement->GetOwnerCity();
        if (city != nullptr) {
            city->Release();
        } else {
            improvement->ProcessTurn();
        }
        improvement->Release();
    }
}

int32_t CWorld::CountLivingImprovements() const
{
    CRecursiveLockGuard hold(ImprovementLock);
    int32_t count = 0;
    for (const CImprovement* improvement : Improvements) {
        if (improvement != nullptr && !improvement->IsDestroyed()) {
            ++count;
        }
    }
    return count;
}
