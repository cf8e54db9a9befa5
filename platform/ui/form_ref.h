#pragma once
// A reference to a window as the program holds it: the window is created and loaded when it is
// first touched, and unloading it discards the instance, so the next touch loads a new one with
// its design values again. The factory hands the window whatever it needs (no globals).
#include "platform/ui/form.h"

#include <functional>
#include <memory>

namespace ui {

template <class T> class FormRef {
public:
    using Factory = std::function<std::unique_ptr<T>()>;

    explicit FormRef(Factory factory) : m_factory(std::move(factory)) {}
    FormRef() : m_factory([] { return std::make_unique<T>(); }) {}
    FormRef(const FormRef&) = delete;
    FormRef& operator=(const FormRef&) = delete;
    ~FormRef() { delete m_form; }

    // Touching the window loads it.
    T* operator->() { return &get(); }
    T& get() {
        if (m_form == nullptr)
            create();
        // A window whose load unloads it again is dropped from the reference at once but lives
        // until the next turn of the loop, so the caller still holds a window (unloaded).
        T* form = m_form;
        form->load();
        return *form;
    }
    // The window when it is loaded, nullptr otherwise; never loads it.
    T* ifLoaded() const { return m_form != nullptr && m_form->isLoaded() ? m_form : nullptr; }
    bool isLoaded() const { return ifLoaded() != nullptr; }
    // Unloads a loaded window; tells whether it is unloaded now (its unload may cancel).
    bool unload() { return m_form == nullptr || m_form->unload(); }

private:
    void create() {
        m_form = m_factory().release();
        QObject::connect(m_form, &Form::unloaded, m_form, [this] {
            // Handlers of the window may still be running: it goes at the next turn of the loop.
            T* form = m_form;
            m_form = nullptr;
            form->deleteLater();
        });
    }

    Factory m_factory;
    T* m_form = nullptr;
};

} // namespace ui
