// SPDX-License-Identifier: MIT

#include "standarddescriptors.h"
#include "trellumapp.h"
#include "trellumview.h"

#include <QApplication>
#include <QFile>
#include <QSurfaceFormat>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// The command line is read before Qt starts, so that --help and --version answer without a
// display and no option reaches Qt's own parser (which would take "-reverse" or "-display").

namespace {

constexpr char PROGRAM[] = "zorvex3d";

// Exit statuses: 0 the window was closed, 1 the program could not start, 2 bad usage.
constexpr int EXIT_CANNOT_START = 1;
constexpr int EXIT_USAGE = 2;

void PrintHelp()
{
    std::fputs("Использование: zorvex3d [--] [ФАЙЛ]\n"
               "  или:         zorvex3d --help | --version\n"
               "\n"
               "Zorvex 3D: трехмерный клеточный автомат в духе игры \"Жизнь\" Конвея в мире\n"
               "70 x 70 x 70 клеток. Открывает окно программы; если указан ФАЙЛ колонии (.zor),\n"
               "сразу загружает его, как команда \"Открыть\". Имя ФАЙЛА берется байт в байт,\n"
               "как его дала система (годится и имя не в UTF-8).\n"
               "\n"
               "\"Сохранить\" заменяет файл целиком: через временный файл в той же папке (без\n"
               "имени, где файловая система это позволяет), с прежними правами, а для root и\n"
               "с прежним владельцем; файл, который пользователь не может изменить, не\n"
               "заменяется. Устройство или канал (FIFO) пишется напрямую.\n"
               "\n"
               "Параметры:\n"
               "  -h, --help     показать эту справку и выйти\n"
               "  --version      показать версию и выйти\n"
               "  --             конец параметров: следующее слово - имя файла, даже если\n"
               "                 оно начинается с '-'\n"
               "\n"
               "Состояние выхода: 0 - окно закрыто, 1 - программа не смогла запуститься\n"
               "(нет дисплея или OpenGL), 2 - неверные параметры.\n"
               "\n"
               "Колонии без окна запускает zorvex3d-cli (zorvex3d-cli --help).\n",
        stdout);
}

int UsageError(const std::string &sMessage)
{
    std::fprintf(stderr, "%s: %s\nПодробнее: %s --help\n", PROGRAM, sMessage.c_str(), PROGRAM);
    return EXIT_USAGE;
}

// What a start-up that found no display leaves here, for the message handler below.
struct DisplayFailure
{
    bool bStarting = true;
    bool bFailed = false;
    const char *pVariable = "DISPLAY";
    QtMessageHandler previous = nullptr;
} g_display;

// Qt reports a display it cannot reach as a warning of its platform plugin, then aborts with a
// message that advises reinstalling. Said plainly instead, with the display's name, and exit 1.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const char *pCategory = context.category ? context.category : "";
    if (g_display.bStarting) {
        if (std::strcmp(pCategory, "qt.qpa.xcb") == 0
            && text.startsWith(QLatin1String("could not connect to display"))) {
            g_display.bFailed = true;
            g_display.pVariable = "DISPLAY";
            return;
        }
        if (std::strncmp(pCategory, "qt.qpa.wayland", 14) == 0
            && text.contains(QLatin1String("wl_display"))) {
            g_display.bFailed = true;
            g_display.pVariable = "WAYLAND_DISPLAY";
            return;
        }
        if (g_display.bFailed && std::strcmp(pCategory, "qt.qpa.plugin") == 0)
            return;
        if (g_display.bFailed && type == QtFatalMsg) {
            const char *pName = std::getenv(g_display.pVariable);
            if (pName && *pName)
                std::fprintf(stderr, "%s: не удалось открыть дисплей \"%s\": сервер не отвечает.\n",
                    PROGRAM, pName);
            else
                std::fprintf(stderr, "%s: не удалось открыть дисплей: переменная %s не задана.\n",
                    PROGRAM, g_display.pVariable);
            std::fputs("Запустите программу в графическом сеансе; колонии без окна запускает "
                       "zorvex3d-cli.\n",
                stderr);
            std::fflush(stderr);
            std::_Exit(EXIT_CANNOT_START);
        }
    }
    if (g_display.previous)
        g_display.previous(type, context, text);
}

} // namespace

int main(int argc, char **argv)
{
    if (!OpenStandardDescriptors())
        return EXIT_CANNOT_START;
    // The bytes of the name, as the system takes them: decoded to text, a name that is not UTF-8
    // would no longer be the file's.
    QByteArrayList files;
    bool bOptions = true;
    for (int i = 1; i < argc; ++i) {
        const std::string sArg = argv[i];
        if (bOptions && sArg == "--") {
            bOptions = false;
        } else if (bOptions && (sArg == "--help" || sArg == "-h")) {
            PrintHelp();
            return 0;
        } else if (bOptions && sArg == "--version") {
            std::printf("%s %s\n", PROGRAM, ZORVEX_VERSION);
            return 0;
        } else if (bOptions && sArg.size() > 1 && sArg[0] == '-') {
            return UsageError("неизвестный параметр '" + sArg + "'");
        } else {
            files << QByteArray(argv[i]);
        }
    }
    if (files.size() > 1)
        return UsageError("можно открыть только один файл колонии");

    // Qt picks the visual of every window from the default format, so it must be set first.
    QSurfaceFormat::setDefaultFormat(CTrellumView::RequestedFormat());
    g_display.previous = qInstallMessageHandler(StartupMessageHandler);
    // Qt sees the program's name only: every argument has been taken above.
    int nQtArgc = 1;
    QApplication app(nQtArgc, argv);
    g_display.bStarting = false;
    qInstallMessageHandler(g_display.previous);

    QApplication::setApplicationName(QStringLiteral("zorvex3d"));
    // Lets the desktop tie the window to its launcher entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zorvex.Zorvex3D"));

    CTrellumApp theApp;
    if (!theApp.InitInstance(files.isEmpty() ? std::nullopt : std::optional(files.first())))
        return EXIT_CANNOT_START;
    return app.exec();
}
