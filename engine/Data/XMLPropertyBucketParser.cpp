/*
 * Fills a property bucket from an XML subtree as a pugixml tree walker: traverse calls begin on
 * the start node, for_each on each descendant and end last. The bucket is cleared first and told
 * of the change once, after the walk.
 */
#include "engine/Data/XMLPropertyBucketParser.h"

#include <string>

CXMLPropertyBucketParser::CXMLPropertyBucketParser(IXMLPropertyBucket* target, bool qualify)
    : m_Target(target != nullptr ? target : &m_OwnBucket), m_Qualify(qualify)
{
}

bool CXMLPropertyBucketParser::begin(pugi::xml_node& node)
{
    m_Target->Clear();
    ApplyAttributes(node);
    return true;
}

bool CXMLPropertyBucketParser::for_each(pugi::xml_node& node)
{
    // An element without children is passed over, attributes included. Returning true keeps the
    // walk going; false would end it.
    if (node.type() != pugi::node_element || !node.first_child()) {
        return true;
    }
    const pugi::xml_node first = node.first_child();
    if (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata) {
        m_Target->SetTextValue(node.name(), first.value());
    }
    ApplyAttributes(node);
    return true;
}

bool CXMLPropertyBucketParser::end(pugi::xml_node& node)
{
    // The bucket that was filled is the one told, whether given or our own.
    m_Target->OnChanged();
    return true;
}

void CXMLPropertyBucketParser::ApplyAttributes(const pugi::xml_node& node)
{
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        if (attribute.name()[0] == '\0' || attribute.value()[0] == '\0') {
            continue;
        }
        // With qualifying, attribute "Left" of element "Window" is stored as "Window|Left",
        // otherwise as "Left".
        if (m_Qualify) {
            const std::string name = std::string(node.name()) + "|" + attribute.name();
            m_Target->SetTextValue(name.c_str(), attribute.value());
        } else {
            m_Target->SetTextValue(attribute.name(), attribute.value());
        }
    }
}
