#pragma once
// The titled roll-up panel and the roll-up toggle button of the outside control library.
// The panel has a title, a body its controls go into, a Collapse operation (only the title stays)
// and docking to the top or bottom edge of its container; it raises Resize whenever its size
// changes. The button raises Toggled with its new state.
#include <QFrame>
#include <QToolButton>

class QLabel;

namespace ui {

enum class Dock { None, Top, Bottom };

class RollUpPanel : public QFrame {
    Q_OBJECT
public:
    explicit RollUpPanel(QWidget* parent = nullptr);

    QString Title() const;
    void setTitle(const QString& title);
    // The area the panel's controls are placed in, below the title.
    QWidget* body() const { return m_body; }
    bool Collapsed() const { return m_collapsed; }
    void Collapse(bool collapsed);
    void setDock(Dock dock);
    // The height of the expanded panel; a collapsed one keeps only its title.
    void setExpandedHeight(int pixels);

signals:
    void Resize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeInContainer();

    QLabel* m_title;
    QWidget* m_body;
    bool m_collapsed = false;
    int m_expandedHeight = 0;
    Dock m_dock = Dock::None;
};

class RollUpButton : public QToolButton {
    Q_OBJECT
public:
    explicit RollUpButton(QWidget* parent = nullptr);

    bool Value() const { return isChecked(); }

signals:
    void Toggled(bool state);
};

} // namespace ui
