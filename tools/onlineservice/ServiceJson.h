#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>

// The service's reading of request fields and its reply form, shared by
// its handlers: a field of the wrong kind reads as the fallback.

// {"id", "ok", "code", "message"}: every answer's head.
inline Json::Value ServiceReply(uint32_t id, bool ok, uint32_t code, const std::string& message)
{
    Json::Value reply;
    reply["id"] = id;
    reply["ok"] = ok ? 1 : 0;
    reply["code"] = code;
    reply["message"] = message;
    return reply;
}

inline uint32_t JsonUInt(const Json::Value& object, const char* name, uint32_t fallback = 0)
{
    if (!object.isObject()) {
        return fallback;
    }
    const Json::Value& value = object[name];
    return value.isUInt() ? value.asUInt() : fallback;
}

inline std::string JsonText(const Json::Value& object, const char* name)
{
    if (!object.isObject()) {
        return std::string();
    }
    const Json::Value& value = object[name];
    return value.isString() ? value.asString() : std::string();
}
