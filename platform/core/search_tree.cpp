/*
 * Walks the folder tree below a root for a file whose name equals the last part of the requested
 * path, and hands back the first match as ANSI text, with the last error set on success and
 * failure alike.
 */
#include "platform/core/search_tree.h"

#include "platform/core/ansi_text.h"
#include "platform/core/last_error.h"

#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

QString localPath(const char* path) {
    return ansi::toUnicode(QByteArray(path)).replace(u'\\', u'/');
}

} // namespace

namespace win32 {

BOOL SearchTreeForFile(const char* RootPath, const char* InputPathName, char* OutputPathBuffer) {
    if (RootPath == nullptr || InputPathName == nullptr || OutputPathBuffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Folders in the request are dropped: "sub\a.dll" looks for "a.dll", and a request ending in a
    // separator leaves no name and ends as not found.
    const QString name = QFileInfo(localPath(InputPathName)).fileName();
    if (!name.isEmpty()) {
        // Compared by hand: a name filter would read "*", "?" and "[" in the name as wildcards.
        QDirIterator it(localPath(RootPath), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString found = it.next();
            if (it.fileName() != name)
                continue;
            const QByteArray path = ansi::fromUnicode(found);
            // One place stays free for the zero: a path of 300 bytes is cut to 259.
            const auto copied = std::min<qsizetype>(path.size(), MAX_PATH - 1);
            std::memcpy(OutputPathBuffer, path.constData(), static_cast<std::size_t>(copied));
            OutputPathBuffer[copied] = '\0';
            SetLastError(ERROR_SUCCESS);
            return TRUE;
        }
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
}

} // namespace win32
