/*
 * Draws the settings page, its form, the About view and the feedback view, in English and in
 * Chinese. The shared configuration is filled first, so the widgets built afterwards find known
 * values in it. inLanguage builds a single widget under a catalogue, while galleryInLanguages
 * repeats a cell for each language. Widgets get their size before they are handed to the sheet.
 */
#include "AboutView.h"
#include "ConfigManager.h"
#include "ConfigView.h"
#include "FeedbackView.h"
#include "GallerySheet.h"
#include "IconButton.h"
#include "SettingWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

#include <functional>

namespace {

// Builds a widget while the catalogue `name` is in force.
QWidget* inLanguage(const QString& name, const std::function<QWidget*()>& make)
{
    // The translator lives only for this call, so `make` must both create the widget and fetch its
    // texts. When the catalogue does not load, the widget is still built, in the language already
    // in force.
    QTranslator translator;
    const bool loaded = translator.load(QStringLiteral(":/Trans/Translation/%1.qm").arg(name));
    if (loaded)
        QCoreApplication::installTranslator(&translator);
    QWidget* widget = make();
    if (loaded)
        QCoreApplication::removeTranslator(&translator);
    return widget;
}

// Returns the widget it was given, so that creating and sizing fit in one expression.
QWidget* sized(QWidget* widget, int w, int h)
{
    widget->resize(w, h);
    return widget;
}

} // namespace

WARDEYE_GALLERY_SHEET(SystemPage)
{
    ConfigManager* config = ConfigManager::getInstance();
    const QString videos = QDir::homePath() + QStringLiteral("/Videos/WardEye downloads");
    // This folder is made so that the download path exists; the screenshot path below is only set
    // and not created, which brings up the note in the form.
    QDir().mkpath(videos);
    config->setRecordDownloadPath(videos);
    config->setScreenShotPath(QDir::homePath() + QStringLiteral("/a folder that was deleted"));
    config->setTipsSoundState(false);
    config->setSystemLanguage(2);

    sheet.addRow("The page: navigation and the form");
    sheet.addCell("English", sized(new SettingWindow, 1600, 900));

    sheet.addRow("The form (the screenshot folder is gone: it is shown with a note)");
    sheet.addCell("English", sized(new ConfigView, 1280, 820));
    sheet.addCell("simplified Chinese",
                  inLanguage(QStringLiteral("language_zh_CN"), [] { return sized(new ConfigView, 1280, 820); }));
    sheet.addCell("traditional Chinese",
                  inLanguage(QStringLiteral("language_zh_TW"), [] { return sized(new ConfigView, 1280, 820); }));

    sheet.addRow("The page in the narrowest main window, 1280 px (2560x1600 at scale 2): the language choices whole");
    galleryInLanguages([&](const QString& lang) { sheet.addCell(lang, sized(new SettingWindow, 1280, 713)); });

    sheet.addRow("About");
    SettingWindow* about = new SettingWindow;
    about->resize(1600, 900);
    // The About view is opened through its navigation button, so the cell shows the page as it
    // looks after a click.
    about->navButton(SettingWindow::AboutViewId)->click();
    sheet.addCell("English, in the page", about);
    sheet.addCell("simplified Chinese",
                  inLanguage(QStringLiteral("language_zh_CN"), [] { return sized(new AboutView, 1280, 820); }));
    sheet.addCell("traditional Chinese",
                  inLanguage(QStringLiteral("language_zh_TW"), [] { return sized(new AboutView, 1280, 820); }));

    sheet.addRow("Feedback (reached from nowhere)");
    sheet.addCell("English", sized(new FeedbackView, 1280, 820));
    sheet.addCell("simplified Chinese",
                  inLanguage(QStringLiteral("language_zh_CN"), [] { return sized(new FeedbackView, 1280, 820); }));
}
