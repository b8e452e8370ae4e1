#include "engine/Multiplayer/DescriptionNode.h"
#include "engine/Multiplayer/UPNPNAT.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

// The device description reader's fuzz entry: any text through the reader
// (the whole tree walked by the names a gateway's description uses), the
// UPnP description parser that resolves the control URL, and the URL
// splitter. Nothing here opens a socket.

#define REQUIRE_DESCRIPTION(condition) \
    do { \
        if (!(condition)) { \
            std::fprintf(stderr, "description fuzz: broken: %s (line %d)\n", #condition, __LINE__); \
            std::abort(); \
        } \
    } while (false)

namespace
{

// The walk visits at most this many elements: the names below can reach one
// element by several ways, and a deep tree would make that explode.
constexpr int MAX_VISITS = 4000;
constexpr int MAX_CHILDREN_PER_NAME = 8;
constexpr int MAX_TEXTS = 4;

const char* const WALK_NAMES[] = {
    "root", "device", "deviceList", "serviceList", "service", "serviceType", "controlURL",
    "URLBase", "s:Envelope", "Envelope", "s:Body", "Body", "a", "b",
};

void Walk(const DescriptionNode& node, int depth, int& visits)
{
    REQUIRE_DESCRIPTION(depth <= DescriptionNode::MAX_DEPTH + 1);
    if (node.IsEmpty() || ++visits > MAX_VISITS) {
        return;
    }
    for (int index = 0; index < MAX_TEXTS; ++index) {
        const char* text = node.GetText(index);
        if (text == nullptr) {
            break;
        }
        REQUIRE_DESCRIPTION(std::strlen(text) <= DescriptionNode::MAX_TEXT_BYTES);
    }
    for (const char* name : WALK_NAMES) {
        const int count = node.ChildCount(name);
        REQUIRE_DESCRIPTION(count >= 0);
        // Counted by the whole name, taken by the local one: a child counted
        // under a name without a prefix can always be taken by it.
        const bool local = std::strchr(name, ':') == nullptr;
        for (int index = 0; index < count && index < MAX_CHILDREN_PER_NAME; ++index) {
            const DescriptionNode child = node.GetChild(name, index);
            REQUIRE_DESCRIPTION(!local || !child.IsEmpty());
            Walk(child, depth + 1, visits);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int visits = 0;
    Walk(DescriptionNode::Parse(text, nullptr), 0, visits);
    visits = 0;
    Walk(DescriptionNode::Parse(text, "root"), 0, visits);

    // A child outlives the tree it came from.
    DescriptionNode detached;
    {
        const DescriptionNode tree = DescriptionNode::Parse(text, "root");
        detached = tree.GetChild("device", 0);
    }
    visits = 0;
    Walk(detached, 1, visits);

    UPNPNAT nat;
    if (nat.parse_description(std::string(text), "http://127.0.0.1:49152/description.xml")) {
        REQUIRE_DESCRIPTION(!nat.get_service_type().empty());
    } else {
        REQUIRE_DESCRIPTION(!nat.get_last_error().empty());
    }

    std::string host;
    std::string path;
    uint16_t port = 0;
    if (parse_url(std::string(text), host, port, path)) {
        REQUIRE_DESCRIPTION(port != 0 && !path.empty() && path[0] == '/');
    }
    return 0;
}
