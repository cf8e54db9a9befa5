#include "platform/ui/form.h"

#include "platform/core/runtime_error.h"
#include "platform/ui/command_button.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/menu_item.h"
#include "platform/ui/text_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace ui {

namespace {

constexpr int kFormAlreadyDisplayed = 400;

// Every window that exists, in the order it was created.
std::vector<Form*>& existingForms() {
    static std::vector<Form*> forms;
    return forms;
}

} // namespace

// Hands every key press to the window of the widget it reaches. There is one such filter for
// the whole application: a filter of each window would move in the application's list whenever
// a window is created or destroyed while a key is being handled, and see that key again.
class KeyPreviewFilter : public QObject {
    Q_OBJECT
public:
    // The application owns the filter; the first window installs it.
    static void install() {
        if (qApp->findChild<KeyPreviewFilter*>(QString(), Qt::FindDirectChildrenOnly) == nullptr)
            qApp->installEventFilter(new KeyPreviewFilter(qApp));
    }

private:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt sends a shortcut override ahead of every key press it delivers, so the press before
        // is done with: a new press may reuse its address.
        if (event->type() == QEvent::ShortcutOverride)
            m_previewedKey = nullptr;
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* receiver = static_cast<QWidget*>(watched);
        // A key that its receiver ignores travels up to the parent as the same event; the window
        // looks at it once, at its first receiver, however long that takes and whatever it pumps.
        if (event == m_previewedKey && m_previewedReceiver != nullptr &&
            m_previewedReceiver->parentWidget() == receiver) {
            m_previewedReceiver = receiver;
            return false;
        }
        auto* form = qobject_cast<Form*>(receiver->window());
        if (form == nullptr)
            return false;
        m_previewedKey = event;
        m_previewedReceiver = receiver;
        const bool swallowed = form->previewKey(static_cast<QKeyEvent*>(event));
        // Keys pressed while the preview pumped messages are done with; this one travels on unless
        // it was swallowed.
        m_previewedKey = swallowed ? nullptr : event;
        m_previewedReceiver = receiver;
        return swallowed;
    }

    // The key press looked at last, and the widget that had it last on its way up.
    const QEvent* m_previewedKey = nullptr;
    QPointer<QWidget> m_previewedReceiver;
};

std::vector<Form*> Forms() {
    std::vector<Form*> loaded;
    for (Form* form : existingForms())
        if (form->isLoaded())
            loaded.push_back(form);
    return loaded;
}

Form::Form(const QString& name, QWidget* parent)
    : QWidget(parent, Qt::Window), m_layout(new QVBoxLayout(this)), m_client(new QWidget(this)) {
    setObjectName(name);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_client);
    connect(qApp, &QApplication::focusChanged, this, &Form::validateOnFocusChange);
    m_client->installEventFilter(this);
    KeyPreviewFilter::install();
    existingForms().push_back(this);
}

Form::~Form() {
    std::erase(existingForms(), this);
    // The base class closes the window after this point; nothing of this class may run then.
    QObject::disconnect(qApp, nullptr, this, nullptr);
    m_client->removeEventFilter(this);
}

void Form::load() {
    if (m_loaded)
        return;
    // Marked first: the load routine may touch the window again.
    m_loaded = true;
    Form_Load();
}

void Form::Show() {
    load();
    show();
    raise();
    activateWindow();
}

void Form::showModal() {
    load();
    if (isVisible())
        rt::raise(kFormAlreadyDisplayed,
                  QStringLiteral("Form already displayed; can't show modally"));
    dialogs().runModal(*this);
}

bool Form::unload() {
    if (!m_loaded)
        return true;
    int Cancel = 0;
    Form_Unload(Cancel);
    if (Cancel != 0)
        return false;
    m_loaded = false;
    hide();
    emit unloaded();
    return true;
}

void Form::setBorderStyle(BorderStyle style) {
    if (style == BorderStyle::FixedSingle) {
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                       Qt::WindowCloseButtonHint);
        m_layout->setSizeConstraint(QLayout::SetFixedSize);
        m_client->setFixedSize(m_client->size());
    } else {
        setWindowFlags(Qt::Window);
        m_layout->setSizeConstraint(QLayout::SetDefaultConstraint);
        m_client->setMinimumSize(0, 0);
        m_client->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void Form::setClientSize(int widthTwips, int heightTwips) {
    const QSize size(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    if (m_layout->sizeConstraint() == QLayout::SetFixedSize) {
        m_client->setFixedSize(size);
    } else {
        m_client->resize(size);
        const int menuHeight = menuBarHeight();
        resize(size.width(), size.height() + menuHeight);
    }
}

int Form::ScaleWidth() const {
    return pixelsToTwips(m_client->width());
}
int Form::ScaleHeight() const {
    return pixelsToTwips(m_client->height());
}
int Form::Width() const {
    return pixelsToTwips(frameGeometry().width());
}
int Form::Height() const {
    return pixelsToTwips(frameGeometry().height());
}

void Form::setHeight(int twips) {
    // The frame's height is known once the window shows; until then the height waits.
    if (!isVisible())
        m_pendingHeight = twips;
    const int frame = frameGeometry().height() - geometry().height();
    const int client = std::max(twipsToPixels(twips) - frame - menuBarHeight(), 0);
    setClientSize(ScaleWidth(), pixelsToTwips(client));
}

int Form::menuBarHeight() const {
    return m_menuBar != nullptr && !m_menuBar->isHidden() ? m_menuBar->sizeHint().height() : 0;
}

void Form::PopupMenu(MenuItem* menu) {
    menu->dropDown()->popup(QCursor::pos());
}

QObject* Form::findControl(const QString& name, int index) const {
    for (const ControlEntry& entry : m_controls)
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0 && entry.index == index)
            return entry.object;
    return nullptr;
}

void Form::registerControl(QObject* control, const ControlName& name) {
    control->setObjectName(name.name);
    m_controls.push_back({control, name.name, name.index});
}

MenuItem* Form::addMenu(const ControlName& name, const QString& caption, MenuItem* parent,
                        const QKeySequence& shortcut) {
    auto* item = new MenuItem(this);
    item->setCaption(caption);
    item->setShortcut(shortcut);
    if (parent != nullptr) {
        parent->dropDown()->addAction(item);
    } else {
        if (m_menuBar == nullptr) {
            m_menuBar = new QMenuBar(this);
            m_layout->setMenuBar(m_menuBar);
        }
        m_menuBar->addAction(item);
        connect(item, &QAction::visibleChanged, this, &Form::updateMenuBar);
        updateMenuBar();
    }
    // Shortcuts work while the drop-down is closed only for actions of the window itself.
    addAction(item);
    registerControl(item, name);
    return item;
}

void Form::updateMenuBar() {
    const QList<QAction*> items = m_menuBar->actions();
    m_menuBar->setHidden(
        std::none_of(items.begin(), items.end(), [](QAction* item) { return item->isVisible(); }));
}

bool Form::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && m_loaded)
        Form_Activate();
    // Deactivation means another window of the program became active, not another program, and
    // not one of its message, input or file boxes.
    else if (event->type() == QEvent::WindowDeactivate && m_loaded &&
             QApplication::activeWindow() != nullptr && QApplication::activeWindow() != this &&
             qobject_cast<QDialog*>(QApplication::activeWindow()) == nullptr)
        Form_Deactivate();
    return QWidget::event(event);
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && watched == m_client) {
        const auto* press = static_cast<QMouseEvent*>(event);
        Form_MouseDown(mouseButton(press->button()), shiftState(press->modifiers()),
                       pixelsToTwips(qRound(press->position().x())),
                       pixelsToTwips(qRound(press->position().y())));
    }
    return QWidget::eventFilter(watched, event);
}

bool Form::previewKey(QKeyEvent* event) {
    int keyCode = virtualKeyCode(event->key());
    if (m_keyPreview && keyCode != 0) {
        Form_KeyDown(keyCode, shiftState(event->modifiers()));
        if (keyCode == 0)
            return true;
    }
    const bool escape = event->key() == Qt::Key_Escape;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!escape && !enter)
        return false;
    for (const ControlEntry& entry : m_controls)
        if (auto* button = qobject_cast<CommandButton*>(entry.object);
            button != nullptr && (escape ? button->isCancel() : button->isDefaultButton()) &&
            button->isEnabled()) {
            emit button->Click();
            return true;
        }
    return false;
}

void Form::validateOnFocusChange(QWidget* old, QWidget* now) {
    auto* box = qobject_cast<TextBox*>(old);
    if (m_restoringFocus || box == nullptr || now == nullptr || box->window() != this ||
        now->window() != this)
        return;
    int Cancel = 0;
    emit box->Validate(Cancel);
    if (Cancel != 0) {
        m_restoringFocus = true;
        box->setFocus(Qt::OtherFocusReason);
        m_restoringFocus = false;
    }
}

void Form::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_loaded)
        Form_Resize();
}

void Form::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (const std::optional<int> height = std::exchange(m_pendingHeight, std::nullopt))
        setHeight(*height);
    if (m_centered && !event->spontaneous() && screen() != nullptr) {
        QRect place = frameGeometry();
        place.moveCenter(screen()->availableGeometry().center());
        move(place.topLeft());
    }
}

void Form::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit hidden();
}

void Form::closeEvent(QCloseEvent* event) {
    if (unload())
        event->accept();
    else
        event->ignore();
}

} // namespace ui

#include "form.moc"
