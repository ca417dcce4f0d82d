#pragma once

#include <QWidget>

namespace Ui {
class Shadow;
}

// A dimming layer laid over the window while a message box is open. Hidden at construction.
class Shadow : public QWidget {
    Q_OBJECT

public:
    explicit Shadow(QWidget* parent = nullptr);
    ~Shadow() override;

private:
    Ui::Shadow* ui_;
};
