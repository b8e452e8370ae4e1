#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// The hash of the tables of field tags that definitions look their fields
// up in (exact letter case): the length and the first and last eight
// bytes. Hashing every letter of the long tag names cost more than the rest
// of a look-up; the few tags that share a hash are told apart by the
// table's compare of the whole name.
struct SFieldTagHash
{
    size_t operator()(std::string_view tag) const
    {
        uint64_t head = 0;
        uint64_t tail = 0;
        if (tag.size() >= sizeof(head)) {
            std::memcpy(&head, tag.data(), sizeof(head));
            std::memcpy(&tail, tag.data() + (tag.size() - sizeof(tail)), sizeof(tail));
        } else {
            for (const char letter : tag) {
                head = (head << 8) | uint8_t(letter);
            }
        }
        return size_t((head * 0x9E3779B97F4A7C15u) ^ tail ^ (uint64_t(tag.size()) << 56));
    }
};
