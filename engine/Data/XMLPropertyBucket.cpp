/*
 * Copies a bucket's name and value pairs from another and writes them out as XML child elements,
 * with a hook that tells derived classes about new content.
 */
#include "engine/Data/XMLPropertyBucket.h"

IXMLPropertyBucket::~IXMLPropertyBucket() = default;

void IXMLPropertyBucket::Assign(const IXMLPropertyBucket& other)
{
    // Assigning a bucket to itself skips the copy but still calls OnChanged.
    if (&other != this) {
        m_Values = other.m_Values;
    }
    OnChanged();
}

void IXMLPropertyBucket::OnChanged()
{
}

void IXMLPropertyBucket::WriteXML(pugi::xml_node node) const
{
    if (!node) {
        return;
    }
    for (const auto& pair : m_Values) {
        // As the file writer does: an empty value makes no element.
        if (pair.first.empty() || pair.second.empty()) {
            continue;
        }
        node.append_child(pair.first.c_str()).append_child(pugi::node_pcdata).set_value(pair.second.c_str());
    }
}
