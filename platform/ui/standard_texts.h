#pragma once
// The toolkit's own texts (the standard buttons of message, input and file dialogs: "OK",
// "Cancel", the file dialog's labels) in the interface language, from the translations the
// system ships with Qt.
#include <QString>

namespace ui {

// Uses the toolkit's translation for the language whose own name is `languageName` ("Polski",
// "Deutsch", any letter case); tells whether one was found. Any other name, or a language the
// system has no translation for, leaves the toolkit's built-in English texts.
bool useStandardTextsOf(const QString& languageName);

} // namespace ui
