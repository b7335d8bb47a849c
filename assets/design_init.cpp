// Registers the compiled-in design pictures of the windows.

#include <QtCore/qglobal.h>

void initDesignResources()
{
    Q_INIT_RESOURCE(design);
}
