#pragma once

#include <QLabel>

namespace velkor::widgets {

// A label that can shorten its text in the middle ("...") to fit its width; the full text stays
// kept and comes back as the label widens.
class CustomLabel : public QLabel {
    Q_OBJECT

public:
    explicit CustomLabel(QWidget* parent = nullptr);

    // Turns middle eliding on or off and refreshes the shown text.
    void SetElideEnabled(bool enabled);
    // The text as last given to setText, before any shortening.
    const QString& FullText() const { return full_text_; }

public Q_SLOTS:
    // Keeps `text` as the full text and shows it, shortened when eliding is on.
    void setText(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Refresh();

    bool elide_ = false;
    QString full_text_;
};

}  // namespace velkor::widgets
