#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

class CDataDefObject;

// Walks one top-level element of a definition document and its descendants,
// creating definitions through the factory and handing fields to the
// definition they belong to (see GenericXMLLoader.h for the reading rules).
//
// Each open definition remembers the depth of the element that made it, and
// leaving that depth closes it. So an element that made no definition (an
// unknown tag without a name, a factory refusal) never costs the enclosing
// definition its place: the fields after it still go to their owner.
//
// Every definition on the stack holds a reference, which the walker releases
// when it closes it or is destroyed; the output list gets one reference of
// its own per definition created.
//
// Threads: one walk, one thread.
class CGenericXMLWalker : public pugi::xml_tree_walker
{
public:
    // A non-null start definition is the bottom of the stack; it receives the
    // fields of the walked element. The list may be null. The source path is
    // one PoolDefText gave.
    CGenericXMLWalker(CDataDefObject* start, std::vector<CDataDefObject*>* output,
                      const std::string& pooledSourcePath, int32_t origin);
    ~CGenericXMLWalker() override;

    CGenericXMLWalker(const CGenericXMLWalker&) = delete;
    CGenericXMLWalker& operator=(const CGenericXMLWalker&) = delete;

    bool begin(pugi::xml_node& node) override;
    bool for_each(pugi::xml_node& node) override;

private:
    struct SOpenDef
    {
        CDataDefObject* def;   // one reference
        int depth;             // of the element that made it; 0 for the walked element
    };

    // Gives the new definition the source path and origin and records it in
    // the output list (with a reference for the list).
    void AdoptCreated(CDataDefObject* def);
    // The definition that receives fields now: the innermost open one.
    CDataDefObject* GetOwner() const;
    void ApplyAttributes(const pugi::xml_node& node);

    std::vector<SOpenDef> m_Open;
    std::vector<CDataDefObject*>* m_Output;
    const std::string& m_SourcePath;   // pooled
    int32_t m_Origin;
};
