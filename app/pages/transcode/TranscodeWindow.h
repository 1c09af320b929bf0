#pragma once

#include "BaseContentWindow.h"

#include <QStringList>

class BasicPushButton;
class LineEditFrame;
class QStackedWidget;
class TranscodeAddFileWidget;
class TranscodeDetailsWidget;
class TranscodeMainWidget;

// The transcoding page (page 3 of the main window): storage-card files
// (".ps", ".data") picked or dropped, queued, and handed with the output
// folder to TransCodeManager, whose jobs the progress list follows.
//
// Three sub-pages (start, queued files, progress) above a bar with the
// output folder and five buttons; which buttons show follows the sub-page
// really shown, so they are all hidden until the page is first on screen.
// The queued-file list shows Back to the start page while it is empty.
//
// What is queued: existing, readable regular files (links followed), each
// under its canonical path; the others are held back with a toast. At
// Transcoding the output folder must take files (the default download
// folder is made when missing); otherwise a toast, and the files stay
// queued. A file converting into that folder already is not queued again.
// GUI thread only.
class TranscodeWindow : public BaseContentWindow
{
    Q_OBJECT

public:
    explicit TranscodeWindow(QWidget* parent = nullptr);

    void onEnter() override;

    // Why files cannot be converted into `folder` (trimmed), for the user;
    // empty when they can. The default download folder is made when missing.
    static QString folderProblem(const QString& folder);

    QStackedWidget* stack() const { return m_stack; }
    TranscodeMainWidget* mainWidget() const { return m_mainWidget; }
    TranscodeAddFileWidget* addFileWidget() const { return m_addFileWidget; }
    TranscodeDetailsWidget* detailsWidget() const { return m_detailsWidget; }
    LineEditFrame* pathEdit() const { return m_pathEdit; }
    BasicPushButton* backButton() const { return m_backBtn; }
    BasicPushButton* showOutputDirButton() const { return m_showOutputDirBtn; }
    BasicPushButton* showProgressButton() const { return m_showProgressBtn; }
    BasicPushButton* addFileButton() const { return m_addFileBtn; }
    BasicPushButton* transButton() const { return m_transBtn; }

public slots:
    void onPathSelectIconClicked();
    void onShowOutputDirBtnClicked();
    void onShowProgressBtnClicked();
    void onAddFileBtnClicked();
    void onTransBtnClicked();
    void onBackBtnClicked();
    void onAddFilePaths(const QStringList& filePaths);
    void onItemNumChange();
    void updateBtnState();

private:
    void initView();
    void initConnect();
    void toast(const QString& text);

    QStackedWidget* m_stack = nullptr;
    TranscodeMainWidget* m_mainWidget = nullptr;
    TranscodeAddFileWidget* m_addFileWidget = nullptr;
    TranscodeDetailsWidget* m_detailsWidget = nullptr;
    LineEditFrame* m_pathEdit = nullptr;
    BasicPushButton* m_backBtn = nullptr;
    BasicPushButton* m_showOutputDirBtn = nullptr;
    BasicPushButton* m_showProgressBtn = nullptr;
    BasicPushButton* m_addFileBtn = nullptr;
    BasicPushButton* m_transBtn = nullptr;
};
