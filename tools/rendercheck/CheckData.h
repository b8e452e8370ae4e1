#pragma once

#include <string>

// The file a data name (any letter case, '\' or '/') stands for under the
// install folder. Names that climb out of it ("..") or are absolute are
// refused: empty text, with an "ERROR: " line in the log.
std::string ResolveInstallFile(const std::string& installFolder, const std::string& name);
