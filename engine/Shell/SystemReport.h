#pragma once

// The start-up report of the machine into the log. 1 to go on, 0 when
// start-up must stop. Today it writes the basics and always goes on; the
// checks of old graphics drivers and small desktops come with the full report.
int RunSystemReport();
