#include "common/help.h"

void OpenHelpContents()
{
}
