#pragma once

#include "engine/Data/DataDefFactory.h"
#include "engine/Data/DataDefObject.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"

#include <cstring>
#include <string>

// A factory of the few tags these tests read, installed for one scope: the
// global record for "OrvaneDefs", the parent's own children for every other
// tag, stamped and offered to the parent as the registry's factory does.
class CScopedDefsTestFactory
{
public:
    CScopedDefsTestFactory() : m_Previous(GetDataDefFactory()) { SetDataDefFactory(&Create); }
    ~CScopedDefsTestFactory() { SetDataDefFactory(m_Previous); }

    CScopedDefsTestFactory(const CScopedDefsTestFactory&) = delete;
    CScopedDefsTestFactory& operator=(const CScopedDefsTestFactory&) = delete;

private:
    static CDataDefObject* Create(const char* tag, const char* name, CDataDefObject* parent)
    {
        if (tag == nullptr || tag[0] == '\0') {
            return nullptr;
        }
        CDataDefObject* def = nullptr;
        if (std::strcmp(tag, COrvaneDefs::TAG) == 0) {
            def = CreateGlobalDefs();
        } else if (parent != nullptr) {
            def = parent->CreateChild(tag, name);
        }
        if (def == nullptr) {
            return nullptr;
        }
        def->SetTagName(tag);
        def->SetInternalName(name, 0);
        if (parent != nullptr) {
            parent->AddChild(def);
        }
        return def;
    }

    DataDefFactoryFn m_Previous;
};

// Reads an XML text through the definition reader; the global record it
// makes stays the global one (release it with ReleaseGlobalDefs).
inline HRESULT ReadDefsXml(const std::string& text)
{
    CScopedDefsTestFactory factory;
    return GenericLoadXMLBuffer(text.data(), text.size(), "test.xml", nullptr, nullptr, 0);
}

// Releases the global record when the test ends, whatever it left.
class CGlobalDefsScope
{
public:
    CGlobalDefsScope() = default;
    ~CGlobalDefsScope() { ReleaseGlobalDefs(); }
    CGlobalDefsScope(const CGlobalDefsScope&) = delete;
    CGlobalDefsScope& operator=(const CGlobalDefsScope&) = delete;
};
