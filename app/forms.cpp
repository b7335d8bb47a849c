/*
 * Holds the one window table shared by callers of forms().
 */
#include "app/forms.h"

Forms& forms()
{
    static Forms instance;
    return instance;
}
