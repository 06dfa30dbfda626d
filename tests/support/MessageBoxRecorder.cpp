/*
 * Routes message boxes to Show through a handler that captures this, so the recorder must stay at
 * one address until its destructor runs.
 */
#include "MessageBoxRecorder.h"

MessageBoxRecorder::MessageBoxRecorder()
    : m_previous(SetMessageBoxHandler([this](const MessageBoxRequest& request) { return Show(request); })) {}

MessageBoxRecorder::~MessageBoxRecorder() { SetMessageBoxHandler(std::move(m_previous)); }

void MessageBoxRecorder::AnswerWith(int answer) {
    m_action = [answer](const Box&) { return answer; };
}

void MessageBoxRecorder::OnShow(Action action) { m_action = std::move(action); }

int MessageBoxRecorder::Show(const MessageBoxRequest& request) {
    // A local, so the action's reference stays valid when a nested Show makes m_boxes reallocate.
    const Box box{request.text, request.type, request.helpId};
    m_boxes.push_back(box);
    // Copies, since the action may open further boxes or change the action.
    const Action action = m_action;
    return action ? action(box) : GetDefaultMessageBoxAnswer(request.type);
}
