#pragma once
// Answers a modal dialog a command opens, once its event loop runs.

#include <QApplication>
#include <QTimer>

namespace numora::test {

// Acts on the modal dialog of type Dialog once it is open: commands may let the event
// loop run before they open it.
template <typename Dialog, typename Act>
void whenShown(Act act)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(*dialog);
        }
    });
    poll->start(10);
}

} // namespace numora::test
