#include "BaseContentWindow.h"
#include "GallerySheet.h"
#include "MainWindow.h"
#include "TitleButton.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Stands for a page: its name in the middle.
BaseContentWindow* namedPage(const QString& name)
{
    auto* page = new BaseContentWindow();
    page->setBackgroundColor(QColor("#F2F2F2"));
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(name, page);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return page;
}

// The window finishes building while events are processed, so this loops until it reports that it
// is built. After five seconds it gives up and returns the window as it stands. The caller deletes
// it.
MainWindow* builtWindow()
{
    auto* window = new MainWindow();
    window->show();
    QElapsedTimer clock;
    clock.start();
    while (!window->isBuilt() && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::processEvents();
    return window;
}

// The whole window is large: the sheet shows it at half size.
QImage halfSize(QWidget* window)
{
    // Pending events go first, so that a click or a notice set just before is in the picture. A
    // window of 1500 x 900 comes out as 750 x 450.
    QApplication::processEvents();
    const QImage image = window->grab().toImage();
    return image.scaled(image.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

WARDEYE_GALLERY_SHEET(MainWindow)
{
    // Indexed by page id, so the order must follow the ids of MainWindow and there must be a name
    // for each id below PageCount.
    const char* const names[] = {"Live view page", "Playback page", "Message page", "Transcoding page", "System page"};
    for (int id = 0; id < MainWindow::PageCount; ++id)
        MainWindow::registerPage(id, [name = QString::fromLatin1(names[id])](QWidget*) { return namedPage(name); });

    sheet.addRow("Frame at 1500 x 900 (shown at half size)");
    MainWindow* window = builtWindow();
    sheet.addCell("first page, border and shadow", halfSize(window));
    window->pageButton(MainWindow::SystemPage)->click();
    window->pageButton(MainWindow::MessagePage)->setNoticeNum(3);
    sheet.addCell("System chosen, three notices on Message", halfSize(window));
    {
        // The window is pictured while the modal dialog is open. The block closes the dialog
        // before the window is deleted.
        QDialog dialog;
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        QApplication::processEvents();
        sheet.addCell("dimmed under a modal dialog", halfSize(window));
    }
    delete window;

    sheet.addRow("Only the pages that exist have a button");
    // A null factory takes the page out. The change needs a new window to show, hence the second
    // build.
    for (int id : {MainWindow::PlaybackPage, MainWindow::TranscodePage})
        MainWindow::registerPage(id, nullptr);
    window = builtWindow();
    sheet.addCell("live view, messages and system", halfSize(window));
    delete window;

    for (int id = 0; id < MainWindow::PageCount; ++id)
        MainWindow::registerPage(id, nullptr);
}
