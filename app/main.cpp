#include "AppLook.h"
#include "Application.h"
#include "LogHandler.h"
#include "MainObject.h"
#include "ResUtils.h"
#include "SdkManager.h"
#include "SingleInstance.h"

#include <QApplication>
#include <QDebug>
#include <QIcon>
#include <QOpenGLContext>
#include <QTranslator>

#include <memory>

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "1");

    auto app = std::make_unique<QApplication>(argc, argv);
    Application::initApp();

    auto guard = std::make_unique<SingleInstance>(QString::fromLatin1(Application::kInstanceKey));
    if (!guard->tryAcquire())
        return Application::kExitAnotherCopy;

    const QString folder = QCoreApplication::applicationDirPath();
    QCoreApplication::addLibraryPath(folder + QStringLiteral("/plugins/"));
    QCoreApplication::addLibraryPath(folder + QStringLiteral("/lib/"));

    LogHandler::Get().installMessageHandler();
    qInfo().noquote() << Application::startBanner();

    // The options come first: "-o" must name the OpenGL library before the
    // process's first context exists, and a change of server clears the
    // SDK cache before the library starts.
    Application::applyOptions(Application::parseOptions(app->arguments()));
    {
        QOpenGLContext context;
        context.create();
    }

    QApplication::setWindowIcon(QIcon(ResUtils::getIconPixmap(QStringLiteral("app_logo"), Normal)));
    auto translator = std::make_unique<QTranslator>();
    Application::installTranslator(*translator);
    AppLook::loadApplicationFont(folder);

    SdkManager::getInstance()->initSdk();
    auto mainObject = std::make_unique<MainObject>(nullptr);

    const int loopResult = QApplication::exec();
    SdkManager::getInstance()->destroySdk();
    const int result = Application::finishRun(loopResult, *guard, QCoreApplication::applicationFilePath());
    LogHandler::Get().uninstallMessageHandler();

    mainObject.reset();
    translator.reset();
    guard.reset();
    app.reset();
    return result;
}
