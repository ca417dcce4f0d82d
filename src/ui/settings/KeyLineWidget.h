#pragma once

#include <QWidget>

#include <memory>

class QLabel;

namespace velkor::core::coins {
struct Coin;
}
namespace velkor::widgets {
class CustomLabel;
}

// One row of the address list: the coin's icon, name and code, a QR-code icon and the address.
// A click copies the address; a press on the QR icon opens the address's deposit panel.
class KeyLineWidget : public QWidget {
    Q_OBJECT

public:
    explicit KeyLineWidget(QWidget* parent = nullptr);

    // Fills the row; a shaded row has the darker background.
    void SetAddress(const QString& address, const std::shared_ptr<velkor::core::coins::Coin>& coin, bool shade);
    const QString& GetAddress() const { return address_; }
    bool IsShaded() const { return shade_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString address_;
    std::shared_ptr<velkor::core::coins::Coin> coin_;
    bool shade_ = false;
    QWidget* content_ = nullptr;
    QWidget* curIcoWidget_ = nullptr;
    QLabel* curNameLabel_ = nullptr;
    QLabel* curCodeLabel_ = nullptr;
    QWidget* widgetQRCode_ = nullptr;
    velkor::widgets::CustomLabel* pubAddressLabel_ = nullptr;
};
