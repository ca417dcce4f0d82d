#pragma once

#include <QWidget>

// The fourth page of the settings stack, empty; no button selects it.
class SettingsKeysPassPage : public QWidget {
    Q_OBJECT

public:
    explicit SettingsKeysPassPage(QWidget* parent = nullptr);
};
