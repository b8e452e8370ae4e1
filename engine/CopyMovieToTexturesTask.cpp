/*
 * Asks the shared frame source to copy for the stored generation; a null source or a nonzero
 * result finishes the task.
 */
#include "engine/CopyMovieToTexturesTask.h"

#include "engine/GUI/MovieFrameSource.h"

#include <utility>

CCopyMovieToTexturesTask::CCopyMovieToTexturesTask(std::shared_ptr<CMovieFrameSource> source, uint32_t generation)
    : m_Source(std::move(source)), m_Generation(generation)
{
}

bool CCopyMovieToTexturesTask::PerformTask()
{
    return !m_Source || m_Source->CopyFrameToTextures(m_Generation) != 0;
}
