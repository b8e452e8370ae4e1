/*
 * Supplies the definitions and the type factory that the data tests run against. While a
 * CDataTestFactory exists, its static Create is the installed factory: it picks or makes a
 * definition by tag, stamps tag, type, name and sequence on it, and adds it to its parent.
 * CRecordingDef keeps what it is given so that tests can compare it as text. The factory owns the
 * definitions in m_Listed and deletes them at its end, while reference counts track who is using
 * them.
 */
#pragma once

#include "engine/Data/DataDefFactory.h"
#include "engine/Data/DataDefObject.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/Data/UnknownDataDefObject.h"
#include "engine/Data/ValueCalcWrapper.h"
#include "engine/Data/ValueCalculator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// A definition that records every field it is given, in order, and owns
// children by name.
class CRecordingDef : public CDataDefObject
{
public:
    // Gives back the references AddChild took. The children must still exist at this point, which
    // sets the order in which the factory deletes things.
    ~CRecordingDef() override
    {
        for (CDataDefObject* child : m_Children) {
            child->Release();
        }
    }

    // Matches by name hash alone; the tag plays no part. The child comes back with an added
    // reference that the caller must release, unlike the borrowed results of Find and FindIn.
    CDataDefObject* FindChild(const char* tag, const char* name) override
    {
        for (CDataDefObject* child : m_Children) {
            if (child->GetNameHash() == HashDefName(name)) {
                child->AddRef();
                return child;
            }
        }
        return nullptr;
    }
    // Holds one reference per entry. There is no check for duplicates, so a child added twice is
    // held twice and released twice.
    int AddChild(CDataDefObject* child) override
    {
        child->AddRef();
        m_Children.push_back(child);
        return 1;
    }
    // Appends without replacing, so repeated names stay visible in their order. Both pointers must
    // be non-null because strings are built from them.
    int SetField(const char* name, const char* value) override
    {
        m_Fields.emplace_back(name, value);
        return 1;
    }
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char* path, int flag) override { return E_FAIL; }
    // Drops the recorded fields but keeps name, tag and children, so a definition found again can
    // be refilled at the same address.
    void ClearData() override { m_Fields.clear(); }

    // "name=value" per field, joined by ';', for one-line expectations.
    std::string Fields() const
    {
        std::string text;
        for (const auto& field : m_Fields) {
            // The separator goes in front of every field but the first: Cost 5 and Currency Gold
            // give "Cost=5;Currency=Gold".
            text += (text.empty() ? "" : ";") + field.first + "=" + field.second;
        }
        return text;
    }

    std::vector<std::pair<std::string, std::string>> m_Fields;
    std::vector<CDataDefObject*> m_Children;
};

// A small stand-in for the game's type registry, installed for one test:
// "UnitType" (id 10) and "Room" (id 66) are listed by name and cleared when
// found again; "ValueCalcWrapper" (182) is always new; "Calculate" (108) is
// made by its parent; any other tag becomes an unknown definition when named.
class CDataTestFactory
{
public:
    CDataTestFactory()
    {
        // Create is static and reaches the object through this pointer, so one factory may exist
        // at a time.
        s_Instance = this;
        SetDataDefFactory(&CDataTestFactory::Create);
    }
    ~CDataTestFactory()
    {
        // Uninstalled first, so that Create can't be reached once the instance is gone.
        SetDataDefFactory(nullptr);
        s_Instance = nullptr;
        // Listed definitions go before the unknown ones because a listed parent may still release
        // unknown children in its destructor. Within the list a parent must precede its children
        // for the same reason, as it does when they are created while it is being filled.
        for (CDataDefObject* def : m_Listed) {
            delete def;
        }
        ReleaseUnknownDataDefObjects();
    }
    CDataTestFactory(const CDataTestFactory&) = delete;
    CDataTestFactory& operator=(const CDataTestFactory&) = delete;

    CRecordingDef* Find(const char* tag, const char* name) const
    {
        for (CDataDefObject* def : m_Listed) {
            if (std::strcmp(def->GetTagName(), tag) == 0 && def->GetNameHash() == HashDefName(name)) {
                // The result is borrowed. It is null as well when the first match is not a
                // CRecordingDef, such as a wrapper.
                return dynamic_cast<CRecordingDef*>(def);
            }
        }
        return nullptr;
    }
    size_t CountTag(const char* tag) const
    {
        size_t count = 0;
        for (CDataDefObject* def : m_Listed) {
            count += std::strcmp(def->GetTagName(), tag) == 0 ? 1 : 0;
        }
        return count;
    }
    CValueCalcWrapper* FirstWrapper() const
    {
        for (CDataDefObject* def : m_Listed) {
            if (auto* wrapper = dynamic_cast<CValueCalcWrapper*>(def)) {
                return wrapper;
            }
        }
        return nullptr;
    }

private:
    // Tags are compared exactly, and 0 stands for any tag not listed. The id also indexes
    // m_Counters, so an id above 182 needs a larger array.
    static int32_t TypeOf(const char* tag)
    {
        const std::pair<const char*, int32_t> ids[] = {
            {"UnitType", 10}, {"Room", 66}, {"Calculate", 108}, {"ValueCalcWrapper", 182}};
        for (const auto& id : ids) {
            if (std::strcmp(tag, id.first) == 0) {
                return id.second;
            }
        }
        return 0;
    }

    static CDataDefObject* Create(const char* tag, const char* name, CDataDefObject* parent)
    {
        CDataTestFactory& self = *s_Instance;
        if (tag == nullptr || tag[0] == '\0') {
            return nullptr;
        }
        const int32_t typeID = TypeOf(tag);
        const bool named = name != nullptr && name[0] != '\0';
        CDataDefObject* def = nullptr;
        if (typeID == 0) {
            def = named ? CreateUnknownDataDefObject(tag, name) : nullptr;
        } else if (typeID == 10 || typeID == 66) {
            def = self.Find(tag, named ? name : "");
            // Reuse needs a name: a nameless element gets a new definition whatever the lookup
            // returned.
            if (def != nullptr && named) {
                def->ClearData();
            } else {
                def = new CRecordingDef();
                self.m_Listed.push_back(def);
            }
            // This reference is for the caller; the list's own hold on the definition is not
            // counted.
            def->AddRef();
        } else if (typeID == 182) {
            def = new CValueCalcWrapper();
            self.m_Listed.push_back(def);
            def->AddRef();
        } else if (parent != nullptr) {
            // Without a parent, "Calculate" yields no definition and Create returns null.
            def = parent->CreateChild(tag, name);
        }
        if (def == nullptr) {
            return nullptr;
        }
        // Counts per type and advances for a definition found again too. Unknown tags share slot
        // 0. With Hall as 0 and Closet as 1, the next nameless room becomes "Room 2".
        const int32_t sequence = self.m_Counters[typeID]++;
        def->SetTagName(tag);
        def->SetTypeID(typeID);
        // Without force, a definition found again keeps the spelling of its first name.
        def->SetInternalName(name, 0);
        def->SetSequenceNumber(sequence);
        if (!def->HasInternalName()) {
            char generated[64];
            // A long tag is cut to fit the buffer, which may cost the generated name its number.
            std::snprintf(generated, sizeof(generated), "%s %d", tag, int(sequence));
            def->SetInternalName(generated, 1);
        }
        if (parent != nullptr) {
            // A CRecordingDef parent adds its own reference, so the one returned to the caller
            // stays separate.
            parent->AddChild(def);
        }
        return def;
    }

    static inline CDataTestFactory* s_Instance = nullptr;
    std::vector<CDataDefObject*> m_Listed;
    int32_t m_Counters[183] = {};
};

// Releases the references an output list holds.
inline void ReleaseAll(std::vector<CDataDefObject*>& defs)
{
    // Entries must be non-null. A definition listed twice is released twice, matching one
    // reference per entry.
    for (CDataDefObject* def : defs) {
        def->Release();
    }
    defs.clear();
}

// The first definition of that tag and name in a list, or null; borrowed.
inline CDataDefObject* FindIn(const std::vector<CDataDefObject*>& defs, const char* tag, const char* name)
{
    for (CDataDefObject* def : defs) {
        // Both comparisons are case-sensitive, unlike the name hash used by
        // CDataTestFactory::Find.
        if (std::strcmp(def->GetTagName(), tag) == 0 && std::strcmp(def->GetInternalName(), name) == 0) {
            return def;
        }
    }
    return nullptr;
}
