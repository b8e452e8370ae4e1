#pragma once

#include "engine/GUI/MessageData.h"

class CTileEditorWnd;

// What opens the tile editor's options window (popup kind 33): the tile
// editor window its changes go to.
//
// Ownership: reference-counted (made with new; the popup queue and the
// options window hold it only while they use it). The tile editor window is
// borrowed: it lives as long as the program.
//
// Threads: main thread.
class CTileEditorOptionsMessageData : public CMessageData
{
public:
    explicit CTileEditorOptionsMessageData(CTileEditorWnd* window) : m_Window(window) {}
    ~CTileEditorOptionsMessageData() override { m_Window = nullptr; }

    CTileEditorWnd* GetWindow() const { return m_Window; }

private:
    CTileEditorWnd* m_Window = nullptr;   // borrowed
};
