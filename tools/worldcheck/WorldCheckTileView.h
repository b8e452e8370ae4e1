#pragma once

#include "engine/Core/SmartPtr.h"

#include <memory>

class CDXSASEngine;
class CTileEditorInitDXSASEffectsTask;
class CTileEditorViewEffects;

// The tile-design editor's view round the plate, as far as worldcheck
// stands in for it: the view's post effects made the way the editor makes
// them (the view opened, then its set-up task queued right after its
// graphics) and handed to the run's draw node once set up.
//
// Threads: the game thread; the set-up itself runs where the draw manager
// performs its tasks.
class CWorldCheckTileView
{
public:
    CWorldCheckTileView();
    ~CWorldCheckTileView();
    CWorldCheckTileView(const CWorldCheckTileView&) = delete;
    CWorldCheckTileView& operator=(const CWorldCheckTileView&) = delete;

    // Over the whole back buffer; logged and left out without a draw
    // manager.
    void Open();
    // Borrowed; null until the set-up task completed with an engine.
    CDXSASEngine* GetPostEngine() const;
    // A line: the post effects the view runs, or why none.
    void PrintSummary() const;
    // After the thread that draws stopped: the view closed, its engine let go.
    void Close();

private:
    std::unique_ptr<CTileEditorViewEffects> m_Effects;
    SmartPtr<CTileEditorInitDXSASEffectsTask> m_SetUp;
};
