#pragma once

#include <QFrame>

class BasicPushButton;
class LineEditFrame;
class QButtonGroup;
class QCheckBox;
class QLabel;

// The configuration form of the system page: start with the desktop, the
// sound and the pop-up of device event notices, the language, and the three
// output folders. Every choice is written to ConfigManager at once; the form
// keeps nothing but its widgets. updateData() fills it from the settings
// again (the system page calls it each time it is entered).
//
// Start with the desktop shows what the command achieved, not the click: a
// refused or failed switch falls back, with a toast. A language change is
// stored before the restart question, which counts the downloads and
// conversions the restart stops; accepting it restarts the program
// (RestartSeam), declining leaves the new language for the next start. Each
// folder row shows the stored folder, the one downloads, screenshots and
// conversions use; when it no longer exists, a note beside it says so (the
// folder is used as it is: made again, or refused with a toast naming it).
// A picked folder that cannot be written is refused with a toast. GUI
// thread only.
class ConfigView : public QFrame
{
    Q_OBJECT

public:
    // The three folder rows, in the order shown.
    enum FolderRow : int {
        RecordFolder = 0,
        ScreenShotFolder = 1,
        TransCodingFolder = 2,
        FolderRowCount = 3,
    };

    explicit ConfigView(QWidget* parent = nullptr);

    void updateData();

    QButtonGroup* autoStartGroup() const { return m_autoStartGroup; }
    QButtonGroup* tipsSoundGroup() const { return m_tipsSoundGroup; }
    QButtonGroup* hoverTipsGroup() const { return m_hoverTipsGroup; }
    QButtonGroup* languageGroup() const { return m_languageGroup; }
    LineEditFrame* folderField(FolderRow row) const { return m_folders[row].field; }
    BasicPushButton* changeButton(FolderRow row) const { return m_folders[row].change; }
    BasicPushButton* openButton(FolderRow row) const { return m_folders[row].open; }
    // The note beside a folder that does not exist; hidden otherwise.
    QLabel* missingNote(FolderRow row) const { return m_folders[row].missing; }

    // True when `folder` is an existing folder that a file can be created in.
    static bool isWritableFolder(const QString& folder);

public slots:
    void onAutoStartClicked(int id);
    void onTipsSoundClicked(int id);
    void onHoverTipsClicked(int id);
    void onLanguageBtnClicked(int id);
    void onChangeRecordPathBtnClicked();
    void onChangeScreenShotBtnClicked();
    void onChangeTransCodingBtnClicked();
    void onRecordPathOpenBtnClicked();
    void onScreenShotOpenBtnClicked();
    void onTransCodingOpenBtnClicked();

private:
    struct Folder
    {
        LineEditFrame* field = nullptr;
        BasicPushButton* change = nullptr;
        BasicPushButton* open = nullptr;
        QLabel* hint = nullptr;
        QLabel* missing = nullptr;
    };

    void initView();
    void initConnect();
    void initData();
    QWidget* makeFolderRow(FolderRow row, const QString& hint);
    QButtonGroup* makeSwitch(QWidget* row, const char* name);
    static void checkId(QButtonGroup* group, int id);
    void changeFolder(FolderRow row);
    void openFolder(FolderRow row);
    void toast(const QString& text);

    QButtonGroup* m_autoStartGroup = nullptr;
    QButtonGroup* m_tipsSoundGroup = nullptr;
    QButtonGroup* m_hoverTipsGroup = nullptr;
    QButtonGroup* m_languageGroup = nullptr;
    Folder m_folders[FolderRowCount];
};
