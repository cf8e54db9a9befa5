/*
 * Answers dialogs from queues, one queue per kind of box. The four request methods each describe
 * their box as a Shown and pass it to next(), which records it, lets events run and takes the
 * front answer. Answers are matched by their order within a kind, not by the prompt. For a modal
 * window the answer is a handler, which runModal runs on the form after showing it.
 */
#include "platform/ui/scripted_dialogs.h"

#include "platform/core/pump_messages.h"
#include "platform/ui/form.h"

#include <QPointer>

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace ui {

std::size_t ScriptedDialogs::pendingAnswers() const {
    return m_messageAnswers.size() + m_inputAnswers.size() + m_fileAnswers.size() +
           m_modalAnswers.size();
}

std::vector<ScriptedDialogs::Shown> ScriptedDialogs::shown(Kind kind) const {
    std::vector<Shown> found;
    std::copy_if(m_shown.begin(), m_shown.end(), std::back_inserter(found),
                 [kind](const Shown& shown) { return shown.kind == kind; });
    return found;
}

template <class Answer>
Answer ScriptedDialogs::next(std::deque<Answer>& answers, const Shown& shown) {
    // Recorded first, so a box that then fails for want of an answer is still listed in shown().
    m_shown.push_back(shown);
    // A real box dispatches events while it is open; so does this one, once.
    PumpMessages();
    if (m_whileOpen) {
        // A copy, so the work may call whileOpen itself without destroying the function that is
        // running.
        const std::function<void()> work = m_whileOpen;
        work();
    }
    // Checked only after the events and the work, which may therefore still queue this answer; a
    // box of the same kind opened by them takes its answer before this one.
    if (answers.empty())
        throw std::logic_error("no scripted answer for the box: " + shown.text.toStdString());
    Answer answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

int ScriptedDialogs::messageBox(const MessageBoxRequest& request) {
    return next(m_messageAnswers,
                {Kind::MessageBox, request.prompt, request.style, request.title, {}, {}});
}

NullableString ScriptedDialogs::inputBox(const InputBoxRequest& request) {
    return next(m_inputAnswers,
                {Kind::InputBox, request.prompt, 0, request.title, request.defaultText, {}});
}

NullableString ScriptedDialogs::fileDialog(const FileDialogRequest& request) {
    return next(m_fileAnswers, {Kind::FileDialog, request.title, 0, request.title, {}, request});
}

void ScriptedDialogs::runModal(Form& form) {
    form.Show();
    const auto handler =
        next(m_modalAnswers, {Kind::ModalWindow, form.objectName(), 0, form.Caption(), {}, {}});
    // The handler may delete the form; the guard then turns null and the visibility check is
    // skipped.
    QPointer<Form> guard(&form);
    handler(form);
    if (guard != nullptr && guard->isVisible())
        throw std::logic_error("the scripted answer left the modal window open: " +
                               form.objectName().toStdString());
}

ScopedScriptedDialogs::ScopedScriptedDialogs() {
    auto scripted = std::make_unique<ScriptedDialogs>();
    m_scripted = scripted.get();
    m_previous = setDialogBackend(std::move(scripted));
}

ScopedScriptedDialogs::~ScopedScriptedDialogs() {
    setDialogBackend(std::move(m_previous));
}

} // namespace ui
