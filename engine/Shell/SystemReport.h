#pragma once

namespace platform
{
class CSystemReportSource;
}

// The start-up report: the OpenGL check, then a description of the machine
// (system, displays, sound devices) into the log, and warning boxes for a
// desktop below 1024 x 768, a colour depth other than 32 bits, less than
// 32 MB of video memory, a video driver dated before 2005 (once per machine,
// remembered as "VideoDriverTooOld") and no hardware-drawn display. Only an
// OpenGL below 4.5, or one that cannot be read, stops start-up: a box,
// "exiting." and 0. Every other finding warns and goes on; a value the
// machine does not tell ("n/a") warns about nothing.
//
// The version is read as a runtime version number (platform/os/
// DirectXVersion.h) and the machine through the diagnostic reader
// (platform/os/DxDiagInfo.h), both over a provider built from the source.
//
// Threads: the main thread, once, before the game's window exists.

// 1 to go on, 0 when start-up must stop. Reads this machine.
int RunSystemReport();
// The same over a given source.
int RunSystemReport(platform::CSystemReportSource& source);
