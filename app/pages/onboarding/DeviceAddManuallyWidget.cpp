/*
 * Adds a device to the account by a typed code and files it in the chosen group. A click checks
 * the code and the group name, then hands both to a PendingCodeAdd, which sends the request, waits
 * for the answer and reports back through endAdding. The page keeps a pointer to that one add, and
 * the add button's text and enabled state follow from it, so one add at a time holds the page. The
 * pending object belongs to the application and reaches the page through a guarded pointer, so
 * either may go first.
 */
#include "DeviceAddManuallyWidget.h"

#include "AddGroupChoice.h"
#include "BasicPushButton.h"
#include "FileDialogSeam.h"
#include "FileUtils.h"
#include "LineEditFrame.h"
#include "MsgTipToast.h"
#include "ResUtils.h"
#include "SdkManager.h"

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The input row and the hint box share this width, which keeps their edges in line.
constexpr int kHintWidth = 680;
constexpr int kHintHeight = 260;

// What the model answers for a code without a device and for a device
// already on this account.
const QString kNotFoundMsg = QStringLiteral("未找到设备对应的设备");
const QString kInListMsg = QStringLiteral("该设备已在列表中");

// The name under which the code-list choosers keep the user's last folder.
const QString kCodeListChooser = QStringLiteral("device code lists");

// How long an add that ran out of time still waits for a late answer.
constexpr int kLateAnswerMs = 10 * 60 * 1000;

int& addTimeLimitMs()
{
    // The limit is read when an add starts, so a change applies to later adds and not to one
    // already waiting.
    static int limit = DeviceAddManuallyWidget::kAddTimeLimitMs;
    return limit;
}

bool isFormName(const QString& path)
{
    return path.endsWith(QLatin1String(".xlsx")) || path.endsWith(QLatin1String(".xls"));
}

QString firstLocalFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return QString();
    // A URL that is not a local file gives an empty path, which then fails the form name test.
    return data->urls().constFirst().toLocalFile();
}

} // namespace

// One add by code, from the click to its answer, with the group taken at
// the click. It outlives the page: the device is filed and the answer told
// whether or not the dialog is still open. An add that runs out of time is
// told as failed, and still heard for a while: a late answer decides.
class PendingCodeAdd : public QObject
{
public:
    PendingCodeAdd(const QString& code, const AddGroupChoice::Target& target, DeviceAddManuallyWidget* page)
        : QObject(QCoreApplication::instance()), m_code(code), m_target(target), m_page(page)
    {
        m_limit.setSingleShot(true);
        connect(&m_limit, &QTimer::timeout, this, [this] { onTimeLimit(); });
        // The clock starts before the request goes out, so an answer can stop it however soon it
        // comes.
        m_limit.start(addTimeLimitMs());
        // The callback may be called after this object has deleted itself, so it holds a guarded
        // pointer instead of a plain this.
        QPointer<PendingCodeAdd> self(this);
        SdkManager::getInstance()->addDeviceByLicense(code,
                                                      [self](int result, const QString& deviceId, const QString& msg) {
                                                          if (self)
                                                              self->onAnswer(result, deviceId, msg);
                                                      });
    }

private:
    // Toasts go to the page while it exists, and otherwise to whichever window is active at that
    // moment.
    QWidget* toastPlace() const { return m_page ? static_cast<QWidget*>(m_page) : QApplication::activeWindow(); }

    void onTimeLimit()
    {
        qWarning().noquote() << QStringLiteral("license添加超时") << m_code;
        MsgTipToast::showMisTips(DeviceAddManuallyWidget::tr("toast_add_device_no_answer").arg(m_code), toastPlace());
        // The page is released at the time limit, so the user can start another add while this one
        // still listens. Two pending adds can then exist side by side.
        if (m_page)
            m_page->endAdding(this);
        // This object is the timer's context, so if a late answer deletes it first, the timer call
        // is dropped. Otherwise it goes after 600000 ms, ten minutes.
        QTimer::singleShot(kLateAnswerMs, this, &QObject::deleteLater);
    }

    void onAnswer(int code, const QString& deviceId, const QString& msg)
    {
        m_limit.stop();
        // Taken once, so that the result and the toasts about the group appear in the same place.
        QWidget* place = toastPlace();
        if (code == 0) {
            MsgTipToast::showMisTips(DeviceAddManuallyWidget::tr("toast_added_successfully").arg(deviceId), place);
            // The group is looked up or created only now, after the device was added; a refused
            // code therefore leaves no empty group behind.
            AddGroupChoice::fileAddedDevices(m_target, QStringList {deviceId}, place);
        } else if ((code == -1 || code == -2) && !msg.isEmpty()) {
            // Only -1 and -2 with a message show a reason. Any other failure, or one of these with
            // an empty message, falls through to the general text.
            MsgTipToast::showMisTips(DeviceAddManuallyWidget::refusalText(code, msg), place);
        } else {
            MsgTipToast::showMisTips(DeviceAddManuallyWidget::tr("toast_added_failed").arg(deviceId), place);
        }
        // After a timeout the page has already let go of this add, and endAdding then ignores the
        // call.
        if (m_page)
            m_page->endAdding(this);
        // Deletion is deferred because this method runs inside the callback and still uses the
        // object.
        deleteLater();
    }

    const QString m_code;
    const AddGroupChoice::Target m_target;
    // Becomes null when the page is destroyed, and each use tests it first.
    QPointer<DeviceAddManuallyWidget> m_page;
    QTimer m_limit {this};
};

DeviceAddManuallyWidget::DeviceAddManuallyWidget(QWidget* parent) : QWidget(parent)
{
    auto* row = new QWidget(this);
    row->setFixedSize(kHintWidth, 36);
    m_codeEdit = new LineEditFrame(row);
    m_codeEdit->setFixedSize(252, 36);
    m_codeEdit->setClearBtnVisible(true);
    m_codeEdit->lineEdit()->setPlaceholderText(tr("placeholder_enter_license"));
    auto* groupLabel = new QLabel(tr("form_item_label_select_group"), row);
    groupLabel->setTextFormat(Qt::PlainText);
    m_groupBox = AddGroupChoice::create(row);
    m_groupBox->setFixedSize(300, 36);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    rowLayout->addWidget(m_codeEdit);
    rowLayout->addStretch();
    rowLayout->addWidget(groupLabel);
    rowLayout->addSpacing(3);
    rowLayout->addWidget(m_groupBox);

    m_hintLabel = new QLabel(tr("text_license_imported"), this);
    m_hintLabel->setFixedSize(kHintWidth, kHintHeight);
    m_hintLabel->setAlignment(Qt::AlignCenter);
    m_hintLabel->setWordWrap(true);
    m_hintLabel->setStyleSheet(QStringLiteral("QLabel{color:#999999;border:1px solid %1;border-radius:6px}")
                                   .arg(ResUtils::getColor(Color13).name()));

    m_fileBtn = new BasicPushButton(m_hintLabel);
    m_fileBtn->setFixedSize(76, 38);
    m_fileBtn->setFontSize(14);
    m_fileBtn->setText(tr("btn_text_select_document"));
    m_fileBtn->setBackgroundColor(QColor(QStringLiteral("#3FB4EC")));
    m_moduleBtn = new BasicPushButton(m_hintLabel);
    m_moduleBtn->setFixedSize(104, 38);
    m_moduleBtn->setText(tr("btn_text_download_template"));
    m_moduleBtn->setBackgroundColor(QColor(QStringLiteral("#999999")));
    // The buttons are children of the hint label and are placed by hand, as no layout manages
    // them. Here y is 260 - 38 - 20 = 202; the template button starts at 680 - 104 - 20 = 556 and
    // the file button at 680 - 104 - 76 - 41 = 459, which leaves 21 pixels between them.
    const int y = kHintHeight - 38 - 20;
    m_moduleBtn->move(kHintWidth - m_moduleBtn->width() - 20, y);
    m_fileBtn->move(kHintWidth - m_moduleBtn->width() - m_fileBtn->width() - 41, y);

    m_addBtn = new BasicPushButton(this);
    m_addBtn->setFixedSize(160, 50);
    m_addBtn->setText(tr("wrap_title_add_device"));
    m_addBtn->setBackgroundColor(Color21);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(20);
    layout->setAlignment(Qt::AlignCenter);
    layout->addWidget(row, 0, Qt::AlignHCenter);
    layout->addWidget(m_hintLabel, 0, Qt::AlignHCenter);
    layout->addSpacing(40);
    layout->addWidget(m_addBtn, 0, Qt::AlignHCenter);

    connect(m_groupBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DeviceAddManuallyWidget::onGroupComboBoxClicked);
    // Both text signals are needed: this one reports typing in the editable box, the next also
    // reports a change of item while the box is read-only. When both fire, the slot just repeats
    // the same test.
    connect(m_groupBox, &QComboBox::editTextChanged, this, &DeviceAddManuallyWidget::onGroupBoxTextChange);
    connect(m_groupBox, &QComboBox::currentTextChanged, this, &DeviceAddManuallyWidget::onGroupBoxTextChange);
    connect(m_addBtn, &QPushButton::clicked, this, &DeviceAddManuallyWidget::onAddBtnClicked);
    connect(m_fileBtn, &QPushButton::clicked, this, &DeviceAddManuallyWidget::onFileBtnClicked);
    connect(m_moduleBtn, &QPushButton::clicked, this, &DeviceAddManuallyWidget::onModuleClicked);

    // The box was filled before the signals were connected, so the add button's first state has to
    // be worked out here.
    initData();
    // Importing a form is not offered.
    m_fileBtn->hide();
    m_moduleBtn->hide();
    m_hintLabel->clear();
    setAcceptDrops(true);
}

void DeviceAddManuallyWidget::initData()
{
    onGroupBoxTextChange(m_groupBox->currentText());
}

// This is more than a getter: with a typed name that matches no group, the call creates the group.
int DeviceAddManuallyWidget::getCurGroupId()
{
    return AddGroupChoice::groupId(m_groupBox);
}

void DeviceAddManuallyWidget::onGroupComboBoxClicked(int index)
{
    // The editable state is switched first, since that can change the box's text, and the button
    // is then judged by the text that results.
    AddGroupChoice::onIndexChanged(m_groupBox, index);
    onGroupBoxTextChange(m_groupBox->currentText());
}

void DeviceAddManuallyWidget::onGroupBoxTextChange(const QString& text)
{
    // Each path that changes the button's enabled state ends here, so a text change during an add
    // cannot enable it again. The names of existing groups pass through the same length test as
    // typed ones.
    m_addBtn->setEnabled(!isAdding() && AddGroupChoice::isNameValid(text));
}

void DeviceAddManuallyWidget::setAddTimeLimit(int ms)
{
    // Zero or a negative value restores the default limit.
    addTimeLimitMs() = ms > 0 ? ms : kAddTimeLimitMs;
}

bool DeviceAddManuallyWidget::isAdding() const
{
    return !m_pending.isNull();
}

void DeviceAddManuallyWidget::setAdding(bool adding)
{
    m_addBtn->setText(adding ? tr("btn_text_adding") : tr("wrap_title_add_device"));
    // The enabled state comes from isAdding and not from the argument, so m_pending must be set or
    // cleared before setAdding is called.
    onGroupBoxTextChange(m_groupBox->currentText());
}

void DeviceAddManuallyWidget::endAdding(QObject* add)
{
    // Only the add the page is waiting for may release it. If add A timed out and B was started,
    // A's late answer arrives here with another pointer and must not unlock the button while B is
    // running.
    if (m_pending != add)
        return;
    // Cleared before setAdding; in the other order the button would still count as busy and stay
    // disabled.
    m_pending.clear();
    setAdding(false);
}

void DeviceAddManuallyWidget::onAddBtnClicked()
{
    // The slot is public in effect to any signal or direct call, so it does not rely on the button
    // being disabled.
    if (isAdding())
        return;
    const QString code = m_codeEdit->text().trimmed();
    if (code.isEmpty()) {
        MsgTipToast::showMisTips(tr("placeholder_enter_license"), this);
        return;
    }
    if (!AddGroupChoice::isNameValid(m_groupBox->currentText()))
        return;
    // The choice is copied at the click, so changing the group box while waiting does not redirect
    // this device.
    m_pending = new PendingCodeAdd(code, AddGroupChoice::target(m_groupBox), this);
    setAdding(true);
}

void DeviceAddManuallyWidget::onDeviceLicenseAddResult(int code, QString deviceId, QString msg)
{
    // The answers of the page's own adds come through their pending add;
    // this shows an answer handed in from outside.
    if (code == 0) {
        MsgTipToast::showMisTips(tr("toast_added_successfully").arg(deviceId), this);
        // The group is read from the box as it stands now, unlike a pending add, which uses the
        // one taken at its click.
        AddGroupChoice::fileAddedDevice(m_groupBox, deviceId, this);
    } else if ((code == -1 || code == -2) && !msg.isEmpty()) {
        MsgTipToast::showMisTips(refusalText(code, msg), this);
    } else {
        MsgTipToast::showMisTips(tr("toast_added_failed").arg(deviceId), this);
    }
}

QString DeviceAddManuallyWidget::refusalText(int code, const QString& msg)
{
    // Code and message must both match for a translated text; any other combination is shown as it
    // was received.
    if (code == -1 && msg == kNotFoundMsg)
        return tr("toast_device_not_found_by_license");
    if (code == -2 && msg == kInListMsg)
        return tr("toast_device_already_in_list");
    return msg;
}

// Where the code-list choosers start: where the user chose last, else the
// desktop, else the documents folder (else home).
QString DeviceAddManuallyWidget::codeListFolder()
{
    return FileDialogSeam::startFolder(kCodeListChooser,
                                       {QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
                                        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)});
}

void DeviceAddManuallyWidget::onFileBtnClicked()
{
    const QStringList paths = FileDialogSeam::getOpenFileNames(this, QString(), codeListFolder(),
                                                               QStringLiteral("(*.xlsx *.xls)"));
    // Passed on even when the chooser was cancelled and the list is empty; only the use of the
    // first path is guarded.
    FileDialogSeam::keepChoice(kCodeListChooser, paths);
    if (!paths.isEmpty() && !paths.constFirst().isEmpty())
        openExcelFile(paths.constFirst());
}

void DeviceAddManuallyWidget::onModuleClicked()
{
    const QString proposed = codeListFolder() + QStringLiteral("/license_list_template.xlsx");
    QString path = FileDialogSeam::getSaveFileName(this, QString(), proposed, QStringLiteral("(*.xlsx)"));
    if (path.isEmpty())
        return;
    FileDialogSeam::keepChoice(kCodeListChooser, {path});
    // The suffix test ignores case: "codes" becomes "codes.xlsx", while "codes.XLSX" is kept.
    if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    // The template is read from the program's embedded Qt resources, so it needs no file beside
    // the program.
    const bool copied = FileUtils::copy(QStringLiteral(":/File/File/license_list_template.xlsx"), path);
    MsgTipToast::showMisTips(copied ? tr("toast_template_download_complete") : tr("toast_template_download_failed"),
                             this);
}

void DeviceAddManuallyWidget::openExcelFile(const QString& path)
{
    Q_UNUSED(path)
}

// Sends one request per code that is not empty, without waiting between them. No callback is given
// and no PendingCodeAdd is made, so the page does not become busy and no group is applied here.
void DeviceAddManuallyWidget::addDeviceList(const QStringList& codes)
{
    for (const QString& code : codes) {
        if (code.isEmpty())
            continue;
        qInfo().noquote() << QStringLiteral("license添加") << code;
        SdkManager::getInstance()->addDeviceByLicense(code);
    }
}

void DeviceAddManuallyWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers a drop only after the drag was accepted, so this is where other files are turned
    // away. The first URL decides for the whole drag.
    if (isFormName(firstLocalFile(event->mimeData())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DeviceAddManuallyWidget::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data && data->hasUrls() && !data->urls().isEmpty())
        openExcelFile(data->urls().constFirst().toLocalFile());
}
