#pragma once

#include "engine/Data/DataDefFactory.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"

#include <initializer_list>

// Plain unit stat types of these names (no flags, default 0) for the life
// of one test: a unit computes, adjusts and stores only stats that a stat
// type names. Every definition is unloaded again at the end.
class CTestUnitStatTypes
{
public:
    explicit CTestUnitStatTypes(std::initializer_list<const char*> names) : m_PreviousFactory(GetDataDefFactory())
    {
        RegisterDataDefTypes();
        for (const char* name : names) {
            if (CUnitStatType* type = FindOrCreateUnitStatType(name)) {
                type->Release();
            }
        }
    }
    ~CTestUnitStatTypes()
    {
        UnloadAllDefinitions();
        SetDataDefFactory(m_PreviousFactory);
    }
    CTestUnitStatTypes(const CTestUnitStatTypes&) = delete;
    CTestUnitStatTypes& operator=(const CTestUnitStatTypes&) = delete;

private:
    DataDefFactoryFn m_PreviousFactory = nullptr;
};
