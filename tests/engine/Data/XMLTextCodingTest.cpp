#include "engine/Data/XMLTextCoding.h"

#include <gtest/gtest.h>

#include <string>

// A Latin-1 file is parsed in place only while no byte would be widened:
// one high byte anywhere, in a block of four words, a word of eight or the
// tail after the last, sends it through the decoded copy.
TEST(XMLTextCoding, ATextIsAsStoredOnlyWithoutAByteToWiden)
{
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    const std::string body = "<T><Word InternalName=\"W\"><Text>plain text</Text></Word></T>";
    const std::string text = latin1 + body;
    EXPECT_TRUE(IsXMLFileTextAsStored(text));
    EXPECT_TRUE(IsXMLFileTextAsStored(std::string()));
    for (size_t at = 0; at < text.size(); ++at) {
        std::string widened = text;
        widened[at] = '\xE9';
        EXPECT_FALSE(IsXMLFileTextAsStored(widened)) << "high byte at " << at << " of " << text.size();
    }
    // UTF-8 text is kept as it is, high bytes and all; a byte-order mark is
    // dropped, so the text is not as stored.
    EXPECT_TRUE(IsXMLFileTextAsStored("<T><Text>caf\xC3\xA9</Text></T>"));
    EXPECT_FALSE(IsXMLFileTextAsStored("\xEF\xBB\xBF<T><Text>x</Text></T>"));
}
