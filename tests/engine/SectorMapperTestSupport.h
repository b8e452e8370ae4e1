#pragma once

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"

#include <gtest/gtest.h>

#include <vector>

// A map object the tests place on a mapper: selectable on demand, nothing
// else added.
class CTestMapObject : public CBasicGameObject
{
public:
    bool IsSelectable() const override { return m_Selectable; }

    bool m_Selectable = true;
};

using TestObjectPtr = SmartPtr<CTestMapObject>;

// The default grid: 64 x 64 tiles of 100 units, sectors of 16 x 16 tiles,
// 4 x 4 sectors. The fixture holds one reference on every object it
// places; the mapper's filings add theirs.
class CSectorMapperFixture : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(m_Mapper.Initialize(100, 100, 16, 16, 4, 4), S_OK); }

    CTestMapObject* Place(int32_t kind, int32_t owner, int32_t tileX, int32_t tileY)
    {
        TestObjectPtr object(new CTestMapObject());
        object->SetKind(kind);
        object->SetOwner(owner);
        object->SetSectorMapper(&m_Mapper);
        object->SetTilePosition(tileX, tileY, 0.0f, 0.0f, false);
        m_Objects.push_back(object);
        return object.Get();
    }

    // Releases the references a query handed out.
    static void ReleaseAll(std::vector<CBasicGameObject*>& objects)
    {
        for (CBasicGameObject* object : objects) {
            object->Release();
        }
        objects.clear();
    }

    CSectorMapper m_Mapper;
    std::vector<TestObjectPtr> m_Objects;
};
