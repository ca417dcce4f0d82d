#pragma once

// The main window of an opened wallet as the application shows it: the notification hub
// attached, the side bar and the pages built, the window shown.

#include "app/notifications/Informer.h"
#include "ui/main/MainWindow.h"

namespace velkor::test {

struct OpenedWindow {
    MainWindow window;

    explicit OpenedWindow(velkor::core::wallet::Wallet* wallet) : window(wallet) {
        Informer::Instance().Attach(&window);
        window.installEventFilter(&Informer::Instance());
        window.SetupInternalWidgets();
        window.show();
    }
    ~OpenedWindow() { Informer::Instance().Clear(); }
};

}  // namespace velkor::test
