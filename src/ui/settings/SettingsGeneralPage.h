#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace velkor::core::wallet {
class Wallet;
}

// The GENERAL settings page: the language of the user interface, applied at once when chosen and
// stored for later starts by SAVE.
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

    QComboBox* languageComboBox_ = nullptr;
    QLabel* label_ = nullptr;
    QPushButton* btnSave_ = nullptr;
};
