/*
 * Shows the program's settings and stores each change at once through ConfigManager; there is no
 * apply step. initView builds the controls, initConnect wires them and initData fills them from
 * the stored values, in that order, because the later two use the widgets made by the first. The
 * switches and the language choice listen to idClicked, which setChecked does not raise, so
 * filling the view stores nothing back. The folder rows share m_folders, indexed by FolderRow, and
 * their slots only name a row for changeFolder or openFolder.
 */
#include "ConfigView.h"

#include "AccountJobs.h"
#include "AppLook.h"
#include "BasicPushButton.h"
#include "ConfigManager.h"
#include "FileDialogSeam.h"
#include "LineEditFrame.h"
#include "MsgTipToast.h"
#include "RestartSeam.h"
#include "FolderOpener.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace {

// These are the button ids of the switches, so a slot receives one of them as its id and compares
// it with kOff.
constexpr int kOn = 1;
constexpr int kOff = 0;

// The language ids, in the order the choices are shown.
constexpr int kFollowSystem = 0;
constexpr int kSimplifiedChinese = 1;
constexpr int kEnglish = 2;
constexpr int kTraditionalChinese = 3;

// The height of 22 px matches makeChoice, which keeps a label level with its choices although the
// two stand in separate columns.
QLabel* makeRowLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFixedHeight(22);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The label column is as wide as its widest text in the language shown: a
// fixed 320 px left the controls too little room in a 1280 px window, and
// the language choices were cut.
void fitLabelColumn(const QList<QLabel*>& labels)
{
    // Two passes: the first finds the widest text, the second gives that width to each label.
    // Texts of 90 and 140 px make both labels 142 px wide, with 2 px to spare.
    int widest = 0;
    for (QLabel* label : labels)
        widest = qMax(widest, AppLook::textWidth(label->fontMetrics(), label->text()) + 2);
    for (QLabel* label : labels)
        label->setFixedWidth(widest);
}

// A check box by type, but one of several: the exclusive button group it joins unchecks the others
// and keeps a click from unchecking the chosen one.
QCheckBox* makeChoice(const QString& text, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setFixedHeight(22);
    return box;
}

// The default branch serves the transcoding row. storeFolder has the same shape, so a new row
// needs its own case in both, or it would read and overwrite the transcoding path.
QString storedFolder(ConfigView::FolderRow row)
{
    ConfigManager* config = ConfigManager::getInstance();
    switch (row) {
    case ConfigView::RecordFolder:
        return config->getRecordDownloadPath();
    case ConfigView::ScreenShotFolder:
        return config->getScreenShotPath();
    default:
        return config->getTransCodingPath();
    }
}

// The default download folder is made when a writer first uses it: missing,
// it is not a fault to tell of.
bool isDefaultFolder(const QString& folder)
{
    const QString defaultPath = ConfigManager::getInstance()->getDefaultDownloadPath();
    // Both sides are cleaned, so that a trailing slash or a doubled separator does not make equal
    // folders differ. An empty default matches nothing; without that test an empty stored path
    // would count as the default folder.
    return !defaultPath.isEmpty() && QDir::cleanPath(folder) == QDir::cleanPath(defaultPath);
}

void storeFolder(ConfigView::FolderRow row, const QString& folder)
{
    ConfigManager* config = ConfigManager::getInstance();
    switch (row) {
    case ConfigView::RecordFolder:
        config->setRecordDownloadPath(folder);
        break;
    case ConfigView::ScreenShotFolder:
        config->setScreenShotPath(folder);
        break;
    default:
        config->setTransCodingPath(folder);
        break;
    }
}

} // namespace

ConfigView::ConfigView(QWidget* parent) : QFrame(parent)
{
    initView();
    initConnect();
    initData();
}

// Reads every setting again, so that the view catches up with values changed elsewhere since it
// was built.
void ConfigView::updateData()
{
    initData();
}

bool ConfigView::isWritableFolder(const QString& folder)
{
    // An empty path must not reach the probe, since QDir("") stands for the current folder and the
    // test would be made there.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // The permission bits do not tell (a read-only mount, root, ACLs): only
    // creating a file does.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".wardeye-write-XXXXXX")));
    // Opening creates the file under a unique name in place of the X letters. The probe removes
    // its file when it goes out of scope, so the folder is left as it was found.
    return probe.open();
}

// Fills the given row with an on and an off choice. The boxes belong to the row and the group to
// the view; neither choice is checked until initData runs.
QButtonGroup* ConfigView::makeSwitch(QWidget* row, const char* name)
{
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    layout->setAlignment(Qt::AlignLeft);
    auto* group = new QButtonGroup(this);
    group->setObjectName(QString::fromLatin1(name));
    group->setExclusive(true);
    QCheckBox* on = makeChoice(tr("form_item_value_radio_on"), row);
    QCheckBox* off = makeChoice(tr("form_item_value_radio_off"), row);
    group->addButton(on, kOn);
    group->addButton(off, kOff);
    layout->addWidget(on);
    layout->addWidget(off);
    return group;
}

// Builds one folder row and records its widgets in m_folders[row]. This has to be done for every
// row before initConnect and initData, which use those pointers without a test. On top stand the
// path, the change button and the warning; below them, on a strip as wide as the path field, the
// hint and the link that opens the folder.
QWidget* ConfigView::makeFolderRow(FolderRow row, const QString& hint)
{
    auto* widget = new QWidget(this);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Folder& folder = m_folders[row];
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(20);
    folder.field = new LineEditFrame(widget);
    folder.field->setFixedSize(400, 42);
    // The path is not typed in: it comes from initData or from changeFolder, which tests it first.
    // The field is also where changeFolder and openFolder read the current folder from.
    folder.field->setEditEnabled(false);
    folder.field->setPathDisplay(true);
    folder.field->setTextColor(QColor(QStringLiteral("#666666")));
    folder.change = new BasicPushButton(widget);
    folder.change->setFixedSize(90, 42);
    folder.change->setAdaptiveSize(false);
    folder.change->setRadius(4);
    folder.change->setBackgroundColor(Color21);
    folder.change->setText(tr("btn_text_change_change"));
    folder.change->setAutoDefault(false);
    folder.missing = new QLabel(tr("text_tip_folder_not_found"), widget);
    folder.missing->setStyleSheet(QStringLiteral("QLabel{font-size:12px;color:#E84C3D}"));
    // Hidden until initData has looked at the folder.
    folder.missing->hide();
    top->addWidget(folder.field);
    top->addWidget(folder.change);
    top->addWidget(folder.missing);
    // Takes up the spare width, so that the field and the button stay at the left whether or not
    // the warning shows.
    top->addStretch();
    layout->addLayout(top);

    auto* strip = new QWidget(widget);
    strip->setFixedSize(400, 30);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->setSpacing(0);
    folder.hint = new QLabel(hint, strip);
    folder.hint->setWordWrap(true);
    folder.hint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    folder.hint->setStyleSheet(QStringLiteral("QLabel{font-size:12px;color:#999999}"));
    folder.open = new BasicPushButton(strip);
    folder.open->setTextColor(Color3);
    folder.open->setFontSize(12);
    folder.open->setText(tr("btn_link_text_open_file_directory"));
    folder.open->setAutoDefault(false);
    stripLayout->addWidget(folder.hint, 1);
    stripLayout->addWidget(folder.open);
    layout->addWidget(strip);
    return widget;
}

void ConfigView::initView()
{
    // The label column.
    auto* labels = new QVBoxLayout;
    labels->setContentsMargins(0, 0, 0, 0);
    labels->setSpacing(60);
    labels->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The order here must follow the order in which the rows join the control column below: the
    // two columns are separate layouts, and nothing else ties a label to its row.
    const QList<QLabel*> rowLabels {
        makeRowLabel(tr("form_item_label_auto_start"), this),
        makeRowLabel(tr("form_item_label_message_prompt"), this),
        makeRowLabel(tr("form_item_label_message_reminder_suspension"), this),
        makeRowLabel(tr("form_item_label_language_switching"), this),
        makeRowLabel(tr("form_item_label_video_download_path"), this),
        makeRowLabel(tr("form_item_label_local_screenshot_path"), this),
        makeRowLabel(tr("form_item_label_local_transcoding_path"), this),
    };
    fitLabelColumn(rowLabels);
    // Label tops are 22 + 60 = 82 px apart, and 94 px before the second and third folder rows (i =
    // 5 and 6). The first folder row, i = 4, gets no extra gap.
    for (int i = 0; i < rowLabels.size(); ++i) {
        // The folder rows stand 12 px further apart (their hint line).
        if (i > 4)
            labels->addSpacing(12);
        labels->addWidget(rowLabels.at(i));
    }

    // The control column.
    auto* controls = new QVBoxLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(0);
    controls->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* autoStartRow = new QWidget(this);
    m_autoStartGroup = makeSwitch(autoStartRow, "autoStartGroup");
    auto* tipsSoundRow = new QWidget(this);
    m_tipsSoundGroup = makeSwitch(tipsSoundRow, "tipsSoundGroup");
    auto* hoverTipsRow = new QWidget(this);
    m_hoverTipsGroup = makeSwitch(hoverTipsRow, "hoverTipsGroup");

    auto* languageRow = new QWidget(this);
    auto* languageLayout = new QHBoxLayout(languageRow);
    languageLayout->setContentsMargins(0, 0, 0, 0);
    languageLayout->setSpacing(20);
    languageLayout->setAlignment(Qt::AlignLeft);
    m_languageGroup = new QButtonGroup(this);
    m_languageGroup->setExclusive(true);
    // Each choice carries its id, so the order shown is free of the numbers: traditional Chinese,
    // 3, stands before English, 2. QT_TR_NOOP only marks the keys for the translation tools; tr()
    // in the loop does the translating.
    const struct
    {
        const char* key;
        int id;
    } languages[] = {
        {QT_TR_NOOP("form_item_value_radio_system_language"), kFollowSystem},
        {QT_TR_NOOP("form_item_value_radio_simplified_chinese"), kSimplifiedChinese},
        {QT_TR_NOOP("form_item_value_radio_traditional_chinese"), kTraditionalChinese},
        {QT_TR_NOOP("form_item_value_radio_english"), kEnglish},
    };
    for (const auto& language : languages) {
        QCheckBox* box = makeChoice(tr(language.key), languageRow);
        m_languageGroup->addButton(box, language.id);
        languageLayout->addWidget(box);
    }

    controls->addWidget(autoStartRow);
    controls->addSpacing(60);
    controls->addWidget(tipsSoundRow);
    controls->addSpacing(60);
    controls->addWidget(hoverTipsRow);
    controls->addSpacing(60);
    controls->addWidget(languageRow);
    // Ten less than the gaps above, because the path field is 42 px high and its label 22: 50 + 21
    // and 60 + 11 both put the middle 71 px below the language row.
    controls->addSpacing(50);
    controls->addWidget(makeFolderRow(RecordFolder, tr("input_summary_location_download_path")));
    controls->addSpacing(20);
    controls->addWidget(makeFolderRow(ScreenShotFolder, tr("input_summary_local_screenshot_path")));
    controls->addSpacing(20);
    controls->addWidget(makeFolderRow(TransCodingFolder, tr("input_summary_local_transcoding_path")));

    auto* form = new QHBoxLayout;
    form->setSpacing(20);
    form->setAlignment(Qt::AlignCenter);
    // The stretches 1 and 3 leave a quarter of the spare width at the left: of 400 px, 100 before
    // the form and 300 after it.
    form->addStretch(1);
    form->addLayout(labels);
    form->addLayout(controls);
    form->addStretch(3);

    // The form sits in the upper part of the view, like the other pages.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 60, 0, 20);
    layout->addLayout(form);
    layout->addStretch();
}

void ConfigView::initConnect()
{
    connect(m_autoStartGroup, &QButtonGroup::idClicked, this, &ConfigView::onAutoStartClicked);
    connect(m_tipsSoundGroup, &QButtonGroup::idClicked, this, &ConfigView::onTipsSoundClicked);
    connect(m_hoverTipsGroup, &QButtonGroup::idClicked, this, &ConfigView::onHoverTipsClicked);
    connect(m_languageGroup, &QButtonGroup::idClicked, this, &ConfigView::onLanguageBtnClicked);
    connect(m_folders[RecordFolder].change, &QPushButton::clicked, this, &ConfigView::onChangeRecordPathBtnClicked);
    connect(m_folders[ScreenShotFolder].change, &QPushButton::clicked, this, &ConfigView::onChangeScreenShotBtnClicked);
    connect(m_folders[TransCodingFolder].change, &QPushButton::clicked, this,
            &ConfigView::onChangeTransCodingBtnClicked);
    connect(m_folders[RecordFolder].open, &QPushButton::clicked, this, &ConfigView::onRecordPathOpenBtnClicked);
    connect(m_folders[ScreenShotFolder].open, &QPushButton::clicked, this, &ConfigView::onScreenShotOpenBtnClicked);
    connect(m_folders[TransCodingFolder].open, &QPushButton::clicked, this, &ConfigView::onTransCodingOpenBtnClicked);
}

void ConfigView::checkId(QButtonGroup* group, int id)
{
    QAbstractButton* button = group->button(id);
    // A value without its choice (a language stored outside 0 to 3) is
    // shown as the first choice, which is what the program does with it.
    if (!button)
        button = group->buttons().value(0);
    // value(0) gives null when the group has no buttons at all, hence the second test.
    if (button)
        button->setChecked(true);
}

void ConfigView::initData()
{
    ConfigManager* config = ConfigManager::getInstance();
    checkId(m_autoStartGroup, config->isAutoStart() ? kOn : kOff);
    checkId(m_tipsSoundGroup, config->getTipsSoundState() ? kOn : kOff);
    checkId(m_hoverTipsGroup, config->getHoverTipsState() ? kOn : kOff);
    checkId(m_languageGroup, config->getSystemLanguage());
    for (int row = 0; row < FolderRowCount; ++row) {
        // The folder the writers use, also when it is gone: another one shown
        // in its place would not be where the files go.
        const QString folder = storedFolder(FolderRow(row));
        m_folders[row].field->setText(folder);
        m_folders[row].field->setToolTip(folder);
        // A chosen folder that has been deleted shows the warning; the default folder does not,
        // even when it is missing. The result is set both ways, so a later updateData also takes
        // the warning away once the folder is back.
        m_folders[row].missing->setVisible(!QFileInfo(folder).isDir() && !isDefaultFolder(folder));
    }
}

void ConfigView::toast(const QString& text)
{
    MsgTipToast::showMisTips(text, this);
}

// Shows the state that holds after the attempt, not the one asked for. If On is clicked and
// isAutoStart() still answers false, the Off choice is checked again and the user is told that it
// was not switched on. A missing desktop entry has its own message, which comes before the general
// one, so at most one toast appears.
void ConfigView::onAutoStartClicked(int id)
{
    ConfigManager* config = ConfigManager::getInstance();
    const bool wanted = id != kOff;
    const ConfigManager::AutoStartCommand ran = config->setAutoStart(wanted);
    const bool now = config->isAutoStart();
    checkId(m_autoStartGroup, now ? kOn : kOff);
    if (ran == ConfigManager::AutoStartCommand::NoDesktopEntry)
        toast(tr("toast_text_auto_start_no_desktop_entry"));
    else if (now != wanted)
        toast(wanted ? tr("toast_text_auto_start_not_switched_on") : tr("toast_text_auto_start_not_switched_off"));
}

void ConfigView::onTipsSoundClicked(int id)
{
    ConfigManager::getInstance()->setTipsSoundState(id != kOff);
}

void ConfigView::onHoverTipsClicked(int id)
{
    ConfigManager::getInstance()->setHoverTipsState(id != kOff);
}

void ConfigView::onLanguageBtnClicked(int id)
{
    // The id is stored as it is, so the language ids above are also the stored values. Storing
    // comes before the question: a user who declines the restart keeps the new choice, and only
    // the restart is left out.
    ConfigManager::getInstance()->setSystemLanguage(id);
    // The restart stops the account's downloads and conversions: the
    // question says so, as the exit question does.
    if (AccountJobs::confirm(tr("modal_text_modified_language"), this))
        RestartSeam::restart();
}

// Lets the user pick a folder for the row, starting from the one shown. The field, the tooltip,
// the warning and the stored path change together, and only after the folder has passed the write
// test.
void ConfigView::changeFolder(FolderRow row)
{
    Folder& folder = m_folders[row];
    const QString chosen = FileDialogSeam::getExistingDirectory(this, QString(), folder.field->text(),
                                                                QFileDialog::ShowDirsOnly);
    // An empty answer means the dialog was cancelled; the row stays as it is.
    if (chosen.isEmpty())
        return;
    // Tidied before the test, so that the path tested, shown and stored is one and the same text.
    // On Windows "D:/video//clips/" becomes "D:\video\clips".
    const QString shown = QDir::toNativeSeparators(QDir::cleanPath(chosen));
    if (!isWritableFolder(shown)) {
        toast(tr("toast_text_folder_not_writable").arg(shown));
        return;
    }
    folder.field->setText(shown);
    folder.field->setToolTip(shown);
    // The write test has just shown that the folder exists, so the warning can go without another
    // look.
    folder.missing->hide();
    storeFolder(row, shown);
}

void ConfigView::openFolder(FolderRow row)
{
    // Opens the folder shown, which initData and changeFolder keep equal to the stored one.
    FolderOpener::open(m_folders[row].field->text(), this);
}

// The clicked signal does not say which row it came from, so each button has its own slot to
// supply the FolderRow.
void ConfigView::onChangeRecordPathBtnClicked()
{
    changeFolder(RecordFolder);
}

void ConfigView::onChangeScreenShotBtnClicked()
{
    changeFolder(ScreenShotFolder);
}

void ConfigView::onChangeTransCodingBtnClicked()
{
    changeFolder(TransCodingFolder);
}

void ConfigView::onRecordPathOpenBtnClicked()
{
    openFolder(RecordFolder);
}

void ConfigView::onScreenShotOpenBtnClicked()
{
    openFolder(ScreenShotFolder);
}

void ConfigView::onTransCodingOpenBtnClicked()
{
    openFolder(TransCodingFolder);
}
