/*
 * Turns presentation and effect calls into lines of text, so that a test can run game code and
 * then compare what it asked for, and in which order. Overrides pass their arguments through Text,
 * Number or std::to_string to Record, which builds the line and appends it to m_Calls. The scope
 * class owns one recorder and puts it in both global slots, so a test reads m_Presentation while
 * the scope is still alive.
 */
#pragma once

#include "engine/IEffectManager.h"
#include "game/Defs/CutScene/MiniCutSceneData.h"
#include "game/Shell/IGamePresentation.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The game presentation of the tests, which is also the effect manager so
// that one list holds every presentation call in order. Each call is one
// line: its name, a blank, then its arguments joined by '|' ("ShowAIMessage
// Title|Text|Gold.png", "ShakeCamera 2|0.5|0|1", "StartEffect Burst|1,0,2").
//
// Threads: one test thread.
class CRecordingPresentation : public IGamePresentation, public IEffectManager
{
public:
    void ShowMessageBox(const char* title, const char* text, const char* picture, int32_t showNext) override
    {
        Record("ShowMessageBox", {Text(title), Text(text), Text(picture), std::to_string(showNext)});
    }
    void ShowAIMessage(const char* title, const char* text, const char* picture) override
    {
        Record("ShowAIMessage", {Text(title), Text(text), Text(picture)});
    }
    void RequestMainScreenRefresh() override { Record("RequestMainScreenRefresh", {}); }
    void RequestTaxRateScreensRefresh() override { Record("RequestTaxRateScreensRefresh", {}); }
    void RequestMapViewRefresh() override { Record("RequestMapViewRefresh", {}); }
    void OnPlayerTurnStateChanged(int32_t playerIndex) override
    {
        Record("OnPlayerTurnStateChanged", {std::to_string(playerIndex)});
    }
    // The game object is left out of the line. The answer is m_TutorialAnswer, which a test sets
    // before the call to steer the caller.
    int32_t OpenTutorialPage(const char* pageName, int32_t playerIndex, CBasicGameObject*) override
    {
        Record("OpenTutorialPage", {Text(pageName), std::to_string(playerIndex)});
        return m_TutorialAnswer;
    }
    void PlaySound(const char* name, int32_t flagA, int32_t flagB) override
    {
        Record("PlaySound", {Text(name), std::to_string(flagA), std::to_string(flagB)});
    }
    void ShakeCamera(float durationSeconds, float strength, float delaySeconds, int32_t worldMap) override
    {
        Record("ShakeCamera", {Number(durationSeconds), Number(strength), Number(delaySeconds),
                               std::to_string(worldMap)});
    }
    // Records the time and the four has flags alone, so two lights that differ in other members
    // give the same line.
    void SetWorldLightOverride(const SWorldLightOverride& light) override
    {
        Record("SetWorldLightOverride", {Number(light.timeSeconds), std::to_string(light.hasAmbient),
                                         std::to_string(light.hasDiffuse), std::to_string(light.hasRim0),
                                         std::to_string(light.hasRim1)});
    }
    void ShowMiniCutScene(int32_t playerIndex, const CMiniCutSceneData& scene, CBasicGameObject*) override
    {
        Record("ShowMiniCutScene", {std::to_string(playerIndex), scene.GetKingdomCutScene()});
    }

    EffectHandle StartEffect(const SEffectStart& start) override
    {
        // Commas join the coordinates into one argument, so '|' still parts the name from the
        // position.
        Record("StartEffect", {Text(start.name), Number(start.position[0]) + "," + Number(start.position[1]) +
                                                     "," + Number(start.position[2])});
        // Handles count up from 1 and a removed one is not given out again, so the n-th
        // StartEffect can be matched to later lines by its number.
        return ++m_LastHandle;
    }
    void SetEffectState(EffectHandle effect, int32_t state) override
    {
        Record("SetEffectState", {std::to_string(effect), std::to_string(state)});
    }
    void RemoveEffect(EffectHandle effect) override { Record("RemoveEffect", {std::to_string(effect)}); }

    // How many calls of that name were recorded.
    size_t Count(const std::string& name) const
    {
        // A match must end at the blank or at the end of the line: "ShowMessage" does not count a
        // "ShowMessageBox ..." line, and a call without arguments is matched by its whole length.
        return size_t(std::count_if(m_Calls.begin(), m_Calls.end(), [&name](const std::string& call) {
            return call.compare(0, name.size(), name) == 0 &&
                   (call.size() == name.size() || call[name.size()] == ' ');
        }));
    }

    std::vector<std::string> m_Calls;
    int32_t m_TutorialAnswer = 1;

private:
    // A null pointer and an empty string look the same in the recorded line.
    static std::string Text(const char* text) { return text != nullptr ? text : ""; }
    static std::string Number(float value)
    {
        char text[32];
        // %g drops trailing zeros and keeps six significant digits: 2.0f gives "2" and 0.1f gives
        // "0.1", although its double value is slightly off.
        std::snprintf(text, sizeof(text), "%g", double(value));
        return text;
    }
    void Record(const char* name, const std::vector<std::string>& arguments)
    {
        std::string call = name;
        for (size_t i = 0; i < arguments.size(); ++i) {
            // An empty argument keeps its separator: a null picture gives "ShowAIMessage
            // Title|Text|". With no arguments the line is the bare name.
            call += (i == 0 ? " " : "|") + arguments[i];
        }
        m_Calls.push_back(call);
    }

    EffectHandle m_LastHandle = 0;
};

// Installs a recording presentation (and effect manager) for one scope and
// puts the defaults back.
class CScopedRecordingPresentation
{
public:
    CScopedRecordingPresentation()
    {
        SetGamePresentation(&m_Presentation);
        SetEffectManager(&m_Presentation);
    }
    ~CScopedRecordingPresentation()
    {
        // Both slots are emptied before the member they point to is destroyed.
        SetEffectManager(nullptr);
        SetGamePresentation(nullptr);
    }
    // A copy's destructor would empty the slots while the first scope still needs them.
    CScopedRecordingPresentation(const CScopedRecordingPresentation&) = delete;
    CScopedRecordingPresentation& operator=(const CScopedRecordingPresentation&) = delete;

    CRecordingPresentation m_Presentation;
};
