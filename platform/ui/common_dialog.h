#pragma once
// The common file dialog control: set its properties, then ShowOpen or ShowSave; FileName holds
// the chosen file afterwards. Cancel leaves FileName as it was and makes Show... give false.
#include "platform/ui/dialogs.h"

#include <QObject>

namespace ui {

class CommonDialog : public QObject {
    Q_OBJECT
public:
    explicit CommonDialog(QObject* parent = nullptr) : QObject(parent) {}

    QString DialogTitle;
    QString Filter;
    int FilterIndex = 1;
    QString FileName;
    QString InitDir;
    int Flags = 0;

    bool ShowOpen() { return show(FileDialogKind::Open); }
    bool ShowSave() { return show(FileDialogKind::Save); }

private:
    bool show(FileDialogKind kind);
};

} // namespace ui
