#pragma once
// A dialogs backend for tests: each box takes the next answer the test queued, after pumping
// events once as a real open box would; every box shown is recorded. A box with no answer
// queued fails the test with an exception instead of blocking.
#include "platform/ui/dialogs.h"

#include <deque>
#include <functional>
#include <vector>

namespace ui {

class ScriptedDialogs : public DialogBackend {
public:
    enum class Kind { MessageBox, InputBox, FileDialog, ModalWindow };
    struct Shown {
        Kind kind;
        QString text;  // the prompt, or the modal window's name
        int style = 0; // message boxes
        QString title;
        QString defaultText;
        FileDialogRequest file;
    };

    void answerMessageBox(int result) { m_messageAnswers.push_back(result); }
    void answerInputBox(NullableString text) { m_inputAnswers.push_back(std::move(text)); }
    void answerFileDialog(NullableString path) { m_fileAnswers.push_back(std::move(path)); }
    // Runs with the window shown modally; it must hide or unload the window.
    void answerModal(std::function<void(Form&)> handler) {
        m_modalAnswers.push_back(std::move(handler));
    }

    // Runs inside every box before it answers, as events do while a person reads a real one.
    void whileOpen(std::function<void()> work) { m_whileOpen = std::move(work); }

    const std::vector<Shown>& shown() const { return m_shown; }
    // The boxes or windows of one kind shown, in order.
    std::vector<Shown> shown(Kind kind) const;
    // Answers queued but never used.
    std::size_t pendingAnswers() const;

    int messageBox(const MessageBoxRequest& request) override;
    NullableString inputBox(const InputBoxRequest& request) override;
    NullableString fileDialog(const FileDialogRequest& request) override;
    void runModal(Form& form) override;

private:
    template <class Answer> Answer next(std::deque<Answer>& answers, const Shown& shown);

    std::deque<int> m_messageAnswers;
    std::deque<NullableString> m_inputAnswers;
    std::deque<NullableString> m_fileAnswers;
    std::deque<std::function<void(Form&)>> m_modalAnswers;
    std::vector<Shown> m_shown;
    std::function<void()> m_whileOpen;
};

// Installs a scripted backend for the life of the object, then puts the previous one back.
class ScopedScriptedDialogs {
public:
    ScopedScriptedDialogs();
    ~ScopedScriptedDialogs();
    ScopedScriptedDialogs(const ScopedScriptedDialogs&) = delete;
    ScopedScriptedDialogs& operator=(const ScopedScriptedDialogs&) = delete;
    ScriptedDialogs* operator->() const { return m_scripted; }
    ScriptedDialogs& operator*() const { return *m_scripted; }

private:
    ScriptedDialogs* m_scripted;
    std::unique_ptr<DialogBackend> m_previous;
};

} // namespace ui
