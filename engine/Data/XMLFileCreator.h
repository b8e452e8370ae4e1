#pragma once

#include "platform/os/HResult.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

// Builds the XML of a definition file and saves it in the house form: an
// optional declaration, one root element, tab indentation, one node a line,
// an element whose only child is a text written on one line. The typed Add
// operations format numbers, colours and flags the way the readers expect.
//
// Texts are UTF-8 in memory. The file is written in the declared encoding
// ("ISO-8859-1" unless another is given): characters it cannot hold become
// numeric character references, and '<', '&', '>' and quotes are escaped, so
// the reader gives back exactly the text that was added.
//
// Nodes are pugixml handles into the creator's document; a null handle is
// the library's empty node, on which every Add does nothing.
//
// Threads: one thread at a time.
class CXMLFileCreator
{
public:
    // Null texts become empty; an empty encoding becomes "ISO-8859-1". With
    // an empty root name no document is made and every Save fails. Unless
    // noDeclaration is set the document starts with the declaration (version
    // "1.0", the encoding, and standalone "yes" when asked); a namespace
    // becomes the root's "xmlns" attribute.
    CXMLFileCreator(const char* rootName, const char* encoding = nullptr, const char* nameSpace = nullptr,
                    bool standalone = false, bool noDeclaration = false);
    virtual ~CXMLFileCreator();

    CXMLFileCreator(const CXMLFileCreator&) = delete;
    CXMLFileCreator& operator=(const CXMLFileCreator&) = delete;

    // Appends an element to the parent, or to the root when the parent is a
    // null node. The new element, or a null node without a document.
    pugi::xml_node AddElement(pugi::xml_node parent, const char* name);
    // Nothing (a null node) for a null or empty text, so an empty field
    // disappears from the file. With a name: a new element of that name
    // holding one node of the kind (node_pcdata, node_cdata or node_comment),
    // returned. Without a name: the node goes to the parent itself, and the
    // parent is returned.
    pugi::xml_node AddTextElement(pugi::xml_node parent, const char* name, const char* text,
                                  pugi::xml_node_type kind = pugi::node_pcdata);
    pugi::xml_node AddTextElement(pugi::xml_node parent, const char* name, const std::string& text,
                                  pugi::xml_node_type kind = pugi::node_pcdata);
    // One element of that name per text, in order: a list field written out.
    void AddTextElements(pugi::xml_node parent, const char* name, const std::vector<std::string>& texts);
    // Decimal.
    pugi::xml_node AddLongElement(pugi::xml_node parent, const char* name, int32_t value);
    // Four decimals, as "%0.4f" in the C locale.
    pugi::xml_node AddFloatElement(pugi::xml_node parent, const char* name, double value);
    // "true" for nonzero, "false" for 0.
    pugi::xml_node AddBoolElement(pugi::xml_node parent, const char* name, int flag);
    // A packed A8R8G8B8 colour as "red,green,blue,alpha"; an alpha of 0 is
    // written as 255.
    pugi::xml_node AddColorElement(pugi::xml_node parent, const char* name, uint32_t colour);

    // With a child name, the attribute goes on the node's first child element
    // of that name (nothing when there is none), else on the node itself. An
    // attribute of the same name already there stays: the node gets a second
    // one. Nothing for a null attribute name or value.
    void AddAttribute(pugi::xml_node node, const char* childName, const char* name, const char* value);
    void AddAttribute(pugi::xml_node node, const char* childName, const char* name, const std::string& value);
    void AddLongAttribute(pugi::xml_node node, const char* childName, const char* name, int32_t value);
    // Nothing for an empty text; blank lines before and after on request.
    void AddComment(pugi::xml_node parent, const char* text, bool blankBefore, bool blankAfter);

    // Clears the text; 1 when the node has a child element of that name whose
    // first child holds a value, which is stored; else 0.
    static int GetChildText(const pugi::xml_node& node, const char* name, std::string& text);
    // GetChildText and the C library's decimal conversion. 1 when the child
    // was found; 0 with the output untouched otherwise or for a null output.
    static int GetChildLong(const pugi::xml_node& node, const char* name, int32_t* value);

    // E_FAIL without a document, for an empty path, when the file exists and
    // overwrite is 0 (the file is left alone), or when it cannot be written.
    // Otherwise S_OK. Failures are not logged: the caller names them.
    HRESULT Save(const char* path, int overwrite);
    // The bytes Save would write. E_FAIL without a document.
    HRESULT WriteToText(std::string& text) const;

    // A null node without a document.
    pugi::xml_node GetRoot() const { return m_Root; }
    const std::string& GetSavePath() const { return m_SavePath; }
    const std::string& GetEncoding() const { return m_Encoding; }

private:
    std::string m_SavePath;
    std::string m_RootName;
    std::string m_Encoding;
    std::string m_NameSpace;
    pugi::xml_document m_Document;
    pugi::xml_node m_Root;
    bool m_HasDocument = false;
};
