#include "Application.h"

#include "AccountDataFile.h"
#include "AccountJobs.h"
#include "AlarmWindow.h"
#include "AppLook.h"
#include "ConfigManager.h"
#include "DeviceDialogs.h"
#include "DownloadLeftovers.h"
#include "GlSurface.h"
#include "LogHandler.h"
#include "MainObject.h"
#include "MainWindow.h"
#include "RecordWindow.h"
#include "ReviewWindow.h"
#include "MetaTypes.h"
#include "MsgTipDialog.h"
#include "MsgTipToast.h"
#include "ResUtils.h"
#include "SdkManager.h"
#include "SettingWindow.h"
#include "SingleInstance.h"
#include "TourDialogs.h"
#include "TranscodeWindow.h"

#include <QDebug>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QTimer>
#include <QTranslator>

#include <memory>

Application::~Application() = default;

int Application::runProgram(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "1");

    // Windows stay raster-only until one holds video.
    GlSurface::useRasterWindows();
    GlSurface::limitSoftwareRasterThreads();
    auto app = std::make_unique<QApplication>(argc, argv);
    initApp();

    auto guard = std::make_unique<SingleInstance>(QString::fromLatin1(kInstanceKey));
    if (!guard->tryAcquire())
        return kExitAnotherCopy;

    const QString folder = QCoreApplication::applicationDirPath();
    QCoreApplication::addLibraryPath(folder + QStringLiteral("/plugins/"));
    QCoreApplication::addLibraryPath(folder + QStringLiteral("/lib/"));

    // What an earlier run left readable by others becomes the user's alone,
    // before the log opens; only the running copy gets here.
    ConfigManager::getInstance()->makePrivate();
    installSettingsNotice();
    LogHandler::Get().installMessageHandler();
    qInfo().noquote() << startBanner();

    // The options come first: "-o" must name the OpenGL library before the
    // process's first context exists (none exists before the first video
    // view), and a change of server clears the SDK cache before the library
    // starts. No context is made here just to fix that order: on software
    // OpenGL it costs half a second of start-up.
    applyOptions(parseOptions(app->arguments()));

    QApplication::setWindowIcon(QIcon(ResUtils::getIconPixmap(QStringLiteral("app_logo"), Normal)));
    auto translator = std::make_unique<QTranslator>();
    auto qtTranslator = std::make_unique<QTranslator>();
    installTranslator(*translator, *qtTranslator);
    AppLook::loadApplicationFont(folder);

    SdkManager::getInstance()->initSdk();
    // A killed run's downloads and conversions left their temporary files
    // behind.
    DownloadLeftovers::remove(ConfigManager::getInstance()->getRecordDownloadPath());
    DownloadLeftovers::remove(ConfigManager::getInstance()->getTransCodingPath());
    // And saves of the groups and devices' groups killed before their rename.
    AccountDataFile::removeLeftovers(ConfigManager::getInstance()->getDataPath());
    registerPages();
    auto mainObject = std::make_unique<MainObject>(nullptr);

    const int loopResult = QApplication::exec();
    // The last try for changes the disk refused (the exit has asked already,
    // unless the session ended).
    if (!ConfigManager::getInstance()->retryPendingSaves())
        qWarning().noquote() << QStringLiteral("未能保存的更改已丢失：")
                             << unsavedText(ConfigManager::getInstance()->pendingSaves());
    // Downloads and conversions stop before the library does: their threads
    // remove the temporary files they hold.
    AccountJobs::stopAll();
    SdkManager::getInstance()->destroySdk();
    const int result = finishRun(loopResult, *guard, QCoreApplication::applicationFilePath());
    LogHandler::Get().uninstallMessageHandler();

    mainObject.reset();
    translator.reset();
    qtTranslator.reset();
    guard.reset();
    app.reset();
    return result;
}

void Application::registerPages()
{
    MainWindow::registerPage(MainWindow::LivePage, [](QWidget* parent) { return new ReviewWindow(parent); });
    MainWindow::registerPage(MainWindow::PlaybackPage, [](QWidget* parent) { return new RecordWindow(parent); });
    MainWindow::registerPage(MainWindow::MessagePage, [](QWidget* parent) { return new AlarmWindow(parent); });
    MainWindow::registerPage(MainWindow::TranscodePage, [](QWidget* parent) { return new TranscodeWindow(parent); });
    MainWindow::registerPage(MainWindow::SystemPage, [](QWidget* parent) { return new SettingWindow(parent); });
    static TourDialogs tourDialogs;
    TourDialogFactory::install(&tourDialogs);
    // Before the main object: the live device list reads it when it is built.
    static DeviceDialogs deviceDialogs;
    DeviceTreeDialogFactory::install(&deviceDialogs);
}

void Application::initApp()
{
    MetaTypes::registerAll();
    AppLook::installStyle();
    qSetMessagePattern(
        QStringLiteral("[%{time yyyy-MM-dd hh:mm:ss}] [%{type}] [%{file} %{line}] [%{function}()]: %{message}"));
    QCoreApplication::setOrganizationName(QStringLiteral("Talvek"));
    QCoreApplication::setApplicationName(QStringLiteral("WardeyePro"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.2.2.1"));
    initStyleSheet();
}

void Application::initStyleSheet()
{
    AppLook::initStyleSheet();
}

QString Application::saveFailureText(ConfigManager::SaveKind kind, const QString& path)
{
    const QString file = QDir::toNativeSeparators(path);
    switch (kind) {
    case ConfigManager::SaveKind::SignIn:
        return tr("modal_text_sign_in_not_saved").arg(file);
    case ConfigManager::SaveKind::Groups:
        return tr("modal_text_group_change_not_saved").arg(file);
    case ConfigManager::SaveKind::DeviceGroups:
        return tr("modal_text_device_group_not_saved").arg(file);
    case ConfigManager::SaveKind::Settings:
        break;
    }
    return tr("modal_text_settings_not_saved").arg(file);
}

QString Application::unsavedText(const QList<ConfigManager::SaveKind>& kinds)
{
    QStringList parts;
    for (ConfigManager::SaveKind kind : kinds) {
        switch (kind) {
        case ConfigManager::SaveKind::SignIn:
            parts << tr("text_unsaved_sign_in");
            break;
        case ConfigManager::SaveKind::Groups:
            parts << tr("text_unsaved_groups");
            break;
        case ConfigManager::SaveKind::DeviceGroups:
            parts << tr("text_unsaved_device_groups");
            break;
        case ConfigManager::SaveKind::Settings:
            parts << tr("text_unsaved_settings");
            break;
        }
    }
    return parts.join(tr("text_list_separator"));
}

bool Application::confirmExitWithUnsaved(QWidget* parent)
{
    ConfigManager* config = ConfigManager::getInstance();
    if (config->retryPendingSaves())
        return true;
    const QString lost = unsavedText(config->pendingSaves());
    qWarning().noquote() << QStringLiteral("退出时仍有更改无法保存：") << lost;
    if (qApp->isSavingSession())
        return true;
    MsgTipDialog dialog(tr("modal_text_exit_loses_unsaved").arg(lost), parent);
    return dialog.exec() == QDialog::Accepted;
}

void Application::installSettingsNotice()
{
    ConfigManager::getInstance()->setSavedAgainHandler([] {
        QTimer::singleShot(0, qApp, [] {
            // Over the window in use; without one (a dialog just closed),
            // over the program's window on screen.
            QWidget* window = QApplication::activeWindow();
            const QWidgetList windows = QApplication::topLevelWidgets();
            for (auto it = windows.cbegin(); !window && it != windows.cend(); ++it) {
                if ((*it)->isVisible() && !qobject_cast<MsgTipToast*>(*it) && !qobject_cast<QDialog*>(*it))
                    window = *it;
            }
            MsgTipToast::showMisTips(tr("toast_changes_saved_again"), window);
        });
    });
    // A dialog's event loop must not run inside a save: the message waits
    // for the event loop.
    ConfigManager::getInstance()->setSaveFailureHandler([](ConfigManager::SaveKind kind, const QString& path) {
        const QString text = saveFailureText(kind, path);
        QTimer::singleShot(0, qApp, [text] {
            MsgTipDialog dialog(text, QApplication::activeWindow());
            dialog.exec();
        });
    });
}

Application::Options Application::parseOptions(const QStringList& arguments)
{
    QStringList lowered;
    for (const QString& argument : arguments)
        lowered << argument.toLower();
    Options options;
    options.softwareOpenGl = lowered.contains(QStringLiteral("-o"));
    options.testServer = lowered.contains(QStringLiteral("-t"));
    options.autoStart = lowered.contains(QStringLiteral("-a"));
    return options;
}

bool Application::applyOptions(const Options& options)
{
    if (options.softwareOpenGl) {
        qInfo().noquote() << QStringLiteral("使用opengl32sw");
        qputenv("QT_OPENGL_DLL", "./opengl32sw.dll");
    }
    ConfigManager* config = ConfigManager::getInstance();
    const bool changed = config->isTestServer() != options.testServer;
    if (options.testServer)
        qInfo().noquote() << QStringLiteral("测试环境启动");
    // Stored only when it changes: every write replaces the settings file,
    // and this runs on the way to the first window.
    if (changed) {
        SdkManager::getInstance()->clearSdkCache();
        config->setServerType(options.testServer);
    }
    qInfo().noquote() << (options.autoStart ? QStringLiteral("开机自启动") : QStringLiteral("手动启动"));
    return changed;
}

QString Application::translationFile(int language)
{
    switch (language) {
    case 2:
        return QStringLiteral(":/Trans/Translation/language_en.qm");
    case 3:
        return QStringLiteral(":/Trans/Translation/language_zh_TW.qm");
    default:
        return QStringLiteral(":/Trans/Translation/language_zh_CN.qm");
    }
}

QString Application::qtTranslationFile(int language)
{
    const QString name = language == 2   ? QStringLiteral("qt_en.qm")
                         : language == 3 ? QStringLiteral("qt_zh_TW.qm")
                                         : QStringLiteral("qt_zh_CN.qm");
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath) + QLatin1Char('/') + name;
}

bool Application::installTranslator(QTranslator& translator, QTranslator& qtTranslator)
{
    const int language = ResUtils::getSystemLanguage();
    QLocale::setDefault(ResUtils::languageLocale(language));
    if (qtTranslator.load(qtTranslationFile(language)))
        QCoreApplication::installTranslator(&qtTranslator);
    else
        qWarning().noquote() << QStringLiteral("Qt 翻译文件加载失败") << qtTranslationFile(language);
    // Installed last, so that the program's own texts are looked up first.
    const bool loaded = translator.load(translationFile(language));
    QCoreApplication::installTranslator(&translator);
    return loaded;
}

int Application::finishRun(int loopResult, SingleInstance& guard, const QString& program)
{
    if (loopResult != kExitRestart) {
        qInfo().noquote() << exitBanner();
        return loopResult;
    }
    qInfo().noquote() << restartBanner();
    // The new copy checks the guard at once; this process may still be
    // tearing down when it does.
    guard.release();
    QProcess::startDetached(program, QStringList());
    return 0;
}

QString Application::startBanner()
{
    return QStringLiteral("\n\n\n") + QString(29, QLatin1Char('-')) + QStringLiteral("程序启动")
           + QString(39, QLatin1Char('-')) + QStringLiteral("\n");
}

QString Application::exitBanner()
{
    return QStringLiteral("\n") + QString(29, QLatin1Char('-')) + QStringLiteral("程序退出")
           + QString(39, QLatin1Char('-')) + QStringLiteral("\n\n\n");
}

QString Application::restartBanner()
{
    return QStringLiteral("\n") + QString(29, QLatin1Char('-')) + QStringLiteral("程序重启")
           + QString(39, QLatin1Char('-')) + QStringLiteral("\n");
}
