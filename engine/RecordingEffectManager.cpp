/*
 * Writes each StartEffect, RemoveEffect and SetEffectState call as a line of text into the list
 * chosen at construction. A list passed in is borrowed and must outlive the object.
 */
#include "engine/RecordingEffectManager.h"

#include <cstdio>

namespace
{
// %g keeps six significant digits and drops trailing zeros: 0.5 gives "0.5", 1234567 gives
// "1.23457e+06".
std::string RecordedNumber(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", double(value));
    return text;
}
} // namespace

CRecordingEffectManager::CRecordingEffectManager(std::vector<std::string>* calls)
    : m_Calls(calls != nullptr ? calls : &m_OwnCalls)
{
    SetKeepAlive(1);
}

bool CRecordingEffectManager::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId != CORE_UNKNOWN_INTERFACE_ID && interfaceId != EFFECT_MANAGER_INTERFACE_ID) {
        *out = nullptr;
        return false;
    }
    AddRef();
    *out = static_cast<IEffectManager*>(this);
    return true;
}

EffectHandle CRecordingEffectManager::StartEffect(const float position[3], const float*, const float*,
                                                  const char* name, CScene*, float, float, int32_t, uint8_t,
                                                  EffectHandle handle, int32_t)
{
    std::string call = std::string("StartEffect ") + (name != nullptr ? name : "") + "|";
    // A null position is written as 0,0,0, so the line keeps its three numbers.
    for (int axis = 0; axis < 3; ++axis) {
        call += (axis == 0 ? "" : ",") + RecordedNumber(position != nullptr ? position[axis] : 0.0f);
    }
    Record(call);
    // A handle passed in comes back unchanged and uses up no number; otherwise the counter
    // supplies the next one.
    return handle != EFFECT_HANDLE_NONE ? handle : TakeHandle();
}

int32_t CRecordingEffectManager::RemoveEffect(EffectHandle handle)
{
    Record("RemoveEffect " + std::to_string(handle));
    return 0;
}

void CRecordingEffectManager::SetEffectState(EffectHandle handle, uint8_t state, int32_t)
{
    Record("SetEffectState " + std::to_string(handle) + "|" + std::to_string(state));
}
