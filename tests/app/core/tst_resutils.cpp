/*
 * Tests the ResUtils helpers through Qt Test: icon lookup by name and state, resource folders,
 * palette colours, language choice, emoji detection, the registry of deleted addresses and the
 * rounding of pixmaps. The name lists at the top are the reference for the icon tests, which
 * compare them with the compiled-in resources in both directions, so a picture and its list entry
 * have to change together. Slots ending in _data fill a table, and the slot of the same name
 * without that ending runs once per row. Settings live in a private home that is made before the
 * first test and cleared before each one, so a stored language does not leak from one test to the
 * next.
 */
#include "ConfigManager.h"
#include "ResUtils.h"
#include "TestHome.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QMovie>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <new>
#include <thread>
#include <vector>

namespace {

const QStringList kNormalIcons = {
    "app_logo",
    "arrow_double_down",
    "arrow_double_left",
    "arrow_double_right",
    "arrow_double_up",
    "arrow_down",
    "arrow_left",
    "arrow_right",
    "arrow_sidebar",
    "arrow_sidebar_checked",
    "arrow_up",
    "bom_down",
    "bom_fallback",
    "bom_flip",
    "bom_forward",
    "bom_full_screen",
    "bom_full_screen_chekced",
    "bom_lighting",
    "bom_pause",
    "bom_play",
    "bom_playback",
    "bom_ptz",
    "bom_record",
    "bom_review",
    "bom_scale",
    "bom_screenshot",
    "bom_speed_1",
    "bom_speed_16",
    "bom_speed_2",
    "bom_speed_32",
    "bom_speed_4",
    "bom_speed_8",
    "bom_split_1",
    "bom_split_16",
    "bom_split_25",
    "bom_split_4",
    "bom_split_8",
    "bom_split_9",
    "bom_stream_fhd",
    "bom_stream_hd",
    "bom_tactics",
    "bom_talk",
    "bom_talk_checked",
    "bom_voice",
    "bom_voice_checked",
    "btn_arrow_down",
    "btn_arrow_left",
    "btn_arrow_right",
    "btn_arrow_up",
    "btn_checked",
    "btn_checkedBox",
    "btn_checked_light",
    "btn_edit",
    "btn_power",
    "btn_unchecked",
    "btn_unchecked_light",
    "calender_arrow_double_down",
    "calender_arrow_double_left",
    "calender_arrow_double_right",
    "calender_arrow_double_up",
    "calender_arrow_left",
    "calender_arrow_right",
    "close_bold",
    "close_down_item",
    "close_sharing",
    "combobox_arrow",
    "combobox_arrow_checked",
    "config_about",
    "config_about_checked",
    "config_feedback",
    "config_feedback_checked",
    "config_setting",
    "config_setting_checked",
    "delete_white",
    "detail_white",
    "device_add",
    "device_card",
    "device_delete",
    "device_edit",
    "device_list",
    "device_list_tip",
    "device_offline",
    "device_online",
    "device_shared",
    "device_title",
    "device_title_checked",
    "devive_paly",
    "enlarge",
    "event_image_next",
    "event_image_pre",
    "event_play",
    "event_play_down",
    "event_play_full",
    "event_play_full_checked",
    "event_play_pause",
    "event_play_play",
    "event_play_speed_1",
    "event_play_speed_16",
    "event_play_speed_2",
    "event_play_speed_32",
    "event_play_speed_4",
    "event_play_speed_8",
    "face_title",
    "face_title_checked",
    "file_open",
    "file_open_down_item",
    "file_select_transcode",
    "group_add",
    "group_menu",
    "label_down_item_avatar",
    "label_tour",
    "label_transcode_item",
    "lessen",
    "loading-4",
    "login_check_code",
    "login_close",
    "login_finished",
    "login_pwd",
    "login_qr",
    "login_user",
    "login_warning",
    "menu_flip",
    "menu_playback",
    "menu_ptz",
    "menu_record",
    "menu_split",
    "menu_split_1",
    "menu_split_16",
    "menu_split_25",
    "menu_split_4",
    "menu_split_8",
    "menu_split_9",
    "menu_voice",
    "notice_expand",
    "notice_retract",
    "play_close",
    "play_pause",
    "play_play",
    "play_playback",
    "play_popup_play",
    "play_popup_switch",
    "play_scale",
    "play_stream_fhd",
    "play_stream_hd",
    "play_talking",
    "play_voice",
    "play_voice_checked",
    "ptz_btn_cycle",
    "ptz_btn_down",
    "ptz_btn_left",
    "ptz_btn_right",
    "ptz_btn_up",
    "ptz_dot",
    "pwd_hide",
    "pwd_show",
    "reset_btn",
    "search_btn",
    "search_clear",
    "search_clear_checked",
    "search_icon",
    "search_icon_checked",
    "site_video_tour",
    "title_alarm",
    "title_alarm_checked",
    "title_close",
    "title_logo",
    "title_maximize",
    "title_minimize",
    "title_normal",
    "title_record",
    "title_record_checked",
    "title_review",
    "title_review_checked",
    "title_setting",
    "title_setting_checked",
    "title_tf",
    "title_tf_checked",
    "user_avatar",
    "user_default_avatar",
    "voice_call_accept",
    "voice_call_mute",
    "voice_call_talk",
    "voice_call_unTalk",
    "voice_call_voice",
    "warning_timeout",
};

// Icons that have a hover picture as well. Each name here is in kNormalIcons too, and has to be:
// iconDrawingsAreDistinct compares the size of the hover picture with that of the normal one, and
// a missing normal picture would make the sizes differ.
const QStringList kHoverIcons = {
    "bom_down",
    "bom_fallback",
    "bom_flip",
    "bom_forward",
    "bom_full_screen",
    "bom_full_screen_chekced",
    "bom_lighting",
    "bom_pause",
    "bom_play",
    "bom_playback",
    "bom_ptz",
    "bom_record",
    "bom_review",
    "bom_scale",
    "bom_screenshot",
    "bom_speed_1",
    "bom_speed_16",
    "bom_speed_2",
    "bom_speed_32",
    "bom_speed_4",
    "bom_speed_8",
    "bom_split_1",
    "bom_split_16",
    "bom_split_25",
    "bom_split_4",
    "bom_split_8",
    "bom_split_9",
    "bom_stream_fhd",
    "bom_stream_hd",
    "bom_tactics",
    "bom_talk",
    "bom_talk_checked",
    "bom_voice",
    "bom_voice_checked",
    "event_play_down",
    "event_play_full",
    "event_play_full_checked",
    "event_play_pause",
    "event_play_play",
    "event_play_speed_1",
    "event_play_speed_16",
    "event_play_speed_2",
    "event_play_speed_32",
    "event_play_speed_4",
    "event_play_speed_8",
    "login_close",
    "menu_flip",
    "menu_playback",
    "menu_ptz",
    "menu_record",
    "menu_split",
    "menu_split_1",
    "menu_split_16",
    "menu_split_25",
    "menu_split_4",
    "menu_split_8",
    "menu_split_9",
    "menu_voice",
    "title_close",
    "title_maximize",
    "title_minimize",
    "title_normal",
};

// Not a subset of kNormalIcons: btn_radio_checked has a disabled picture but no normal one, so the
// disabled state is tested in loops of its own.
const QStringList kDisabledIcons = {"btn_radio_checked", "device_add", "device_delete", "title_minimize"};

// Digest that is equal for pictures with the same pixels and size. A null pixmap gives no pixel
// bytes and the size 0x0, so two missing pictures hash alike and show up as a clash in
// iconDrawingsAreDistinct.
QByteArray pixelHash(const QPixmap& pixmap)
{
    // One common format makes equal drawings give equal bytes however their files store them. At
    // four bytes a pixel the rows need no padding, so no undefined filler bytes get into the hash.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
    // The size goes in as well, because pixel bytes alone do not tell shapes apart: a plain 2x8
    // picture and a plain 4x4 one in the same colour both give 64 equal bytes.
    bytes.append(QByteArray::number(image.width()) + 'x' + QByteArray::number(image.height()));
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// Sorted names of the files directly in a folder. Subfolders are neither listed nor entered, which
// lets a test ask that :/Icon/Icon hold no loose files. A folder that does not exist gives an
// empty list, just like an empty one.
QStringList resourceNames(const QString& folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) {
        it.next();
        names.append(it.fileName());
    }
    // The iterator promises no order, and the callers compare whole lists, so the names are put in
    // a fixed order here.
    names.sort();
    return names;
}

// Each icon's two files: drawn at its size and at twice it.
QStringList withPng(const QStringList& names)
{
    QStringList files;
    for (const QString& name : names)
        files << name + QStringLiteral(".png") << name + QStringLiteral("@2x.png");
    files.sort();
    return files;
}

// Stands in for the classes that use the registry: constructors withdraw
// their address, destructors enter it.
struct Tracked
{
    // A new object may get the address of a destroyed one. Without this withdrawal isDeleted()
    // would go on answering true for the live object.
    Tracked() { ResUtils::removeDeletedObject(this); }
    // The entry outlives the object, so a test that destroys a Tracked also has to withdraw its
    // address before the memory is used for something else.
    ~Tracked() { ResUtils::addDeletedObject(this); }
    int payload = 0;
};

} // namespace

// Qt Test runs the private slots in the order they are declared: initTestCase() once at the start,
// init() before each test and again before each row of a table. The _data slots run ahead of
// init() for their rows, so they must not count on a freshly cleared home.
class TestResUtils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void iconsResolveInTheirStates();
    void iconFoldersHoldExactlyTheListedNames();
    void iconsCoverTheirLargestPlace_data();
    void iconsCoverTheirLargestPlace();
    void iconPixmapForAPlace_data();
    void iconPixmapForAPlace();
    void iconDrawingsAreDistinct();
    void iconsStandOutOnTheirGround_data();
    void iconsStandOutOnTheirGround();
    void paths_data();
    void paths();
    void imagesAnimationsAndCatalogues();
    void templateIsASpreadsheet();

    void palette_data();
    void palette();

    void languageRule_data();
    void languageRule();
    void storedLanguageWins();

    void emoji_data();
    void emoji();

    void registryReusesAddress();
    void registryUnderConcurrentReaders();

    void roundedPixmaps();
    void cutDiagramRoundPixmap();
    void nullSourcesPassThrough();

private:
    // A private home: tests running beside this one never see its settings.
    QScopedPointer<TestHome> m_home;
};

void TestResUtils::initTestCase()
{
    // The home has to stand before the configuration is asked for its path. The comparison below
    // stops the run if ConfigManager uses any other place, so the later tests cannot write to real
    // settings.
    m_home.reset(new TestHome);
    QCOMPARE(ConfigManager::getInstance()->getConfigPath(), m_home->configPath());
}

void TestResUtils::init()
{
    // storedLanguageWins counts on this: its first comparison expects the system's language, which
    // a choice left over from an earlier run could override.
    m_home->clear();
}

void TestResUtils::iconsResolveInTheirStates()
{
    for (const QString& name : kNormalIcons) {
        QVERIFY2(!ResUtils::getIconPixmap(name, Normal).isNull(), qPrintable(name));
        // Checks both directions at once: a listed icon must have a hover picture, and an icon
        // that is not listed must not have one.
        QCOMPARE(ResUtils::getIconPixmap(name, Hover).isNull(), !kHoverIcons.contains(name));
        // No icon has a pressed or checked picture, and the answer must be null, not the normal
        // picture. The checked looks are icons of their own in the Normal folder, such as
        // title_tf_checked.
        QVERIFY2(ResUtils::getIconPixmap(name, Pressed).isNull(), qPrintable(name));
        QVERIFY2(ResUtils::getIconPixmap(name, Checked).isNull(), qPrintable(name));
    }
    for (const QString& name : kDisabledIcons)
        QVERIFY2(!ResUtils::getIconPixmap(name, Disabled).isNull(), qPrintable(name));
    // app_logo exists in the normal state, so a null here shows that a missing state does not fall
    // back to it. The next line covers a name that exists in no state.
    QVERIFY(ResUtils::getIconPixmap(QStringLiteral("app_logo"), Disabled).isNull());
    QVERIFY(ResUtils::getIconPixmap(QStringLiteral("no_such_icon"), Normal).isNull());
}

// Places where the program shows an icon larger than most: each icon is
// drawn at its largest place and at twice it, so that neither a screen of
// one nor one of two device pixels per pixel scales it up (blurred).
void TestResUtils::iconsCoverTheirLargestPlace_data()
{
    // The place is the size in the layout, in pixels of a screen with one device pixel per pixel.
    // The avatar at 120x120 thus needs a drawing of at least 120x120 and a second one of at least
    // 240x240.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("place");
    QTest::newRow("Account Information's avatar") << "user_default_avatar" << QSize(120, 120);
    QTest::newRow("title bar's user button") << "user_avatar" << QSize(50, 50);
    QTest::newRow("transcoding's add files") << "file_select_transcode" << QSize(50, 50);
    // The one place that is not square, which is why width and height are tested separately: its
    // second drawing must reach 94x112.
    QTest::newRow("transcoding's file row") << "label_transcode_item" << QSize(47, 56);
    QTest::newRow("playback bar's 1/4x") << "bom_speed_1" << QSize(38, 38);
    QTest::newRow("playback bar's 1/2x") << "bom_speed_2" << QSize(38, 38);
    QTest::newRow("playback bar's play") << "bom_play" << QSize(38, 38);
    QTest::newRow("event clip bar's 1/4x") << "event_play_speed_1" << QSize(38, 38);
    QTest::newRow("event clip bar's play") << "event_play_play" << QSize(38, 38);
}

void TestResUtils::iconsCoverTheirLargestPlace()
{
    QFETCH(QString, name);
    QFETCH(QSize, place);
    // size() counts the pixels of the drawing itself. A missing picture has the size 0x0 and so
    // fails the checks below without a null test of its own.
    const QSize once = ResUtils::getIconPixmap(name, Normal).size();
    const QSize twice = ResUtils::getIconPixmapAt2x(name, Normal).size();
    QVERIFY2(once.width() >= place.width() && once.height() >= place.height(),
             qPrintable(QStringLiteral("%1x%2").arg(once.width()).arg(once.height())));
    QVERIFY2(twice.width() >= 2 * place.width() && twice.height() >= 2 * place.height(),
             qPrintable(QStringLiteral("%1x%2").arg(twice.width()).arg(twice.height())));
}

// bom_play is drawn at 38 and 76 px.
void TestResUtils::iconPixmapForAPlace_data()
{
    // The expected pixels are the place times the ratio, as long as the larger drawing has that
    // many. A default QSize() is empty and stands for a null result.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("place");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("pixels");
    QTest::newRow("its own size") << "bom_play" << QSize(38, 38) << 1.0 << QSize(38, 38);
    QTest::newRow("smaller: scaled down") << "bom_play" << QSize(16, 16) << 1.0 << QSize(16, 16);
    QTest::newRow("twice the density") << "bom_play" << QSize(38, 38) << 2.0 << QSize(76, 76);
    QTest::newRow("between: the larger, scaled down") << "bom_play" << QSize(50, 50) << 1.0 << QSize(50, 50);
    // 38 x 1.5 = 57 lies between the two drawings, so the 76 px one is scaled down. Taking the 38
    // px one would mean scaling up.
    QTest::newRow("half again the density") << "bom_play" << QSize(38, 38) << 1.5 << QSize(57, 57);
    QTest::newRow("not square") << "bom_play" << QSize(30, 20) << 2.0 << QSize(60, 40);
    // 100 px are asked for, but the largest drawing has 76, so the picture comes back at 76x76 and
    // the caller gets fewer pixels than the place holds.
    QTest::newRow("larger than both: not scaled up") << "bom_play" << QSize(100, 100) << 1.0 << QSize(76, 76);
    QTest::newRow("no such icon") << "no_such_icon" << QSize(38, 38) << 1.0 << QSize();
    QTest::newRow("no such state") << "app_logo" << QSize(38, 38) << 1.0 << QSize();
}

// Asks for each picture twice and expects the same answer, so a cached picture must keep both its
// size and its device pixel ratio, and a null answer must stay null.
void TestResUtils::iconPixmapForAPlace()
{
    QFETCH(QString, name);
    QFETCH(QSize, place);
    QFETCH(qreal, ratio);
    QFETCH(QSize, pixels);
    // The table has no column for the state. The "no such state" row is told by its name: app_logo
    // has no disabled picture, while the other rows use the normal state.
    const IconStateType state = name == QLatin1String("app_logo") ? Disabled : Normal;
    for (int round = 0; round < 2; ++round) { // the second from the cache
        const QPixmap picture = ResUtils::getIconPixmap(name, state, place, ratio);
        QCOMPARE(picture.isNull(), pixels.isEmpty());
        if (!picture.isNull()) {
            QCOMPARE(picture.size(), pixels);
            // The ratio tells a painter how large to draw the picture: 76 pixels at a ratio of 2.0
            // cover 38 in the layout. With the ratio lost, the icon would be drawn at twice its
            // size.
            QCOMPARE(picture.devicePixelRatio(), ratio);
        }
    }
}

// Compares whole lists, so an extra file fails as surely as a missing one. That makes this the
// place to update when a picture, animation, text file or translation is added to the resources.
void TestResUtils::iconFoldersHoldExactlyTheListedNames()
{
    // The counts catch what the comparisons below cannot: a name dropped from the list together
    // with its files. Each name stands for two files, so 185 names mean 370 files in the Normal
    // folder.
    QCOMPARE(kNormalIcons.size(), 185);
    QCOMPARE(kHoverIcons.size(), 62);
    QCOMPARE(resourceNames(QStringLiteral(":/Icon/Icon/Normal")), withPng(kNormalIcons));
    QCOMPARE(resourceNames(QStringLiteral(":/Icon/Icon/Hover")), withPng(kHoverIcons));
    QCOMPARE(resourceNames(QStringLiteral(":/Icon/Icon/Disabled")), withPng(kDisabledIcons));
    QCOMPARE(resourceNames(QStringLiteral(":/Icon/Icon")), QStringList());
    // Existence is asked here because resourceNames() gives the same empty list for a missing
    // folder and for an empty one.
    QVERIFY(!QFileInfo::exists(QStringLiteral(":/Icon/Icon/Pressed")));
    QVERIFY(!QFileInfo::exists(QStringLiteral(":/Icon/Icon/Checked")));
    QCOMPARE(resourceNames(QStringLiteral(":/Image/Image")),
             QStringList({"app_download.png", "login_info.png", "login_info_en.png", "login_info_tw.png", "qr_mask.png",
                          "review_default.png"}));
    QCOMPARE(resourceNames(QStringLiteral(":/Gif/Gif")), QStringList({"wait.gif", "wait2.gif"}));
    QCOMPARE(resourceNames(QStringLiteral(":/File/File")),
             QStringList({"areacode_cn.txt", "areacode_en.txt", "areacode_tw.txt", "license_list_template.xlsx"}));
    QCOMPARE(resourceNames(QStringLiteral(":/Trans/Translation")),
             QStringList({"language_en.qm", "language_zh_CN.qm", "language_zh_TW.qm"}));
}

// Every picture of every state is its own drawing: a hover look that equals
// another icon's normal look would make a button seem to be in the other
// state while the pointer is over it.
void TestResUtils::iconDrawingsAreDistinct()
{
    // Maps the hash of a picture to the label of the first icon that had it, so a clash can name
    // both sides. Clashes are collected and reported together at the end, not one per run.
    QHash<QByteArray, QString> seen;
    QStringList clashes;
    // Enters a picture under its hash, or notes a clash if the hash is taken. The first owner
    // keeps its entry, so three equal drawings give two clashes that both name the first.
    auto enter = [&](const QString& name, IconStateType state, const QString& stateName) {
        const QString label = name + QLatin1Char(' ') + stateName;
        const QByteArray hash = pixelHash(ResUtils::getIconPixmap(name, state));
        if (seen.contains(hash))
            clashes.append(label + QStringLiteral(" looks like ") + seen.value(hash));
        else
            seen.insert(hash, label);
    };
    for (const QString& name : kNormalIcons)
        enter(name, Normal, QStringLiteral("normal"));
    for (const QString& name : kDisabledIcons)
        enter(name, Disabled, QStringLiteral("disabled"));
    // Two sets drawn alike for different grounds (the playback bar's grey
    // speed icons, the event clip bar's white ones) share their hover
    // picture, in the one hover colour: a hover is only told apart from the
    // other states' drawings.
    const QHash<QByteArray, QString> others = seen;
    for (const QString& name : kHoverIcons) {
        // The hover picture replaces the normal one in the same place, so a different size would
        // make the icon jump or change scale under the pointer.
        QCOMPARE(ResUtils::getIconPixmap(name, Hover).size(), ResUtils::getIconPixmap(name, Normal).size());
        const QByteArray hash = pixelHash(ResUtils::getIconPixmap(name, Hover));
        if (others.contains(hash))
            clashes.append(name + QStringLiteral(" hover looks like ") + others.value(hash));
    }
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("; "))));
}

// An icon drawn on the ground it is shown on: the checked page and tab
// buttons fill with the accent colour, the download list's rows are white.
// The share of its pixels that differ clearly from that ground (by 96 or
// more in some channel) must be a visible glyph, not a faint speck.
void TestResUtils::iconsStandOutOnTheirGround_data()
{
    // The share is the least part of the whole picture, transparent margin included, that must
    // stand out. At 0.10 a 38x38 icon with its 1444 pixels needs at least 145 of them.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("ground");
    QTest::addColumn<double>("share");
    // This ground is read from the palette, so the title icons are tested against the accent the
    // program really has. The rows further down write their ground out as a fixed colour.
    const QColor accent = ResUtils::getColor(Color21);
    for (const char* name : {"title_review_checked", "title_record_checked", "title_alarm_checked", "title_tf_checked",
                             "title_setting_checked"})
        QTest::newRow(name) << QString::fromLatin1(name) << accent << 0.10;
    // The live side bar's tabs, checked.
    QTest::newRow("device_title_checked") << "device_title_checked" << QColor("#5A80E5") << 0.10;
    QTest::newRow("face_title_checked") << "face_title_checked" << QColor("#5A80E5") << 0.10;
    // The system page's navigation, checked.
    QTest::newRow("config_setting_checked") << "config_setting_checked" << QColor("#5A80E5") << 0.10;
    QTest::newRow("config_about_checked") << "config_about_checked" << QColor("#5A80E5") << 0.10;
    // The stop and open-folder buttons of a download row.
    QTest::newRow("close_down_item") << "close_down_item" << QColor(Qt::white) << 0.10;
    QTest::newRow("file_open_down_item") << "file_open_down_item" << QColor(Qt::white) << 0.10;
}

void TestResUtils::iconsStandOutOnTheirGround()
{
    QFETCH(QString, name);
    QFETCH(QColor, ground);
    QFETCH(double, share);
    const QPixmap icon = ResUtils::getIconPixmap(name, Normal);
    QVERIFY(!icon.isNull());
    // An opaque image filled with the ground stands in for the button or row. Transparent parts of
    // the icon leave the ground as it is and so count as no difference.
    QImage shown(icon.size(), QImage::Format_RGB32);
    shown.fill(ground);
    QPainter painter(&shown);
    painter.drawPixmap(0, 0, icon);
    // Painting has to be finished before the image is read below.
    painter.end();
    int ink = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            // The largest difference in one channel decides. White on #5A80E5 differs by 165 in
            // red, 127 in green and 26 in blue, so it counts with 165. A half-covered white edge
            // pixel reaches about 82 in red and does not count.
            const int apart = std::max({std::abs(c.red() - ground.red()), std::abs(c.green() - ground.green()),
                                        std::abs(c.blue() - ground.blue())});
            if (apart >= 96)
                ++ink;
        }
    }
    const double measured = double(ink) / (shown.width() * shown.height());
    QVERIFY2(measured >= share, qPrintable(QStringLiteral("%1 of the icon stands out").arg(measured)));
}

// The paths are built here, while the table is filled, and paths() merely compares two strings.
void TestResUtils::paths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("normal") << ResUtils::getIconPath("app_logo", Normal) << ":/Icon/Icon/Normal/app_logo.png";
    QTest::newRow("hover") << ResUtils::getIconPath("bom_play", Hover) << ":/Icon/Icon/Hover/bom_play.png";
    // The icon "x" does not exist in any folder: a path is put together from the state and name
    // without a look at the resources. Whether there is a picture shows when it is loaded.
    QTest::newRow("pressed") << ResUtils::getIconPath("x", Pressed) << ":/Icon/Icon/Pressed/x.png";
    QTest::newRow("checked") << ResUtils::getIconPath("x", Checked) << ":/Icon/Icon/Checked/x.png";
    QTest::newRow("disabled") << ResUtils::getIconPath("x", Disabled) << ":/Icon/Icon/Disabled/x.png";
    // A value outside the known states gives an empty folder name, hence the doubled slash. No
    // picture lies there, so such a state does not pick up the drawing of another one.
    QTest::newRow("unknown state") << ResUtils::getIconPath("x", IconStateType(9)) << ":/Icon/Icon//x.png";
    QTest::newRow("gif") << ResUtils::getGifPath("wait2") << ":/Gif/Gif/wait2.gif";
}

void TestResUtils::paths()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(path, expected);
}

// Loads the resources that are not icons, since the folder test looks at names alone and would not
// notice a file that cannot be decoded.
void TestResUtils::imagesAnimationsAndCatalogues()
{
    for (const char* name :
         {"app_download", "login_info", "login_info_en", "login_info_tw", "qr_mask", "review_default"})
        QVERIFY2(!ResUtils::getImagePixmap(QString::fromLatin1(name)).isNull(), name);
    QVERIFY(ResUtils::getImagePixmap(QStringLiteral("missing")).isNull());

    // The login picture has one variant per language, each its own picture.
    const QPixmap login = ResUtils::getImagePixmap(QStringLiteral("login_info"));
    // Starts with the base picture and grows in the loop, so the second variant is compared with
    // the first as well as with the base.
    QSet<QByteArray> variants {pixelHash(login)};
    for (const char* name : {"login_info_en", "login_info_tw"}) {
        const QPixmap variant = ResUtils::getImagePixmap(QString::fromLatin1(name));
        QCOMPARE(variant.size(), login.size());
        QVERIFY2(!variants.contains(pixelHash(variant)), name);
        variants.insert(pixelHash(variant));
    }
    // Each variant carries its tagline: white text in the band below the
    // name, where the picture is otherwise the plain blue gradient.
    for (const char* name : {"login_info", "login_info_en", "login_info_tw"}) {
        const QImage picture = ResUtils::getImagePixmap(QString::fromLatin1(name)).toImage();
        // The band is given in parts of a picture 520 high and scaled to the real height: rows 430
        // to 459 at a height of 520, rows 860 to 919 at 1040.
        const int top = picture.height() * 430 / 520;
        const int bottom = picture.height() * 460 / 520;
        int white = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                // Adds one for each pixel that is bright in red and green. Blue is not asked
                // about, because it is high in the gradient as well as in the white text.
                white += c.red() > 200 && c.green() > 200;
            }
        }
        // The limit grows with the picture's width: at 400 pixels wide, more than 100 white ones
        // are needed in the band, so a few stray bright pixels do not pass for a line of text.
        QVERIFY2(white > picture.width() / 4, name);
    }

    for (const char* name : {"wait", "wait2"}) {
        QMovie movie(ResUtils::getGifPath(QString::fromLatin1(name)));
        QVERIFY2(movie.isValid(), name);
        QVERIFY2(movie.frameCount() > 1, name);
        // Steps through the whole animation, because a valid header and frame count do not prove
        // that the later frames can be decoded.
        for (int frame = 0; frame < movie.frameCount(); ++frame) {
            QVERIFY(movie.jumpToNextFrame());
            QVERIFY(!movie.currentImage().isNull());
        }
    }

    for (const char* name : {"language_en", "language_zh_CN", "language_zh_TW"}) {
        QTranslator translator;
        QVERIFY2(translator.load(QStringLiteral(":/Trans/Translation/%1.qm").arg(QLatin1String(name))), name);
    }
}

void TestResUtils::templateIsASpreadsheet()
{
    // The unzip program cannot read a ":/" path, which exists only inside this process, so the
    // template is copied to a real file first. The folder and the copy go away when dir leaves
    // scope.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("template.xlsx"));
    QVERIFY(QFile::copy(QStringLiteral(":/File/File/license_list_template.xlsx"), copy));

    // An independent zip reader checks the archive and hands out its parts.
    auto unzip = [&](const QStringList& args) {
        QProcess process;
        process.start(QStringLiteral("unzip"), args);
        // Covers a program that does not start, one that runs longer than 30 seconds, a crash and
        // an error code. The failure comes back as text in place of the output, so the searches
        // below do not find what they want, and QVERIFY2 prints the reason.
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return QByteArray("unzip failed: ") + process.readAllStandardError();
        return process.readAllStandardOutput();
    };
    QVERIFY(unzip({"-tq", copy}).contains("No errors detected"));
    // unzip reads square brackets in a member name as a pattern. "[[]" matches one literal "[",
    // which is how the member [Content_Types].xml is reached.
    const QByteArray types = unzip({"-p", copy, "[[]Content_Types].xml"});
    QVERIFY2(types.contains("spreadsheetml.sheet.main+xml"), types.constData());
    const QByteArray sheet = unzip({"-p", copy, "xl/worksheets/sheet1.xml"});
    QVERIFY2(sheet.contains("<worksheet") && sheet.contains("<sheetData>"), sheet.constData());
    QVERIFY(unzip({"-p", copy, "xl/workbook.xml"}).contains("<sheet name="));
    // A spreadsheet keeps the text of its cells in this shared part, not in the sheet, so a column
    // heading is looked for here.
    QVERIFY(unzip({"-p", copy, "xl/sharedStrings.xml"}).contains("Device code"));
}

// The position in the table is the colour's number. The names are in lower case because
// QColor::name() returns them so, and the empty entry at 0 stands for an invalid colour. Numbers
// outside 0 to 29 are expected to give #333333.
void TestResUtils::palette_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    const char* const table[] = {
        "",        "#333333", "#ffffff", "#5a80e5", "#666666", "#2f65f4", "#666666", "#e54c3d", "#666666", "#333333",
        "#333333", "#ffffff", "#f2f2f2", "#bbbbbb", "#414141", "#f2f2f2", "#bbbbbb", "#aaaaaa", "#333333", "#333333",
        "#333333", "#5a80e5", "#2ab852", "#ff9d25", "#f48800", "#999999", "#15a13c", "#ffffff", "#d9d9d9", "#ffffff",
    };
    // The bound is the number of entries in the table, so both have to grow together, and the "30"
    // row below has to move on to the next unused number.
    for (int i = 0; i < 30; ++i)
        QTest::addRow("%d", i) << i << QString::fromLatin1(table[i]);
    QTest::newRow("30") << 30 << "#333333";
    QTest::newRow("-1") << -1 << "#333333";
    QTest::newRow("1000") << 1000 << "#333333";
}

void TestResUtils::palette()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    const QColor color = ResUtils::getColor(ColorType(type));
    // An invalid colour is checked by itself: its name() would still return a colour, black, and
    // so would not show that nothing was set.
    if (name.isEmpty()) {
        QVERIFY(!color.isValid());
        return;
    }
    QVERIFY(color.isValid());
    QCOMPARE(color.name(), name);
    QCOMPARE(color.alpha(), 255);
}

// The results are 1 for zh locales, 3 for those ending in HK, TW or MO, and 2 for the rest. A
// stored 1, 2 or 3 wins over the locale, and any other number follows it. Case counts: "zh_hk"
// keeps the zh prefix but misses the HK ending and gives 1, while "ZH_CN" misses the prefix and
// gives 2.
void TestResUtils::languageRule_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("language");
    QTest::newRow("follow zh_CN") << 0 << "zh_CN" << 1;
    QTest::newRow("follow zh_HK") << 0 << "zh_HK" << 3;
    QTest::newRow("follow zh_TW") << 0 << "zh_TW" << 3;
    QTest::newRow("follow zh_MO") << 0 << "zh_MO" << 3;
    QTest::newRow("follow zh_SG") << 0 << "zh_SG" << 1;
    QTest::newRow("follow en_US") << 0 << "en_US" << 2;
    QTest::newRow("follow de_DE") << 0 << "de_DE" << 2;
    QTest::newRow("follow C") << 0 << "C" << 2;
    QTest::newRow("case-sensitive prefix") << 0 << "ZH_CN" << 2;
    QTest::newRow("case-sensitive suffix") << 0 << "zh_hk" << 1;
    QTest::newRow("stored 1") << 1 << "en_US" << 1;
    QTest::newRow("stored 2") << 2 << "zh_HK" << 2;
    QTest::newRow("stored 3") << 3 << "zh_CN" << 3;
    QTest::newRow("stored 4 follows") << 4 << "zh_HK" << 3;
    QTest::newRow("stored -1 follows") << -1 << "en_GB" << 2;
}

void TestResUtils::languageRule()
{
    QFETCH(int, stored);
    QFETCH(QString, locale);
    QFETCH(int, language);
    QCOMPARE(ResUtils::resolveLanguage(stored, locale), language);
}

// Tests the same rule with the real setting and the real locale. The locale differs between
// machines, so the expected value is computed with resolveLanguage() and not written as a number.
void TestResUtils::storedLanguageWins()
{
    const QString system = QLocale::system().name();
    QCOMPARE(ResUtils::getSystemLanguage(), ResUtils::resolveLanguage(0, system));
    // The system's language can equal at most one of the three values, so at least two rounds
    // prove that the stored choice was used.
    for (int stored : {1, 2, 3}) {
        ConfigManager::getInstance()->setSystemLanguage(stored);
        QCOMPARE(ResUtils::getSystemLanguage(), stored);
    }
    // The setting holds 3 from the last round. A number outside 1 to 3 must bring back the
    // system's language, not keep the previous choice.
    ConfigManager::getInstance()->setSystemLanguage(9);
    QCOMPARE(ResUtils::getSystemLanguage(), ResUtils::resolveLanguage(0, system));
    ConfigManager::getInstance()->setSystemLanguage(0);
    QCOMPARE(ResUtils::getSystemLanguage(), ResUtils::resolveLanguage(0, system));
}

void TestResUtils::emoji_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("emoji");
    // Builds a string from UTF-16 units, so the rows can hold invisible characters and lone
    // surrogates. Beyond U+FFFF a character takes two units: U+1F600 less 0x10000 is 0xF600, whose
    // upper ten bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
    auto units = [](std::initializer_list<ushort> list) {
        QString s;
        for (ushort u : list)
            s.append(QChar(u));
        return s;
    };
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("latin and digits") << "Camera 42 door" << false;
    QTest::newRow("cjk ideographs") << QString::fromUtf8("客厅摄像头") << false;
    QTest::newRow("tab") << "a\tb" << false;
    QTest::newRow("line feed") << "a\nb" << false;
    QTest::newRow("carriage return") << "a\rb" << false;
    QTest::newRow("nul") << units({'a', 0x0000}) << false;
    QTest::newRow("copyright") << units({0x00A9}) << true;
    QTest::newRow("registered") << units({0x00AE}) << true;
    // Many rows come in pairs around the edge of a range, one inside and one just outside, so a
    // range that is made too wide or too narrow fails. Here U+00AA sits below U+00AE, and further
    // down U+2121 beside U+2122 and U+3299 beside U+329A.
    QTest::newRow("feminine ordinal") << units({0x00AA}) << false;
    QTest::newRow("accented latin") << QString::fromUtf8("Zoë Ünal Ça") << false;
    QTest::newRow("double exclamation") << units({0x203C}) << true;
    QTest::newRow("exclamation question") << units({0x2049}) << true;
    QTest::newRow("letterlike below trade mark") << units({0x2121}) << false;
    QTest::newRow("trade mark") << units({0x2122}) << true;
    QTest::newRow("sun") << units({0x2600}) << true;
    QTest::newRow("white star") << units({0x2606}) << false;
    QTest::newRow("ideographic full stop") << units({'x', 0x3002}) << false;
    QTest::newRow("hiragana") << units({0x3042}) << false;
    QTest::newRow("hiragana name") << QString::fromUtf8("さくら") << false;
    QTest::newRow("katakana") << QString::fromUtf8("カメラ") << false;
    QTest::newRow("hangul") << QString::fromUtf8("한글 카메라") << false;
    QTest::newRow("circled ideograph secret") << units({0x3299}) << true;
    QTest::newRow("circled ideograph after it") << units({0x329A}) << false;
    QTest::newRow("U+1F100 digit zero full stop") << units({'a', 0xD83C, 0xDD00}) << false;
    QTest::newRow("U+1F600") << units({0xD83D, 0xDE00}) << true;
    QTest::newRow("U+1F7FF") << units({0xD83D, 0xDFFF}) << true;
    QTest::newRow("U+1F0FF") << units({0xD83C, 0xDCFF}) << true;
    QTest::newRow("U+1F200 square hiragana hoka") << units({0xD83C, 0xDE00}) << false;
    QTest::newRow("U+1F3FA amphora") << units({0xD83C, 0xDFFA}) << true;
    QTest::newRow("U+1F900 circled cross") << units({0xD83E, 0xDD00}) << false;
    QTest::newRow("U+1F90C") << units({0xD83E, 0xDD0C}) << true;
    QTest::newRow("U+1F946 rifle") << units({0xD83E, 0xDD46}) << false;
    QTest::newRow("U+1FA70") << units({0xD83E, 0xDE70}) << true;
    QTest::newRow("U+1FFFD") << units({0xD83F, 0xDFFD}) << true;
    QTest::newRow("skin tone alone") << units({'a', 0xD83C, 0xDFFB}) << true;
    QTest::newRow("zero width joiner") << units({'a', 0x200D, 'b'}) << true;
    // The two presentation selectors differ: U+FE0F asks for the coloured picture and counts as
    // emoji, U+FE0E in the next row asks for plain text and does not.
    QTest::newRow("emoji presentation") << units({'a', 0xFE0F}) << true;
    QTest::newRow("text presentation") << units({'a', 0xFE0E}) << false;
    // The digit alone is plain text, as in "Camera 42 door". The combining keycap U+20E3 after it
    // is what counts.
    QTest::newRow("keycap") << units({'1', 0x20E3}) << true;
    QTest::newRow("regional indicator") << units({0xD83C, 0xDDE8, 0xD83C, 0xDDF3}) << true;
    QTest::newRow("tag character") << units({0xDB40, 0xDC67}) << true;
    // 0xDB40 is the high unit of both rows: with 0xDC67 it makes U+E0067, a tag, and with 0xDD00
    // it makes U+E0100, past them. The high unit alone therefore cannot decide.
    QTest::newRow("past the tags") << units({0xDB40, 0xDD00}) << false;
    // Half a pair is no character. The code must neither look for a second unit past the end of
    // the text nor take a low unit without its high one for an emoji.
    QTest::newRow("high surrogate last") << units({'a', 0xD83D}) << false;
    QTest::newRow("low surrogate first") << units({0xDE00, 'a'}) << false;
}

void TestResUtils::emoji()
{
    QFETCH(QString, text);
    QFETCH(bool, emoji);
    QCOMPARE(ResUtils::containsEmoji(text), emoji);
}

void TestResUtils::registryReusesAddress()
{
    // A buffer with placement new puts both objects at the same address for certain. With plain
    // new the reuse would be up to the allocator.
    alignas(Tracked) unsigned char storage[sizeof(Tracked)];
    Tracked* first = new (storage) Tracked;
    QVERIFY(!ResUtils::isDeleted(first));
    // Runs the destructor without giving up the buffer, so the address stays valid for the second
    // object.
    first->~Tracked();
    QVERIFY(ResUtils::isDeleted(storage));

    Tracked* second = new (storage) Tracked;
    QCOMPARE(static_cast<void*>(second), static_cast<void*>(first));
    QVERIFY(!ResUtils::isDeleted(second));
    second->~Tracked();
    QVERIFY(ResUtils::isDeleted(storage));

    // Leaves the registry without this stack address, which later calls will use for other things.
    // The repeat shows that withdrawing an absent address does no harm.
    ResUtils::removeDeletedObject(storage);
    ResUtils::removeDeletedObject(storage); // absent: nothing happens
    QVERIFY(!ResUtils::isDeleted(storage));
}

// Answers on SDK threads test the registry while the GUI thread constructs
// and destroys objects; the set grows and rehashes underneath the readers.
void TestResUtils::registryUnderConcurrentReaders()
{
    constexpr int kObjects = 4000;
    std::vector<Tracked*> objects;
    objects.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i)
        objects.push_back(new Tracked);

    std::atomic<bool> stop {false};
    std::atomic<int> wrongAnswers {0};
    // The counter's own address serves as the entry that stays put. It has to be entered before
    // the readers start, or they would count a wrong answer at once.
    ResUtils::addDeletedObject(&wrongAnswers);
    std::vector<std::thread> readers;
    // t is captured by copy because the loop changes it and ends while the threads run. The other
    // variables are captured by reference and outlive the threads, which are joined below.
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&, t] {
            while (!stop.load()) {
                // Reader t takes every fourth object from t on: 0, 4, 8 and so on for reader 0.
                // The four together cover all 4000 without overlap. The answers are dropped, since
                // either one may be right while the main thread is entering and withdrawing.
                for (int i = t; i < kObjects; i += 4)
                    ResUtils::isDeleted(objects[size_t(i)]);
                // An address that never leaves the registry must always be found.
                if (!ResUtils::isDeleted(&wrongAnswers))
                    ++wrongAnswers;
            }
        });

    // Enters and withdraws the addresses by direct calls, so the objects stay alive while the
    // readers use the list. Each round grows the registry by 4000 entries and shrinks it again.
    for (int round = 0; round < 3; ++round) {
        for (Tracked* object : objects)
            ResUtils::addDeletedObject(object);
        for (Tracked* object : objects)
            ResUtils::removeDeletedObject(object);
    }
    // Must come before the joins: the readers loop until they see it.
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    // Checked after the joins because a failed QCOMPARE leaves the function, and destroying a
    // std::thread that has not been joined ends the program.
    QCOMPARE(wrongAnswers.load(), 0);
    ResUtils::removeDeletedObject(&wrongAnswers);

    for (Tracked* object : objects) {
        delete object;
        // The pointer is used as an address and not followed, since the object is gone. It is
        // withdrawn right after, because the heap may hand the same address to another object.
        QVERIFY(ResUtils::isDeleted(object));
        ResUtils::removeDeletedObject(object);
    }
}

namespace {

// One opaque colour throughout, so that in a rounded result a transparent pixel can only come from
// the rounding. The fill is needed, as a new QPixmap starts with undefined content.
QPixmap solid(const QSize& size, const QColor& color)
{
    QPixmap pixmap(size);
    pixmap.fill(color);
    return pixmap;
}

} // namespace

void TestResUtils::roundedPixmaps()
{
    // A square source for a 40x30 target: the picture has to fill the whole target even though the
    // proportions differ, or the edge pixels tested below would not be red.
    const QPixmap source = solid(QSize(10, 10), Qt::red);
    const QSize size(40, 30);

    const QImage round = ResUtils::getRoundRectPixmap(source, size, 8).toImage();
    QCOMPARE(round.size(), size);
    QCOMPARE(qAlpha(round.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(round.pixel(39, 29)), 0);
    QCOMPARE(round.pixelColor(20, 15), QColor(Qt::red));
    // The middle of the top edge is well clear of the 8 px corners, so it must be fully opaque up
    // to the border. This tells a rounded rectangle from an ellipse or an inset one.
    QCOMPARE(round.pixelColor(20, 0), QColor(Qt::red));

    // Only the two upper corners may be cut here. The lower ones must keep their colour, which the
    // general rounding would take away.
    const QImage top = ResUtils::getTopRoundRectPixmap(source, size, 8).toImage();
    QCOMPARE(qAlpha(top.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(top.pixel(39, 0)), 0);
    QCOMPARE(top.pixelColor(0, 29), QColor(Qt::red));
    QCOMPARE(top.pixelColor(39, 29), QColor(Qt::red));

    // The same with the two left corners cut and the right ones kept, so a mix-up of sides between
    // the two functions is noticed.
    const QImage left = ResUtils::getLeftRoundRectPixmap(source, size, 8).toImage();
    QCOMPARE(qAlpha(left.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(left.pixel(0, 29)), 0);
    QCOMPARE(left.pixelColor(39, 0), QColor(Qt::red));
    QCOMPARE(left.pixelColor(39, 29), QColor(Qt::red));

    // No radius: the plain scaled rectangle, every pixel opaque.
    const QImage plain = ResUtils::getTopRoundRectPixmap(source, size, 0).toImage();
    QCOMPARE(plain.size(), size);
    for (const QPoint& p : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 29), QPoint(39, 29), QPoint(20, 15)})
        QCOMPARE(plain.pixelColor(p), QColor(Qt::red));
}

void TestResUtils::cutDiagramRoundPixmap()
{
    QPixmap source(40, 20);
    source.fill(Qt::blue);
    {
        // The inner block ends the painter before the pixmap is handed on. Blue on the left and
        // green on the right make a cut from the wrong offset show in its colour.
        QPainter painter(&source);
        painter.fillRect(QRect(20, 0, 20, 20), Qt::green);
    }
    const QImage cut = ResUtils::cutDiagramRoundPixmap(source, QRect(20, 0, 20, 20)).toImage();
    QCOMPARE(cut.size(), QSize(20, 20));
    QCOMPARE(cut.pixelColor(10, 10), QColor(Qt::green));
    // Opposite corners of the cut piece are transparent, although the source is opaque there: the
    // cut rounds as well as crops.
    QCOMPARE(qAlpha(cut.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(cut.pixel(19, 19)), 0);

    // Has to be set up before the call that warns. It also makes the warning part of the test: the
    // text must match exactly, and the test fails if the message does not come.
    QTest::ignoreMessage(QtWarningMsg, "空图片数据");
    QVERIFY(ResUtils::cutDiagramRoundPixmap(QPixmap(), QRect(0, 0, 5, 5)).isNull());
}

// Scaling nothing must give a null pixmap, not a transparent one of 10x10, so that a caller can
// still see with isNull() that there is no picture.
void TestResUtils::nullSourcesPassThrough()
{
    QVERIFY(ResUtils::getRoundRectPixmap(QPixmap(), QSize(10, 10), 3).isNull());
    QVERIFY(ResUtils::getTopRoundRectPixmap(QPixmap(), QSize(10, 10), 3).isNull());
    QVERIFY(ResUtils::getLeftRoundRectPixmap(QPixmap(), QSize(10, 10), 3).isNull());
}

// Supplies main() with the application object that QPixmap needs. The constants at the top are
// created before it exists, so they may hold strings but no pixmaps.
QTEST_MAIN(TestResUtils)
#include "tst_resutils.moc"
