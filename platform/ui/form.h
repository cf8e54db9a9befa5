#pragma once
// The window base. A window creates its controls in its constructor, in the design's control
// order, each by name; translation and tests walk them in that order or find them by name.
// The lifecycle: load (once, on first touch: see FormRef), show modeless or modal, activate and
// deactivate, resize, unload with a Cancel argument; key preview lets the window see each key
// before the control that has the focus. Sizes and positions are in twips.
#include "platform/ui/captioned.h"
#include "platform/ui/twips.h"

#include <QKeySequence>
#include <QWidget>

#include <optional>
#include <type_traits>
#include <vector>

class QMenuBar;
class QVBoxLayout;

namespace ui {

class KeyPreviewFilter;
class MenuItem;

enum class BorderStyle { FixedSingle, Sizable };

// A control's name, with its index when it is an element of a control array.
struct ControlName {
    ControlName(const char* name) : name(QString::fromUtf8(name)) {}
    ControlName(const QString& name, int index = -1) : name(name), index(index) {}
    QString name;
    int index = -1;
};

struct ControlEntry {
    QObject* object;
    QString name;
    int index;
};

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(const QString& name, QWidget* parent = nullptr);
    ~Form() override;

    // Runs Form_Load unless the window is loaded already.
    void load();
    bool isLoaded() const { return m_loaded; }
    // Loads and shows the window without blocking.
    void Show();
    // Loads and shows the window modally: returns once it is hidden or unloaded. Goes through
    // the dialogs service, so tests drive it with a scripted backend.
    void showModal();
    // Runs Form_Unload; unless its Cancel is set, hides the window and marks it unloaded.
    // Tells whether the window unloaded.
    bool unload();

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    void setBorderStyle(BorderStyle style);
    // Placed at the centre of the screen whenever it is shown.
    void setCentered(bool on) { m_centered = on; }
    void setKeyPreview(bool on) { m_keyPreview = on; }
    bool KeyPreview() const { return m_keyPreview; }
    // The size of the client area (below the menu bar) in twips.
    void setClientSize(int widthTwips, int heightTwips);
    int ScaleWidth() const;
    int ScaleHeight() const;
    // The outer size of the window in twips.
    int Width() const;
    int Height() const;
    // Sets the outer height of the window in twips; the client area takes what the frame and
    // the menu bar leave.
    void setHeight(int twips);
    // Opens a menu item's drop-down as a popup menu at the mouse pointer.
    void PopupMenu(MenuItem* menu);

    // The area the window's top-level controls are placed in.
    QWidget* client() const { return m_client; }
    const std::vector<ControlEntry>& controls() const { return m_controls; }
    QObject* findControl(const QString& name, int index = -1) const;
    template <class T> T* find(const QString& name, int index = -1) const {
        return qobject_cast<T*>(findControl(name, index));
    }

signals:
    void unloaded();
    void hidden();

protected:
    // Creates a control on the client area or in a container (a frame, a panel), names it,
    // places it and gives it its design caption; the order of the calls is the control order.
    template <class T>
    T* add(const ControlName& name, const TwipsRect& place = {}, const QString& caption = {}) {
        return addIn<T>(m_client, name, place, caption);
    }
    template <class T>
    T* addIn(QWidget* container, const ControlName& name, const TwipsRect& place = {},
             const QString& caption = {});
    // Adds a menu item: at the top of the menu bar, or into the drop-down of parent.
    MenuItem* addMenu(const ControlName& name, const QString& caption, MenuItem* parent = nullptr,
                      const QKeySequence& shortcut = {});

    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    // Another window of the program became the active one (its boxes do not count).
    virtual void Form_Deactivate() {}
    virtual void Form_Resize() {}
    virtual void Form_Unload(int& Cancel) { (void)Cancel; }
    // With key preview on: every key pressed in the window, first. KeyCode 0 swallows it.
    virtual void Form_KeyDown(int& KeyCode, int Shift) { (void)KeyCode, (void)Shift; }
    // A mouse button pressed on the window's background (not on a control); position in twips.
    virtual void Form_MouseDown(int Button, int Shift, double X, double Y) {
        (void)Button, (void)Shift, (void)X, (void)Y;
    }

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class KeyPreviewFilter;

    void registerControl(QObject* control, const ControlName& name);
    void validateOnFocusChange(QWidget* old, QWidget* now);
    // A key press reaching a widget of the window, once; true swallows it.
    bool previewKey(QKeyEvent* event);
    // A menu bar whose top-level items are all invisible is not shown.
    void updateMenuBar();
    int menuBarHeight() const;

    QVBoxLayout* m_layout;
    QWidget* m_client;
    QMenuBar* m_menuBar = nullptr;
    std::vector<ControlEntry> m_controls;
    bool m_loaded = false;
    bool m_centered = false;
    bool m_keyPreview = false;
    bool m_restoringFocus = false;
    std::optional<int> m_pendingHeight;
};

// The loaded windows of the program, in the order they were created.
std::vector<Form*> Forms();

template <class T>
T* Form::addIn(QWidget* container, const ControlName& name, const TwipsRect& place,
               const QString& caption) {
    T* control;
    if constexpr (std::is_base_of_v<QWidget, T>) {
        control = new T(container);
        if (!place.isEmpty())
            Move(control, place);
    } else {
        control = new T(this);
    }
    if constexpr (std::is_base_of_v<Captioned, T>) {
        if (!caption.isEmpty())
            control->setCaption(caption);
    }
    registerControl(control, name);
    return control;
}

} // namespace ui
