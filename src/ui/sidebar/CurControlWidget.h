#pragma once

#include <QWidget>

class QPushButton;
class QTimer;

namespace velkor::core::accounts {
class IAccount;
}

// The wallet bar under a side-bar entry: the QR button (deposit panel), the rescan button whose
// icon turns while the account rescans, and the send button with its arrow.
class CurControlWidget : public QWidget {
    Q_OBJECT

public:
    // `account` is not owned and outlives the bar.
    explicit CurControlWidget(velkor::core::accounts::IAccount* account, QWidget* parent = nullptr);

    // The refresh frame last shown; 1 at rest.
    int FrameIndex() const { return frame_index_; }
    bool IsScanning() const { return scanning_; }

Q_SIGNALS:
    void QrCodeButtonClicked();
    void SendButtonClicked();

public Q_SLOTS:
    void OnUpdateBalanceButtonClicked();
    void OnUpdateSvgTimerTimeout();
    void OnAccountScanningBlockchainStateChanged(bool is_scanning);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();

    velkor::core::accounts::IAccount* account_;
    QTimer* animation_timer_;
    int frame_index_ = 1;
    bool scanning_ = false;
    QPushButton* qrcodeButton_ = nullptr;
    QPushButton* updateBalanceButton_ = nullptr;
    QPushButton* sendButton_ = nullptr;
    QPushButton* sendArrow_ = nullptr;
};
