#pragma once

#include <QDialog>
#include <QPixmap>

#include <memory>

class QLabel;
class QPushButton;
class QTimer;

namespace velkor::core::coins {
struct Coin;
}
namespace velkor::widgets {
class AccountAddressLabel;
}

// The deposit panel: a frameless modal dialog with a receive address as a QR code and as text,
// a COPY button and a close button. Its caller makes it modal, runs it and destroys it.
class CurDepositeWidget : public QDialog {
    Q_OBJECT

public:
    CurDepositeWidget(const QString& address, const std::shared_ptr<velkor::core::coins::Coin>& coin,
                      QWidget* parent = nullptr);

    // The QR code of `address` (level M, smallest version, quiet zone of one module, 6 pixels per
    // module) inside a rounded white-edged frame; a null pixmap when the text cannot be encoded.
    static QPixmap MakeQrPixmap(const QString& address);

Q_SIGNALS:
    // Sent before the panel closes through its close button or the Escape key.
    void Closed();

public Q_SLOTS:
    void OnButtonCopyClicked();
    void OnButtonCloseClicked();
    void OnStopTimer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();

    QString address_;
    std::shared_ptr<velkor::core::coins::Coin> coin_;
    QTimer* copy_timer_;
    QLabel* qr_ = nullptr;
    QLabel* labelCurrencyUnitInfo_ = nullptr;
    velkor::widgets::AccountAddressLabel* labelAddress_ = nullptr;
    QPushButton* btnCopy_ = nullptr;
    QPushButton* btnClose_ = nullptr;
};
