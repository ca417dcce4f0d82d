#pragma once

#include "core/accounts/IAccount.h"

#include <QMetaObject>
#include <QUuid>
#include <QWidget>

#include <set>
#include <vector>

class KeyLineWidget;
class KeysHeadWidget;
class QLabel;
class QLineEdit;
class QScrollArea;

namespace velkor::core::wallet {
class Wallet;
}

// The MY ADDRESSES settings page: every address of every account, one row each, filtered by the
// search text. Each refresh asks every account again; rows are placed by hand and reused.
class SettingsKeysPage : public QWidget {
    Q_OBJECT

public:
    SettingsKeysPage(velkor::core::wallet::Wallet* wallet, QWidget* parent = nullptr);

    // Starts a new request to every account; answers of earlier requests are dropped.
    void Refresh();
    const std::vector<KeyLineWidget*>& GetShownRows() const { return shown_; }
    const QUuid& GetRequestId() const { return request_id_; }

public Q_SLOTS:
    void OnLineEditTextChanged(const QString& text);
    void OnAccountResponseAllAddresses(QUuid uuid, velkor::core::accounts::IAccount::Addresses addresses);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Retranslate();
    bool Passes(const QString& address, const velkor::core::coins::Coin& coin) const;

    velkor::core::wallet::Wallet* wallet_;
    QLabel* label_ = nullptr;
    QLineEdit* search_ = nullptr;
    QScrollArea* scrollArea_ = nullptr;
    QWidget* scrollContent_ = nullptr;
    KeysHeadWidget* header_ = nullptr;
    std::vector<KeyLineWidget*> shown_;
    std::vector<KeyLineWidget*> spare_;
    std::set<velkor::core::accounts::IAccount*> connected_;
    std::vector<QMetaObject::Connection> connections_;
    QUuid request_id_;
    int next_top_ = 0;
    bool next_shade_ = true;
};
