#include "BaseContentWindow.h"
#include "GallerySheet.h"
#include "IconButton.h"
#include "MainWindow.h"
#include "TitleButton.h"
#include "WindowManagerSeam.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>

namespace {

// The pages stand in for themselves: only their title buttons are drawn.
void registerStandIns()
{
    for (int id = 0; id < MainWindow::PageCount; ++id)
        MainWindow::registerPage(id, [](QWidget*) { return new BaseContentWindow(); });
}

MainWindow* builtWindow(int width, const QString& userName = QString())
{
    auto* window = new MainWindow();
    // A widget cannot be resized below its minimum width. With a minimum of 1400, a request for
    // 960 would give 1400, so the minimum drops to 960 here; for 1500 it is 1400.
    window->setMinimumWidth(qMin(width, 1400));
    window->resize(width, 900);
    window->show();
    QElapsedTimer clock;
    clock.start();
    // The window is completed while events run. After five seconds the wait ends and the window is
    // used as far as it has come.
    while (!window->isBuilt() && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!userName.isEmpty())
        window->setUserName(userName);
    QApplication::processEvents();
    return window;
}

QImage titleBar(MainWindow* window)
{
    QApplication::processEvents();
    return window->findChild<QFrame*>(QStringLiteral("TitleWidget"))->grab().toImage();
}

// The window buttons at their right end, close up.
QImage windowButtons(MainWindow* window)
{
    const QImage bar = titleBar(window);
    // The image is measured in device pixels. At a scale of 2 a bar of 1500 px is 3000 wide, and
    // the 300 columns from 2700 on are copied.
    const int scale = qRound(bar.devicePixelRatio());
    const int width = 150 * scale;
    return bar.copy(bar.width() - width, 0, width, bar.height());
}

} // namespace

WARDEYE_GALLERY_SHEET(TitleBar)
{
    registerStandIns();

    sheet.addRow("All five pages at 1500 px: title, buttons, user and window buttons side by side");
    MainWindow* window = builtWindow(1500, QStringLiteral("Demo Owner"));
    sheet.addCell("normal", titleBar(window));
    delete window;

    sheet.addRow("The narrowest window (1400 px): the title gives way first");
    window = builtWindow(1400, QStringLiteral("Demo Owner"));
    sheet.addCell("1400 px", titleBar(window));
    delete window;

    // Each tab as wide as its text needs, at 140 px at least.
    galleryInLanguages([&](const QString& lang) {
        sheet.addRow("The title bar in " + lang + " at 1500 px and on a 1366 px screen");
        for (const int width : {1500, 1366}) {
            MainWindow* inLanguage = builtWindow(width, QStringLiteral("Demo Owner"));
            sheet.addCell(lang + QStringLiteral(", %1 px").arg(width), titleBar(inLanguage));
            delete inLanguage;
        }
    });

    sheet.addRow("Narrower (a 1920 x 1080 screen at a scale of 2, and a 1366 x 768 one): the page buttons show "
                 "their icons alone, then the user's name gives way");
    for (const int width : {960, 683}) {
        window = builtWindow(width, QStringLiteral("Demo Owner"));
        sheet.addCell(QStringLiteral("%1 px").arg(width), titleBar(window));
        delete window;
    }

    sheet.addRow("The user's name: whole while it fits, cut only at its real width");
    for (const QString& name :
         {QStringLiteral("Demo"), QStringLiteral("Demo Owner"), QStringLiteral("A Very Long Display Name Indeed")}) {
        window = builtWindow(1500, name);
        const QImage bar = titleBar(window);
        const int scale = qRound(bar.devicePixelRatio());
        // The right 520 px hold the user's name and the window buttons, cut out in device pixels
        // as in windowButtons.
        sheet.addCell(name, bar.copy(bar.width() - 520 * scale, 0, 520 * scale, bar.height()));
        delete window;
    }

    sheet.addRow("Window buttons");
    window = builtWindow(1500);
    sheet.addCell("in no state: maximise", windowButtons(window));
    window->showWindowState(Qt::WindowMaximized);
    QApplication::processEvents();
    sheet.addCell("maximised: restore", windowButtons(window));
    window->showWindowState(Qt::WindowNoState);
    delete window;
    // The check is replaced before the window is built, so that the window finds no window manager
    // from its start.
    WindowManagerSeam::setCheck([] { return false; });
    window = builtWindow(1500);
    sheet.addCell("no window manager: minimise off", windowButtons(window));
    delete window;
    WindowManagerSeam::reset();

    for (int id = 0; id < MainWindow::PageCount; ++id)
        MainWindow::registerPage(id, nullptr);
}
