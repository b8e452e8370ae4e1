#pragma once

#include "engine/BasicGameObjectFunctor.h"

#include <cstdint>
#include <initializer_list>
#include <set>

// Answers whether an object keeps a tile from being empty for a search:
// its kind is one of the set. A city tile counts only while one of its
// four quarters holds a live improvement, so a city's bare ground is empty.
class CDoesObjectMakeTileNonEmptyFunctor : public IBasicGameObjectBaseFunctor
{
public:
    CDoesObjectMakeTileNonEmptyFunctor(std::initializer_list<int32_t> kinds);

    void AddKind(int32_t kind) { m_Kinds.insert(kind); }
    bool HasKinds() const { return !m_Kinds.empty(); }
    bool Test(CBasicGameObject* object) override;

private:
    std::set<int32_t> m_Kinds;
};
