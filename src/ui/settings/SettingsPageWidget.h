#pragma once

#include <QWidget>

class QPushButton;
class QStackedWidget;
class SettingsGeneralPage;
class SettingsSecPage;
class SettingsKeysPage;
class SettingsKeysPassPage;

namespace velkor::core::wallet {
class Wallet;
}

// The settings page of the main window: the GENERAL, SECURITY and MY ADDRESSES tabs over a stack
// of the general, security, addresses and an empty page.
class SettingsPageWidget : public QWidget {
    Q_OBJECT

public:
    SettingsPageWidget(velkor::core::wallet::Wallet* wallet, QWidget* parent = nullptr);

    // 1 general, 2 security, 3 addresses.
    int CurrentSubPage() const { return sub_page_; }
    QStackedWidget* Stack() const { return stack_; }

private Q_SLOTS:
    void on_btnGeneral_clicked();
    void on_btnSec_clicked();
    void on_btnKeys_clicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
    // Checks `tab` and unchecks the other two.
    void SelectTab(QPushButton* tab);

    QStackedWidget* stack_ = nullptr;
    SettingsGeneralPage* general_ = nullptr;
    SettingsSecPage* security_ = nullptr;
    SettingsKeysPage* addresses_ = nullptr;
    SettingsKeysPassPage* empty_ = nullptr;
    QPushButton* btnGeneral_ = nullptr;
    QPushButton* btnSec_ = nullptr;
    QPushButton* btnKeys_ = nullptr;
    int sub_page_ = 0;
};
