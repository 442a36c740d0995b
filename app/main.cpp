#include "trellumapp.h"
#include "trellumview.h"

#include <QApplication>
#include <QSurfaceFormat>

int main(int argc, char **argv)
{
    // Qt picks the visual of every window from the default format, so it must be set first.
    QSurfaceFormat::setDefaultFormat(CTrellumView::RequestedFormat());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zorvex3d"));
    // Lets the desktop tie the window to its launcher entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zorvex.Zorvex3D"));

    CTrellumApp theApp;
    if (!theApp.InitInstance(QApplication::arguments()))
        return 1;
    return app.exec();
}
