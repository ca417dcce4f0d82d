/*
 * Builds a bare widget with an object name and a starting size.
 */
#include "ui/settings/SettingsKeysPassPage.h"

SettingsKeysPassPage::SettingsKeysPassPage(QWidget* parent) : QWidget(parent) {
    setObjectName("SettingsKeysPassPage");
    resize(400, 300);
}

#include "moc_SettingsKeysPassPage.cpp"
