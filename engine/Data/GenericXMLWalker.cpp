#include "engine/Data/GenericXMLWalker.h"

#include "engine/Core/DebugLog.h"
#include "engine/Data/DataDefFactory.h"
#include "engine/Data/DataDefObject.h"
#include "engine/Data/DefinitionFieldContext.h"
#include "engine/Data/XMLTextCoding.h"

#include <cstring>

namespace
{
// Elements the reader never takes: the checksum block's lists and anything
// a writer marked as not for parsing.
bool IsPassedOver(const pugi::xml_node& node)
{
    // The first letter spares the comparisons on nearly every element, and
    // most elements have no attribute to look through.
    const char* name = node.name();
    if ((name[0] == 'I' && std::strcmp(name, "Ignore") == 0) ||
        (name[0] == 'T' && std::strcmp(name, "Translate") == 0)) {
        return true;
    }
    return node.first_attribute() && node.attribute("NoParse");
}
} // namespace

CGenericXMLWalker::CGenericXMLWalker(CDataDefObject* start, std::vector<CDataDefObject*>* output,
                                     const std::string& pooledSourcePath, int32_t origin)
    : m_Output(output), m_SourcePath(pooledSourcePath), m_Origin(origin)
{
    if (start != nullptr) {
        start->AddRef();
        m_Open.push_back({start, 0});
    }
}

CGenericXMLWalker::~CGenericXMLWalker()
{
    while (!m_Open.empty()) {
        m_Open.back().def->Release();
        m_Open.pop_back();
    }
}

bool CGenericXMLWalker::begin(pugi::xml_node& node)
{
    const pugi::xml_node_type type = node.type();
    const bool handled = type == pugi::node_element || type == pugi::node_pcdata || type == pugi::node_cdata;
    // The walked element's own attributes (its "InternalName" aside, which
    // named it) are never applied: they describe the container, not a field.
    return handled && node.first_child();
}

bool CGenericXMLWalker::for_each(pugi::xml_node& node)
{
    if (node.type() != pugi::node_element) {
        return true;
    }
    // pugixml counts the walked element's children as depth 0.
    const int nodeDepth = depth() + 1;
    // Close every definition opened at this depth or below it: the walk has
    // left those elements. One that made no definition opened nothing, so it
    // cannot take the enclosing definition's place with it; and the children
    // of an element passed over go to the definition enclosing it, never to
    // the sibling before it.
    while (!m_Open.empty() && m_Open.back().depth >= nodeDepth) {
        m_Open.back().def->Release();
        m_Open.pop_back();
    }
    // Empty elements and elements with attributes only add nothing.
    const pugi::xml_node first = node.first_child();
    if (!first || IsPassedOver(node)) {
        return true;
    }
    // The document comes uncleaned: each element is visited once, so each
    // value read is cleaned once, here, before anything reads it.
    CleanDefinitionXMLAttributes(node);
    CleanDefinitionXMLValue(first);

    if (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata) {
        if (CDataDefObject* owner = GetOwner()) {
            const CDefinitionFieldScope field(m_SourcePath, node.name());
            owner->SetField(node.name(), first.value());
        }
    } else {
        const char* name = node.attribute("InternalName").value();
        CDataDefObject* owner = GetOwner();
        if (CDataDefObject* def = CreateDataDefThroughFactory(node.name(), name, owner)) {
            AdoptCreated(def);
            if (owner == nullptr && *name == '\0') {
                // A definition of its own is found by its name; the factory
                // made one up, which no other definition knows.
                DebugMessage("WARNING: %s: a %s has no InternalName; it is known as '%s'", m_SourcePath.c_str(),
                             node.name(), def->GetInternalName());
            }
            // The factory's reference becomes the stack's.
            m_Open.push_back({def, nodeDepth});
        }
    }
    ApplyAttributes(node);
    return true;
}

void CGenericXMLWalker::AdoptCreated(CDataDefObject* def)
{
    def->SetPooledSourceFile(m_SourcePath);
    def->SetOrigin(m_Origin);
    if (m_Output != nullptr) {
        def->AddRef();
        m_Output->push_back(def);
    }
}

CDataDefObject* CGenericXMLWalker::GetOwner() const
{
    return m_Open.empty() ? nullptr : m_Open.back().def;
}

void CGenericXMLWalker::ApplyAttributes(const pugi::xml_node& node)
{
    // A definition element's attributes go to the new definition; a field
    // element's to the definition that holds the field.
    CDataDefObject* owner = GetOwner();
    if (owner == nullptr) {
        return;
    }
    // Walked by hand: most elements have no attribute, and the range's
    // iterators cost calls into the library even then.
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        if (attribute.name()[0] != '\0' && attribute.value()[0] != '\0') {
            const CDefinitionFieldScope field(m_SourcePath, attribute.name());
            owner->SetField(attribute.name(), attribute.value());
        }
    }
}
