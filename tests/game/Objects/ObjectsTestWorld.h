#pragma once

#include "engine/BasicGameObject.h"
#include "engine/SceneNode.h"
#include "game/Objects/IWorldQueries.h"
#include "game/Objects/SelectableObject.h"
#include "game/Objects/SelectionCursorNode.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A city of the test world: only what the world queries hand out.
struct STestCity
{
    int32_t id = -1;
    int32_t owner = -1;
    int32_t x = 0;
    int32_t y = 0;
};

// A stack marker as the world was asked to show it.
struct SStackMarker
{
    int32_t count = 0;
    int32_t owner = -1;
};

// A world for the map objects' tests: players, cities, continents and roads
// set by hand; records stack markers. Installs itself for the life of the
// test.
class CTestWorld : public IWorldQueries
{
public:
    CTestWorld() { SetWorldQueries(this); }
    ~CTestWorld() override { SetWorldQueries(nullptr); }

    bool GetPlayerDisplayColor(int32_t player, uint32_t& argb) const override
    {
        auto found = m_Colours.find(player);
        if (found == m_Colours.end()) {
            return false;
        }
        argb = found->second;
        return true;
    }
    int32_t GetPlayerMaxArmySize(int32_t) const override { return m_MaxArmySize; }

    // Cities are the addresses of m_Cities' entries; no references to keep.
    int32_t GetCityCount() const override { return int32_t(m_Cities.size()); }
    CCity* GetCity(int32_t index) const override
    {
        if (index < 0 || index >= int32_t(m_Cities.size())) {
            return nullptr;
        }
        ++m_CityRefs;
        return ToCity(&m_Cities[size_t(index)]);
    }
    CCity* GetCityByID(int32_t cityId) const override
    {
        for (const STestCity& city : m_Cities) {
            if (cityId != -1 && city.id == cityId) {
                ++m_CityRefs;
                return ToCity(&city);
            }
        }
        return nullptr;
    }
    void ReleaseCity(CCity* city) const override
    {
        if (city != nullptr) {
            --m_CityRefs;
        }
    }
    int32_t GetCityOwner(const CCity* city) const override { return FromCity(city)->owner; }
    void GetCityTile(const CCity* city, int32_t& x, int32_t& y) const override
    {
        x = FromCity(city)->x;
        y = FromCity(city)->y;
    }

    // Columns from m_ContinentSplitX on lie on continent 2, the rest on 1.
    int32_t GetTileContinentID(int32_t x, int32_t) const override { return x >= m_ContinentSplitX ? 2 : 1; }
    bool HasTileTerrainVariant(int32_t x, int32_t y) const override { return m_BareTiles.count({x, y}) == 0; }
    const char* GetTerrainTypeName(int32_t) const override { return nullptr; }

    CBasicGameObject* GetObjectByKindAndID(int32_t, int32_t) const override { return nullptr; }
    bool IsUnitInArmy(const CBasicGameObject* unit) const override { return m_InArmy.count(unit) != 0; }
    int32_t GetUnitListenerID(const CBasicGameObject* unit) const override
    {
        auto found = m_Listeners.find(unit);
        return found != m_Listeners.end() ? found->second : -1;
    }
    bool IsUnitInTransit(const CBasicGameObject* unit) const override { return m_InTransit.count(unit) != 0; }
    int32_t GetImprovementCityID(const CBasicGameObject*) const override { return m_ImprovementCity; }

    void SetStackMarker(int32_t x, int32_t y, int32_t count, int32_t owner, CSceneNode*) override
    {
        m_Markers[{x, y}] = SStackMarker{count, owner};
    }
    void RemoveStackMarker(int32_t x, int32_t y) override { m_Markers.erase({x, y}); }
    void RefreshWildlandsInfluence() override { ++m_WildlandsRefreshes; }

    static CCity* ToCity(const STestCity* city) { return reinterpret_cast<CCity*>(const_cast<STestCity*>(city)); }
    static const STestCity* FromCity(const CCity* city) { return reinterpret_cast<const STestCity*>(city); }

    std::map<int32_t, uint32_t> m_Colours;
    int32_t m_MaxArmySize = 0;
    std::vector<STestCity> m_Cities;
    mutable int32_t m_CityRefs = 0;
    int32_t m_ContinentSplitX = 1000;
    std::set<std::pair<int32_t, int32_t>> m_BareTiles;
    std::set<const CBasicGameObject*> m_InArmy;
    std::map<const CBasicGameObject*, int32_t> m_Listeners;
    std::set<const CBasicGameObject*> m_InTransit;
    int32_t m_ImprovementCity = -1;
    std::map<std::pair<int32_t, int32_t>, SStackMarker> m_Markers;
    int32_t m_WildlandsRefreshes = 0;
};

// A selectable object of a given kind and owner.
class CTestSelectable : public CSelectableObject
{
public:
    explicit CTestSelectable(int32_t kind = 1, int32_t owner = -1)
    {
        SetKind(kind);
        if (owner != -1) {
            SetOwner(owner);
        }
    }
};

// A selection ring that remembers its tint and placement.
class CRecordingCursor : public CSelectionCursorNode
{
public:
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override { m_Name = name != nullptr ? name : ""; }
    void SetHidden(bool hidden) override { m_Hidden = hidden; }
    bool IsHidden() const override { return m_Hidden; }
    CSceneNode* GetParent() const override { return m_Parent; }
    void AddChild(CSceneNode*) override {}
    void RemoveChild(CSceneNode*) override {}
    bool HasSameName(const CSceneNode* other) const override { return m_Name == other->GetName(); }
    void SetWorldMatrix(const float* matrix) override
    {
        for (int i = 0; i < 16; ++i) {
            m_Matrix[i] = matrix[i];
        }
    }
    void SetTint(float red, float green, float blue, float alpha) override
    {
        m_Tint[0] = red;
        m_Tint[1] = green;
        m_Tint[2] = blue;
        m_Tint[3] = alpha;
    }

    std::string m_Name;
    bool m_Hidden = false;
    CSceneNode* m_Parent = nullptr;   // borrowed: set by CTestSectorNode
    float m_Matrix[16] = {};
    float m_Tint[4] = {};
};

// A sector's scene node holding rings as children, one reference each.
class CTestSectorNode : public CSceneNode
{
public:
    ~CTestSectorNode() override
    {
        for (CSceneNode* child : m_Children) {
            child->Release();
        }
    }
    const char* GetName() const override { return "sector"; }
    void SetName(const char*) override {}
    void SetHidden(bool) override {}
    bool IsHidden() const override { return false; }
    CSceneNode* GetParent() const override { return nullptr; }
    void AddChild(CSceneNode* child) override
    {
        child->AddRef();
        m_Children.push_back(child);
        if (auto* cursor = dynamic_cast<CRecordingCursor*>(child)) {
            cursor->m_Parent = this;
        }
    }
    void RemoveChild(CSceneNode* child) override
    {
        for (size_t i = 0; i < m_Children.size(); ++i) {
            if (m_Children[i] == child) {
                m_Children.erase(m_Children.begin() + long(i));
                if (auto* cursor = dynamic_cast<CRecordingCursor*>(child)) {
                    cursor->m_Parent = nullptr;
                }
                child->Release();
                return;
            }
        }
    }
    bool HasSameName(const CSceneNode*) const override { return false; }
    void SetWorldMatrix(const float*) override {}

    std::vector<CSceneNode*> m_Children;
};
