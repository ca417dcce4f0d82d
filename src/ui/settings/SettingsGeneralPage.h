#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace velkor::core::wallet {
class Wallet;
}

// The GENERAL settings page: the language of the user interface, applied and stored for later
// starts at once when chosen; SAVE stores it again and says so.
class SettingsGeneralPage : public QWidget {
    Q_OBJECT

public:
    SettingsGeneralPage(velkor::core::wallet::Wallet* wallet, QWidget* parent = nullptr);

public Q_SLOTS:
    void OnBtnSaveClicked();
    void OnLanguageComboBoxChanged(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
    // Stores the selector's language for later starts; false (logged) when it could not.
    bool StoreLanguage();

    QComboBox* languageComboBox_ = nullptr;
    QLabel* label_ = nullptr;
    QPushButton* btnSave_ = nullptr;
};
