#pragma once

#include "engine/BasicGameObjectFunctor.h"

#include <cstdint>
#include <string>
#include <vector>

class CBasicGameObject;
class CResourceHoard;

// The sector mapper's test for hoards of one resource kind: a registered
// hoard (kind 13), or a shard (kind 12) when shards are asked for, whose
// type's "Type" word equals the kind name exactly. Test counts every hoard
// it accepts; Visit also appends it, with a reference, to the output when
// one is given.
//
// Threads: the caller's, while the mapper walks its objects.
class CFindResourcesHoardsOfResourceType : public IBasicGameObjectBaseFunctor
{
public:
    // output is borrowed and may be null.
    CFindResourcesHoardsOfResourceType(const char* kindName, std::vector<CResourceHoard*>* output,
                                       bool includeShards);

    bool Test(CBasicGameObject* object) override;
    void Visit(CBasicGameObject* object) override;

    int32_t GetCount() const { return m_Count; }

private:
    std::string m_KindName;
    std::vector<CResourceHoard*>* m_Output;
    int32_t m_Count = 0;
    bool m_IncludeShards;
};

// What CWorld::CountResourceHoards runs over each hoard and shard.
class IResourceHoardFunctorHelper
{
public:
    virtual ~IResourceHoardFunctorHelper() = default;
    // 1 when the hoard counts; the base counts every hoard.
    virtual int Apply(CResourceHoard* hoard) { return 1; }
    virtual bool Test(CResourceHoard* hoard) { return false; }
};

// The computer players' sweep: every registered hoard in the player's
// territory gets a harvesting improvement of the player's
// (PerformAction 2).
class CBuildImprovementOnResourceIfInMyTerritoryFunctor : public IResourceHoardFunctorHelper
{
public:
    explicit CBuildImprovementOnResourceIfInMyTerritoryFunctor(int32_t playerIndex) : m_PlayerIndex(playerIndex) {}

    int Apply(CResourceHoard* hoard) override;

private:
    int32_t m_PlayerIndex;
};
