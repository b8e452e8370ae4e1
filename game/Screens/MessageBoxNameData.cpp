#include "game/Screens/MessageBoxNameData.h"

void CMessageBoxNameData::OnResult(const char* /*text*/, int32_t /*result*/)
{
}
