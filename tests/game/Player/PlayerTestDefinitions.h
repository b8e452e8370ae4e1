#pragma once

#include "engine/Data/DataDefFactory.h"
#include "engine/Data/DataDefObject.h"
#include "game/Defs/LogoType.h"
#include "game/Defs/City/CityWallSet.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GenericDataDef.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/TaxRateDef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The definitions a player reads, made for one test as the loader makes
// them: resource types, tax rates, city wall sets, crests and factions are
// created through the definition registry and so stand in the real lists
// the game's lookups search. When the fixture ends, the lists it filled are
// emptied again (every holder must have let go by then: a definition still
// held fails the test) and the global record it made is released.
//
// Declare it before anything that holds its definitions, so that it ends
// last.
class CTestPlayerDefinitions
{
public:
    struct SResource
    {
        int32_t stored = 1;
        int32_t needsUnlock = 0;
    };
    struct SFaction
    {
        std::string shortName;
        int32_t kind = CFactionConfig::KIND_STANDARD;
        std::string logo;      // the crest's internal name; empty for none
        std::string wallSet;   // the default city wall set; empty for none
    };

    CTestPlayerDefinitions() : m_PreviousFactory(GetDataDefFactory()) { RegisterDataDefTypes(); }

    ~CTestPlayerDefinitions()
    {
        EXPECT_EQ(DescribeHeld(), "") << "definitions still held when the test ends";
        for (const std::string& tag : m_Tags) {
            if (IDataDefTypeList* list = GetDataDefTypeListByTag(tag.c_str())) {
                list->DestroyPass();
            }
        }
        if (m_MadeGlobalDefs) {
            ReleaseGlobalDefs();
        }
        SetDataDefFactory(m_PreviousFactory);
    }

    CTestPlayerDefinitions(const CTestPlayerDefinitions&) = delete;
    CTestPlayerDefinitions& operator=(const CTestPlayerDefinitions&) = delete;

    // Borrowed: the list keeps each definition until the fixture ends.
    CResourceType* AddResource(const char* name, SResource info)
    {
        CResourceType* type = Make<CResourceType>(CResourceType::TAG, name);
        type->SetField("Stored", info.stored != 0 ? "1" : "0");
        type->SetField("NeedsToBeUnlocked", info.needsUnlock != 0 ? "1" : "0");
        return type;
    }

    CTaxRateDef* AddTaxRate(const char* name, float rate, float unrest)
    {
        CTaxRateDef* definition = Make<CTaxRateDef>(CTaxRateDef::TAG, name);
        definition->SetField("TaxRate", std::to_string(rate).c_str());
        definition->SetField("Unrest", std::to_string(unrest).c_str());
        return definition;
    }

    CCityWallSet* AddWallSet(const char* name) { return Make<CCityWallSet>("CityWallSet", name); }

    CLogoType* AddLogo(const char* name) { return Make<CLogoType>(CLogoType::TAG, name); }

    CFactionConfig* AddFaction(const char* name, const SFaction& info)
    {
        CFactionConfig* faction = Make<CFactionConfig>("RaceConfig", name);
        faction->SetField("ShortName", info.shortName.c_str());
        faction->SetFactionKind(info.kind);
        faction->SetField("PreferredLogoType", info.logo.c_str());
        faction->SetField("DefaultCityWallSet", info.wallSet.c_str());
        return faction;
    }

    // A definition of no list (an improvement type, say), owned here.
    CDataDefObject* AddPlain(const char* name)
    {
        m_Plain.push_back(std::make_unique<CGenericDataDef>());
        m_Plain.back()->SetInternalName(name, 1);
        return m_Plain.back().get();
    }

    // The global record's "DefaultTaxRateDef" (the record is made here).
    void SetDefaultTaxRate(const char* name)
    {
        COrvaneDefs* defs = CreateGlobalDefs();
        ASSERT_NE(defs, nullptr);
        defs->DefaultTaxRateDef = name;
        defs->Release();
        m_MadeGlobalDefs = true;
    }

    // References held on a definition made here besides its list's own.
    int32_t ExtraReferences(const CDataDefObject* definition) const
    {
        const bool listed = !IsPlain(definition);
        return definition->GetRefCount() - (listed ? 1 : 0);
    }

    // "name xN" for each definition made here that something still holds;
    // empty when every reference came back.
    std::string DescribeHeld() const
    {
        // The test may have emptied the lists itself: only what they still
        // hold is looked at.
        std::vector<CDataDefObject*> listed;
        for (const std::string& tag : m_Tags) {
            if (IDataDefTypeList* list = GetDataDefTypeListByTag(tag.c_str())) {
                list->CollectDefinitions(listed);
            }
        }
        std::string text;
        for (const CDataDefObject* definition : m_Listed) {
            if (std::find(listed.begin(), listed.end(), definition) != listed.end()) {
                AppendHeld(text, definition);
            }
        }
        for (const auto& definition : m_Plain) {
            AppendHeld(text, definition.get());
        }
        return text;
    }

private:
    template <class T>
    T* Make(const char* tag, const char* name)
    {
        CDataDefObject* made = CreateDataDefByTag(tag, name, nullptr);
        T* typed = dynamic_cast<T*>(made);
        if (made != nullptr) {
            made->Release();   // the list keeps its own reference
        }
        if (typed == nullptr) {
            ADD_FAILURE() << "no " << tag << " definition made for " << name;
            return nullptr;
        }
        m_Tags.insert(tag);
        m_Listed.push_back(typed);
        return typed;
    }

    bool IsPlain(const CDataDefObject* definition) const
    {
        for (const auto& plain : m_Plain) {
            if (plain.get() == definition) {
                return true;
            }
        }
        return false;
    }

    void AppendHeld(std::string& text, const CDataDefObject* definition) const
    {
        const int32_t extra = ExtraReferences(definition);
        if (extra != 0) {
            text += std::string(definition->GetInternalName()) + " x" + std::to_string(extra) + " ";
        }
    }

    DataDefFactoryFn m_PreviousFactory;
    std::set<std::string> m_Tags;
    std::vector<CDataDefObject*> m_Listed;   // borrowed from their lists
    std::vector<std::unique_ptr<CGenericDataDef>> m_Plain;
    bool m_MadeGlobalDefs = false;
};
