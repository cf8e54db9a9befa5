/*
 * Refuses a name at its first forbidden character; blanks and inner dots pass.
 */
#include "app/core/file_names.h"

bool IsBareFileName(const QString& name) {
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20)
            return false;
    return true;
}
