/*
 * Lays out a titled panel that can shrink to its title and stick to an edge of its container, and
 * a toggle button whose arrow follows its state. Changes of height, dock or container size lead to
 * setGeometry or resize, and resizeEvent then places the title and body. The expanded height is
 * remembered while the panel is collapsed.
 */
#include "platform/ui/roll_up.h"

#include <QEvent>
#include <QLabel>
#include <QResizeEvent>

namespace ui {

RollUpPanel::RollUpPanel(QWidget* parent)
    : QFrame(parent), m_title(new QLabel(this)), m_body(new QWidget(this)) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    m_title->setAutoFillBackground(true);
    m_title->setBackgroundRole(QPalette::Mid);
    m_title->setIndent(4);
    // The panel watches its container's events so that a docked panel can follow its size.
    if (parent != nullptr)
        parent->installEventFilter(this);
}

QString RollUpPanel::Title() const {
    return m_title->text();
}
void RollUpPanel::setTitle(const QString& title) {
    m_title->setText(title);
}

void RollUpPanel::setExpandedHeight(int pixels) {
    // While collapsed the height is only stored; the next Collapse(false) applies it.
    m_expandedHeight = pixels;
    if (!m_collapsed)
        resize(width(), pixels);
}

void RollUpPanel::Collapse(bool collapsed) {
    // Saved only while expanded: a second Collapse(true) would otherwise store the title's height
    // and lose the real one.
    if (!m_collapsed)
        m_expandedHeight = height();
    m_collapsed = collapsed;
    m_body->setVisible(!collapsed);
    resize(width(), collapsed ? m_title->sizeHint().height() + 2 * frameWidth() : m_expandedHeight);
    // A bottom-docked panel needs a new top after its height changes: in a container 500 high,
    // shrinking from 200 to 24 moves the top from 300 to 476.
    placeInContainer();
}

void RollUpPanel::setDock(Dock dock) {
    m_dock = dock;
    placeInContainer();
}

void RollUpPanel::placeInContainer() {
    const QWidget* container = parentWidget();
    if (container == nullptr || m_dock == Dock::None)
        return;
    const int top = m_dock == Dock::Top ? 0 : container->height() - height();
    setGeometry(0, top, container->width(), height());
}

bool RollUpPanel::eventFilter(QObject* watched, QEvent* event) {
    // The container already has its new size when this event arrives. The event is passed on, so
    // the container still handles it.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        placeInContainer();
    return QFrame::eventFilter(watched, event);
}

void RollUpPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    const int inner = frameWidth();
    const int titleHeight = m_title->sizeHint().height();
    m_title->setGeometry(inner, inner, width() - 2 * inner, titleHeight);
    m_body->setGeometry(inner, inner + titleHeight, width() - 2 * inner,
                        std::max(0, height() - titleHeight - 2 * inner));
    // Raised after the children are placed, so a handler reads the body's new size.
    emit Resize();
}

RollUpButton::RollUpButton(QWidget* parent) : QToolButton(parent) {
    setCheckable(true);
    // Set by hand, since toggled is not emitted for the initial unchecked state.
    setArrowType(Qt::UpArrow);
    connect(this, &QToolButton::toggled, this, [this](bool state) {
        setArrowType(state ? Qt::DownArrow : Qt::UpArrow);
        emit Toggled(state);
    });
}

} // namespace ui
