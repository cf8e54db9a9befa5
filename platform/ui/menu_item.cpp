#include "platform/ui/menu_item.h"

#include <QMenu>

namespace ui {

MenuItem::MenuItem(QObject* parent) : QAction(parent) {
    connect(this, &QAction::triggered, this, [this] {
        // The program sets the tick itself; a click only runs the handler.
        if (isCheckable())
            QAction::setChecked(!isChecked());
        emit Click();
    });
}

MenuItem::~MenuItem() {
    delete m_dropDown;
}

void MenuItem::setCaption(const QString& caption) {
    m_caption = caption;
    // A separator keeps its caption as its key, but shows no text: a menu draws the text of a
    // separator beside its line.
    const bool separator = caption == u"-";
    setSeparator(separator);
    setText(separator ? QString() : caption);
}

void MenuItem::setChecked(bool on) {
    setCheckable(true);
    QAction::setChecked(on);
}

QMenu* MenuItem::dropDown() {
    if (m_dropDown == nullptr) {
        m_dropDown = new QMenu();
        m_dropDown->setTitle(text());
        connect(this, &QAction::changed, m_dropDown, [this] { m_dropDown->setTitle(text()); });
        setMenu(m_dropDown);
    }
    return m_dropDown;
}

} // namespace ui
