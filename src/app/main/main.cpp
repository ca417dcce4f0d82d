#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Orvelle \u2022 Quorvex - Init"));
    window.show();
    return app.exec();
}
