/*
 * Picks the huts of one type out of the objects a sector mapper walks. Visit runs Test itself, so
 * calling both for one object counts it twice. Whoever holds the output list must release the
 * reference that comes with each hut in it.
 */
#include "game/Objects/GoodieHutFunctors.h"

#include "game/Defs/GameObjectKind.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Objects/GoodieHut.h"

CFindGoodieHutsOfType::CFindGoodieHutsOfType(int32_t typeKey, std::vector<CGoodieHut*>* output)
    : m_TypeKey(typeKey)
    , m_Output(output)
{
    // Test checks neither registration nor destruction; these inherited settings state those
    // conditions for the walk.
    m_RegisteredOnly = true;
    m_OwnerFilter = -1;
    m_SkipDestroyed = true;
}

bool CFindGoodieHutsOfType::Test(CBasicGameObject* object)
{
    if (object == nullptr || object->GetKind() != GAME_OBJECT_KIND_GOODIE_HUT) {
        return false;
    }
    const CGoodieHut* hut = dynamic_cast<const CGoodieHut*>(object);
    if (hut == nullptr) {
        return false;
    }
    const CGoodieHutType* type = hut->PeekGoodieHutType();
    if ((type != nullptr ? type->GetNameHash() : -1) != m_TypeKey) {
        return false;
    }
    ++m_Count;
    return true;
}

void CFindGoodieHutsOfType::Visit(CBasicGameObject* object)
{
    if (Test(object) && m_Output != nullptr) {
        CGoodieHut* hut = static_cast<CGoodieHut*>(object);
        hut->AddRef();
        m_Output->push_back(hut);
    }
}
