#pragma once

#include "engine/ResourceManager.h"
#include "game/Shell/IGamePresentation.h"
#include "game/hud/HUDManager.h"

#include <gtest/gtest.h>

#include <cstdint>

// A record of the target and motion kind, white to white.
inline SCombatTextRecord MakeCombatTextRecord(int32_t targetId, int32_t kind, const char* text = "Hit")
{
    SCombatTextRecord record;
    record.objectId = targetId;
    record.text = text;
    record.style = kind;
    return record;
}

// Texts without a draw manager: the HUD queues no render task, so a text
// counts its time from its first update and shows no quad. The HUD's
// tactical window and the resource manager that the texts bring up go
// afterwards.
class CombatTextWithoutDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override { m_HadResourceManager = CResourceManager::GetGlobal() != nullptr; }

    void TearDown() override
    {
        CHUDManager::DestroyHUDWindows();
        if (!m_HadResourceManager) {
            CResourceManager::ReleaseGlobal();
        }
    }

private:
    bool m_HadResourceManager = false;
};
