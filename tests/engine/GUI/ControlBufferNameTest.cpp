#include "engine/GUI/ControlBufferName.h"

#include <gtest/gtest.h>

TEST(ControlBufferName, TheIdIsWrittenWhole)
{
    struct SCase
    {
        const char* window;
        uint32_t id;
        const char* kind;
        const char* name;
    };
    const SCase cases[] = {
        {"Slider", 12, "VertexBuffer", "Slider_12_VertexBuffer"},
        // Past the signed range: a 32-bit value read as a long would be cut or signed.
        {"Graph", 0xFFFFFFFFu, "IndexBuffer", "Graph_4294967295_IndexBuffer"},
        {"", 0, nullptr, "_0_"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(MakeControlBufferName(c.window, c.id, c.kind), c.name);
    }
}
