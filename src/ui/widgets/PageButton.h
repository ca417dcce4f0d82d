#pragma once

// A push button of the main window's page bar: an icon beside a text, kept together under a
// right-to-left language as well.

#include <QPushButton>

namespace velkor::widgets {

class PageButton : public QPushButton {
    Q_OBJECT

public:
    explicit PageButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace velkor::widgets
