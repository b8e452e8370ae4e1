#pragma once

// What the effect registry's tests share: the registry emptied around each
// test, and the factory of the effect definitions alone.

#include "engine/Data/DataDefFactory.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"

#include <gtest/gtest.h>

#include <string>

// The registry empty before and after each test.
class CEffectRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearEffectSequencers(); }
    void TearDown() override { ClearEffectSequencers(); }
};

// The factory of the effect definitions alone: sequencers from the
// registry, their blueprints from the sequencer, as the game's factory
// makes them.
class CScopedEffectFactory
{
public:
    CScopedEffectFactory() : m_Previous(GetDataDefFactory()) { SetDataDefFactory(&Create); }
    ~CScopedEffectFactory() { SetDataDefFactory(m_Previous); }
    CScopedEffectFactory(const CScopedEffectFactory&) = delete;
    CScopedEffectFactory& operator=(const CScopedEffectFactory&) = delete;

private:
    static CDataDefObject* Create(const char* tag, const char* name, CDataDefObject* parent)
    {
        if (std::string(tag) == CEffectSequencerBlueprint::TAG) {
            return GetOrCreateEffectSequencer(name);
        }
        if (parent == nullptr) {
            return nullptr;
        }
        CDataDefObject* child = parent->CreateChild(tag, name);
        if (child != nullptr) {
            parent->AddChild(child);
        }
        return child;
    }

    DataDefFactoryFn m_Previous;
};
