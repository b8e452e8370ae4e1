/*
 * Turns library error codes into text, falling back to the bare number, and sets the process-wide
 * log level to fatal.
 */
#include "platform/video/MovieLibrary.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace platform
{
std::string MovieLibraryErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(code, text, sizeof(text)) < 0) {
        return "error " + std::to_string(code);
    }
    return text;
}

void QuietMovieLibraryLog()
{
    av_log_set_level(AV_LOG_FATAL);
}
} // namespace platform
