/*
 * Wraps each toolbar action in a ToolbarButton that holds its key, style and image index, while
 * pressed, enabled and visible states live in the QAction. AddButton creates both and connects the
 * action to ButtonClick. The toolbar is the parent of its buttons, and they reach the image list
 * through it. Without a layout, it keeps itself at its container's top edge by watching the
 * container's resize events.
 */
#include "platform/ui/toolbar.h"

#include "platform/core/runtime_error.h"
#include "platform/ui/image_list.h"

#include <QEvent>

namespace ui {

// The parent must be a Toolbar: the image methods cast it without a check.
ToolbarButton::ToolbarButton(QAction* action, const QString& key, ButtonStyle style,
                             QObject* parent)
    : QObject(parent), m_action(action), m_key(key), m_style(style) {
    m_action->setCheckable(style == ButtonStyle::Check);
}

int ToolbarButton::Value() const {
    return m_action->isChecked() ? 1 : 0;
}

void ToolbarButton::setValue(int value) {
    // setChecked does not emit triggered, the signal behind ButtonClick. An action that is not
    // checkable ignores it, so Value stays 0 for other styles.
    m_action->setChecked(value != 0);
}

void ToolbarButton::setImage(int index) {
    m_image = index;
    showImage();
}

void ToolbarButton::setImage(const QString& key) {
    auto* toolbar = static_cast<Toolbar*>(parent());
    if (toolbar->imageList() == nullptr)
        rt::raise(rt::kInvalidPropertyValue);
    setImage(toolbar->imageList()->Index(key));
}

// Runs only when an image is set, so a list given to the toolbar later does not change icons
// already chosen. An index of 0 or less clears the icon.
void ToolbarButton::showImage() {
    const auto* toolbar = static_cast<Toolbar*>(parent());
    if (m_image > 0 && toolbar->imageList() != nullptr)
        m_action->setIcon(toolbar->imageList()->Picture(m_image));
    else
        m_action->setIcon({});
}

QString ToolbarButton::ToolTipText() const {
    return m_action->toolTip();
}
void ToolbarButton::setToolTipText(const QString& text) {
    m_action->setToolTip(text);
}
bool ToolbarButton::Enabled() const {
    return m_action->isEnabled();
}
void ToolbarButton::setEnabled(bool on) {
    m_action->setEnabled(on);
}
bool ToolbarButton::Visible() const {
    return m_action->isVisible();
}
void ToolbarButton::setVisible(bool on) {
    m_action->setVisible(on);
}

Toolbar::Toolbar(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    if (parent != nullptr) {
        parent->installEventFilter(this);
        setGeometry(0, 0, parent->width(), sizeHint().height());
    }
}

bool Toolbar::eventFilter(QObject* watched, QEvent* event) {
    // Aligned to the top: the toolbar follows its container's width.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(0, 0, parentWidget()->width(), sizeHint().height());
    // The base's answer is passed on, so the container still handles its own resize.
    return QToolBar::eventFilter(watched, event);
}

ToolbarButton* Toolbar::AddButton(const QString& key, ButtonStyle style, int image,
                                  const QString& toolTip) {
    QAction* action = nullptr;
    if (style == ButtonStyle::Separator) {
        action = addSeparator();
    } else if (style == ButtonStyle::Placeholder) {
        // A placeholder is an empty widget one icon wide, which takes up room but cannot be
        // clicked.
        auto* gap = new QWidget(this);
        gap->setFixedWidth(iconSize().width());
        action = addWidget(gap);
    } else {
        action = addAction(QString());
    }
    // Owned by the toolbar, so the pointer returned stays valid as long as the toolbar keeps the
    // button.
    auto* button = new ToolbarButton(action, key, style, this);
    m_buttons.push_back(button);
    // Needs the image list set beforehand if the button is to show its picture.
    button->setImage(image);
    button->setToolTipText(toolTip);
    if (style == ButtonStyle::Default || style == ButtonStyle::Check)
        connect(action, &QAction::triggered, this, [this, button] { emit ButtonClick(button); });
    return button;
}

// Positions count from 1: with three buttons, 1 to 3 are valid and 3 reads element 2.
ToolbarButton* Toolbar::Buttons(int index) const {
    if (index < 1 || index > ButtonCount())
        rt::raise(kIndexOutOfBounds, QStringLiteral("Index out of bounds"));
    return m_buttons[index - 1];
}

// Buttons added without a key cannot be found this way; of several with the same key, the first
// added wins.
ToolbarButton* Toolbar::Buttons(const QString& key) const {
    for (ToolbarButton* button : m_buttons)
        if (!key.isEmpty() && button->Key() == key)
            return button;
    rt::raise(kElementNotFound, QStringLiteral("Element not found"));
}

} // namespace ui
