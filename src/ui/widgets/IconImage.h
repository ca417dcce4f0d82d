#pragma once

#include <QIcon>
#include <QPaintEvent>
#include <QPainter>
#include <QString>

namespace velkor::widgets {

// The icon of the image file `path`, made once per process (GUI thread only). Its copies share
// one engine, so an SVG file is read once and drawn once per size for every widget that shows it;
// a QIcon made anew per widget reads the file twice and draws it again for each widget.
QIcon SharedIcon(const QString& path);

// A widget of type `Base` showing an image file centred and scaled to fit its rectangle, as a
// style sheet's "image" property shows it, but from SharedIcon: a style sheet image is read three
// times per widget (its size, its check, its first drawing) and drawn for each widget on its own.
// A background from a style sheet is painted below it as before.
template <typename Base>
class IconImage : public Base {
public:
    using Base::Base;

    // Shows the image file at `path`; nothing for an empty path.
    void SetImage(const QString& path) {
        icon_ = path.isEmpty() ? QIcon() : SharedIcon(path);
        this->update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        Base::paintEvent(event);
        if (!icon_.isNull()) {
            QPainter painter(this);
            // As a style sheet draws its image: a pixmap scaled to the rectangle is smoothed.
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            icon_.paint(&painter, this->rect(), Qt::AlignCenter);
        }
    }

private:
    QIcon icon_;
};

}  // namespace velkor::widgets
