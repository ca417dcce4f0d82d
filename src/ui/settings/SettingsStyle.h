/*
 * Holds Qt style sheets as plain constants that the pages hand to setStyleSheet. Being inline,
 * each has one definition however many sources include the header. The action button and password
 * field sheets carry full selectors, while the caption and intro sheets are bare declarations and
 * so apply to the widget they are set on.
 */
#pragma once

// Looks shared by the settings pages.
namespace settings_style {

// The yellow action buttons (SAVE, CHANGE, SHOW).
inline constexpr const char* kActionButton =
    "QPushButton {\nfont-family: \"Roboto Mono\";\nfont-size: 12px;\nfont-weight: 800;\ncolor: #2E3136;\n"
    "background: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 #FBCC00, stop:1 #DBA00F);\n"
    "border: none;\nborder-radius: 2px;\n}\n"
    "QPushButton:pressed {\nbackground: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 #FFF0AC, "
    "stop:1 #DFA51F);\n}\n"
    "QPushButton:hover:!pressed {\nbackground: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 #FFE365, "
    "stop:1 #DBA00F);\n}\n"
    "QPushButton:focus {\noutline: none;\nborder: 1px solid #ffffff;\n}\n";

// A password field in its normal look, and with the red border of a rejected input.
inline constexpr const char* kPasswordField =
    "velkor--widgets--PasswordLineEdit {\nborder-radius: 2px;\nborder: none;\nbackground-color: #393c43;\n"
    "padding-left: 10px;\npadding-right: 10px;\n}\n"
    "QLineEdit {\nbackground-color: transparent;\nborder: none;\ncolor: #ffffff;\nfont-family: \"Roboto Mono\";\n"
    "font-size: 12px;\nfont-weight: 300;\npadding-left: 10px;\npadding-right: 10px;\n}\n";
// Repeats everything in kPasswordField except the border, because setStyleSheet replaces the
// former sheet as a whole: a property left out here would be lost while the field is marked. Keep
// the two in step. The double dashes in the selector are how Qt style sheets write the namespace
// separator of velkor::widgets::PasswordLineEdit.
inline constexpr const char* kPasswordFieldError =
    "velkor--widgets--PasswordLineEdit {\nborder-radius: 2px;\nborder: 2px solid #68232b;\nbackground-color: #393c43;\n"
    "padding-left: 10px;\npadding-right: 10px;\n}\n"
    "QLineEdit {\nbackground-color: transparent;\nborder: none;\ncolor: #ffffff;\nfont-family: \"Roboto Mono\";\n"
    "font-size: 12px;\nfont-weight: 300;\npadding-left: 10px;\npadding-right: 10px;\n}\n";

// A white caption.
inline constexpr const char* kCaption = "color: #ffffff;\nfont-family: \"Roboto Mono\";\nfont-size: 12px;\nfont-weight: 500;\n";
// Secondary text.
inline constexpr const char* kIntro = "color: #b2b2c0;\nfont-family: \"Roboto Mono\";\nfont-size: 12px;\nfont-weight: 400;\n";

}  // namespace settings_style
