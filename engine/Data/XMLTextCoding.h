#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <string_view>

// The text coding of definition XML at the file boundary. In memory every
// text is UTF-8; files carry the encoding their declaration names, the house
// default being "ISO-8859-1". Writing escapes what XML gives a meaning to
// ('<', '&', '>', and the quotes in attribute values) and characters the
// file's encoding cannot hold (as numeric character references); reading
// decodes the five predefined entities and numeric references, so any text
// survives a write and a read unchanged.
//
// Threads: free functions over their arguments only.

// The encoding named in an XML declaration at the start of the bytes; empty
// when there is no declaration or it names none.
std::string FindDeclaredEncoding(std::string_view bytes);
// True for the names of UTF-8 ("UTF-8", "utf8", any case).
bool IsUtf8EncodingName(std::string_view encoding);

// Each byte is one Latin-1 character.
std::string Latin1ToUtf8(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);

// Bytes of a file or buffer as UTF-8 text: a UTF-8 byte-order mark is
// dropped; a declaration naming UTF-8 keeps the bytes; any other declared
// encoding is read as Latin-1; without one, the bytes are UTF-8 when they
// are valid UTF-8, else Latin-1.
std::string DecodeXMLFileBytes(std::string_view bytes);
// True when DecodeXMLFileBytes(bytes) equals the bytes (no byte-order mark,
// no character widened), so that their owner can parse them in place
// instead of a copy; offsets into them are then offsets into the file.
bool IsXMLFileTextAsStored(std::string_view bytes);
// The offset in the file's bytes of an offset into DecodeXMLFileBytes(bytes),
// for messages that send the reader to the file: a dropped byte-order mark
// and Latin-1 characters widened to two bytes count as in the file.
size_t FindXMLFileOffset(std::string_view bytes, size_t textOffset);

// Appends the text escaped for an element's text (attribute false) or an
// attribute value in double quotes (attribute true). With latin1 set, the
// text is written as Latin-1 bytes and characters beyond U+00FF become
// numeric character references; otherwise it stays UTF-8. Leading and
// trailing white space is written as character references, because the
// reader trims raw white space around values.
void AppendEscapedXMLText(std::string& out, std::string_view text, bool attribute, bool latin1);
// Appends the text unescaped, as Latin-1 bytes when latin1 is set (with '?'
// for characters beyond U+00FF). For names and comments, which XML gives no
// way to escape.
void AppendRawXMLText(std::string& out, std::string_view text, bool latin1);
// True when the text can stand in a CDATA section of a file in that
// encoding: no "]]>" and, for Latin-1, no character beyond U+00FF.
bool CanWriteAsCData(std::string_view text, bool latin1);

// Replaces "&lt;", "&gt;", "&amp;", "&quot;", "&apos;", "&#N;" and "&#xN;" by
// their characters. A reference that names no character (an unknown entity,
// 0, a surrogate, beyond U+10FFFF) or is not closed stays as written.
std::string DecodeXMLReferences(std::string_view text);

// Parses definition XML held as UTF-8 (DecodeXMLFileBytes) with the reading
// rules of definition files: CDATA kept; comments, processing instructions
// and the document type dropped; every text, CDATA and attribute value
// trimmed of leading and trailing white space; then references decoded in
// texts and attribute values (not in CDATA). Answers the parser's result;
// on a partial parse the nodes built so far stay in the document. The text
// is parsed in place, without a copy: the document's names and values point
// into it, so it must outlive the document and is changed.
pugi::xml_parse_result ParseDefinitionXML(pugi::xml_document& document, std::string& utf8Text);
// The same over size bytes of UTF-8 text at text.
pugi::xml_parse_result ParseDefinitionXML(pugi::xml_document& document, char* text, size_t size);
// Parses as ParseDefinitionXML does but leaves every value as written, for
// a reader that cleans what it reads with CleanDefinitionXMLValue and spares
// a walk over the whole document.
pugi::xml_parse_result ParseDefinitionXMLUncleaned(pugi::xml_document& document, char* text, size_t size);
// Trims a text or CDATA node's value, or an attribute's, and decodes the
// references of texts and attributes, as ParseDefinitionXML does to every
// value. Decoding is not idempotent ("&amp;lt;"): clean each value once.
// Each answers the value as it stands afterwards.
const char* CleanDefinitionXMLValue(pugi::xml_node node);
const char* CleanDefinitionXMLValue(pugi::xml_attribute attribute);
// Every attribute of the element, each once.
void CleanDefinitionXMLAttributes(pugi::xml_node element);
