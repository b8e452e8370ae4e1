/*
 * Holds one pending tooltip request and turns it into a show when enough frame time has added up.
 * Arm stores the request with a reference to its tooltip, OnUpdate counts and calls back into the
 * tooltip manager, and Disarm drops request and reference together, after a show as well as on a
 * cancel.
 */
#include "engine/GUI/ToolTipDelayProcess.h"

#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/ToolTipData.h"
#include "engine/GUI/ToolTipManager.h"

CToolTipDelayProcess::CToolTipDelayProcess() : CProcess(PROCESS_TYPE)
{
    SetName("ToolTipDelay");
}

CToolTipDelayProcess::~CToolTipDelayProcess()
{
    if (m_ToolTip != nullptr) {
        m_ToolTip->Release();
    }
}

void CToolTipDelayProcess::Arm(int32_t localX, int32_t localY, int32_t screenX, int32_t screenY, int32_t mouseX,
                               int32_t mouseY, const platform::RECT* ownerRect, CToolTipData* tip,
                               CCustomToolTipWin* window)
{
    // Resting on the same control keeps the count running; every mouse move
    // over it asks again.
    if (m_Armed && m_LocalX == int16_t(localX) && m_ToolTip == tip && m_Window == window) {
        return;
    }
    m_LocalX = int16_t(localX);
    m_LocalY = int16_t(localY);
    m_ScreenX = int16_t(screenX);
    m_ScreenY = int16_t(screenY);
    m_MouseX = int16_t(mouseX);
    m_MouseY = int16_t(mouseY);
    m_HasOwnerRect = ownerRect != nullptr;
    m_OwnerRect = ownerRect != nullptr ? *ownerRect : platform::RECT{};
    // The new reference is taken before the old one is released, so re-arming with the same
    // tooltip cannot drop its count to zero in between.
    if (tip != nullptr) {
        tip->AddRef();
    }
    if (m_ToolTip != nullptr) {
        m_ToolTip->Release();
    }
    m_ToolTip = tip;
    m_Window = window;
    m_ElapsedMs = 0;
    m_Armed = true;
}

void CToolTipDelayProcess::Disarm()
{
    m_Armed = false;
    m_ElapsedMs = 0;
    if (m_ToolTip != nullptr) {
        m_ToolTip->Release();
        m_ToolTip = nullptr;
    }
    m_Window = nullptr;
}

void CToolTipDelayProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    if (!AreGuiToolTipsEnabled()) {
        // Disarming gives the tooltip back now rather than when the process is destroyed.
        Disarm();
        Kill();
        return;
    }
    if (!m_Armed) {
        return;
    }
    // With a delay of 100 and frames of 40 ms the sum runs 40, 80, 120, and the third update shows
    // the tooltip.
    m_ElapsedMs += elapsedMs;
    if (m_ElapsedMs < GetToolTipsDelay()) {
        return;
    }
    CToolTipManager* manager = GetToolTipManager();
    if (m_ToolTip != nullptr && m_Window != nullptr && manager != nullptr) {
        // Held across the show: the manager may cancel delays meanwhile,
        // which skips this one only while the flag is set.
        CToolTipData* tip = m_ToolTip;
        tip->AddRef();
        m_ShowingNow = true;
        manager->ShowToolTipNow(m_LocalX, m_LocalY, m_ScreenX, m_ScreenY, m_MouseX, m_MouseY,
                                m_HasOwnerRect ? &m_OwnerRect : nullptr, tip, m_Window);
        m_ShowingNow = false;
        tip->Release();
    }
    // One arming gives at most one show; a request without tooltip, window or manager is dropped
    // here too.
    Disarm();
}
