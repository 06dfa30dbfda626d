// Records every message box shown while it lives, in the order they were
// opened (a box opened from inside another's action comes after it), and
// answers them. Boxes are answered with their default button unless an
// answer or an action is set. Recorders nest: the destructor puts back the
// handler that the constructor replaced, so destroy them in reverse order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/MessageBox.h"

class MessageBoxRecorder {
public:
    struct Box {
        std::string text;  // the GBK bytes as shown
        UINT type;
        UINT helpId;
    };
    // Runs while the box is open (it may pump messages or open other boxes)
    // and returns the answer.
    using Action = std::function<int(const Box&)>;

    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // Every later box is answered with answer.
    void AnswerWith(int answer);
    // Every later box runs action, whose result is the answer.
    void OnShow(Action action);

    const std::vector<Box>& Boxes() const { return m_boxes; }
    size_t Count() const { return m_boxes.size(); }
    // The last box opened; there must be one.
    const Box& Last() const { return m_boxes.back(); }
    void Clear() { m_boxes.clear(); }

private:
    int Show(const MessageBoxRequest& request);

    MessageBoxHandler m_previous;
    Action m_action;
    std::vector<Box> m_boxes;
};
