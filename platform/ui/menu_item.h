#pragma once
// A menu item: a caption with "&" before its access key, an optional shortcut, and enabled,
// checked and visible states. The caption "-" makes the item a separator line. An item that
// gets items of its own opens them as its drop-down.
#include "platform/ui/captioned.h"

#include <QAction>

class QMenu;

namespace ui {

class MenuItem : public QAction, public Captioned {
    Q_OBJECT
public:
    explicit MenuItem(QObject* parent = nullptr);
    ~MenuItem() override;

    QString Caption() const override { return m_caption; }
    void setCaption(const QString& caption) override;
    bool Enabled() const { return isEnabled(); }
    bool Checked() const { return isChecked(); }
    // A checked item shows its tick; the state does not change when the user clicks it.
    void setChecked(bool on);
    bool Visible() const { return isVisible(); }

    // The drop-down that holds this item's own items; made on first use.
    QMenu* dropDown();

signals:
    void Click();

private:
    QString m_caption;
    QMenu* m_dropDown = nullptr;
};

} // namespace ui
