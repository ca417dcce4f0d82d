#pragma once

// Looks shared by the side bar's widgets.
namespace sidebar_style {

// Tool tips: white text on the panel colour with a faint white border.
inline constexpr const char* kTooltip =
    "QToolTip {\ncolor: rgba(255, 255, 255, 255);\nbackground-color: #2e3136;\n"
    "border: 1px solid rgba(255, 255, 255, 100);\nfont-family: \"Roboto Mono\";\nfont-size: 12px;\n"
    "font-weight: 400;\n}\n";

}  // namespace sidebar_style
