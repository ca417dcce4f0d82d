#pragma once

#include <QLabel>

namespace velkor::widgets {

// The address label of the deposit panel: paints its own text centred and wrapped at any
// character (an address has no spaces to break at), and grows to the height that needs.
class AccountAddressLabel : public QLabel {
    Q_OBJECT

public:
    explicit AccountAddressLabel(QWidget* parent = nullptr);

    // Keeps `text` and sets the minimum height to the wrapped text's height at the current width.
    void SetText(const QString& text);
    const QString& Text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

}  // namespace velkor::widgets
