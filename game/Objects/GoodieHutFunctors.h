#pragma once

#include "engine/BasicGameObjectFunctor.h"

#include <cstdint>
#include <vector>

class CBasicGameObject;
class CGoodieHut;

// The sector mapper's test for goodie huts of one type: a registered, live
// hut (kind 9) whose type's name hash is the key (a hut without a type has
// the key -1). Test counts every hut it accepts; Visit also appends it, with
// a reference, to the output when one is given.
//
// Threads: the caller's, while the mapper walks its objects.
class CFindGoodieHutsOfType : public IBasicGameObjectBaseFunctor
{
public:
    // output is borrowed and may be null.
    CFindGoodieHutsOfType(int32_t typeKey, std::vector<CGoodieHut*>* output);

    bool Test(CBasicGameObject* object) override;
    void Visit(CBasicGameObject* object) override;

    int32_t GetCount() const { return m_Count; }

private:
    int32_t m_TypeKey;
    std::vector<CGoodieHut*>* m_Output;
    int32_t m_Count = 0;
};
