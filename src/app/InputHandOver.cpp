/*
 * Queues each note to the user-interface thread, tagged with its port session.
 */
#include "app/InputHandOver.h"

#include <QMetaObject>

namespace rollavox {

MidiInputPorts::Deliver InputHandOver::Receiver() {
    return [this, session = ++session_](InputNote note) {
        QMetaObject::invokeMethod(
            &context_,
            [this, session, note] {
                // Receiver and Closed both advance session_: a note from session 1 is dropped once
                // it is 2.
                if (session == session_) {
                    keyboard_.Play(note);
                }
            },
            Qt::QueuedConnection);
    };
}

void InputHandOver::Closed() {
    ++session_;
    keyboard_.ReleaseAll();
}

}  // namespace rollavox
