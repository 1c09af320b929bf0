#include "DeviceAddManuallyWidget.h"

#include "AddGroupChoice.h"
#include "BasicPushButton.h"
#include "FileDialogSeam.h"
#include "FileUtils.h"
#include "LineEditFrame.h"
#include "MsgTipToast.h"
#include "ResUtils.h"
#include "SdkManager.h"

#include <QComboBox>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kHintWidth = 680;
constexpr int kHintHeight = 260;

// What the model answers for a code without a device and for a device
// already on this account.
const QString kNotFoundMsg = QStringLiteral("未找到设备对应的设备");
const QString kInListMsg = QStringLiteral("该设备已在列表中");

// The name under which the code-list choosers keep the user's last folder.
const QString kCodeListChooser = QStringLiteral("device code lists");

bool isFormName(const QString& path)
{
    return path.endsWith(QLatin1String(".xlsx")) || path.endsWith(QLatin1String(".xls"));
}

QString firstLocalFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return QString();
    return data->urls().constFirst().toLocalFile();
}

} // namespace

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
    connect(m_groupBox, &QComboBox::editTextChanged, this, &DeviceAddManuallyWidget::onGroupBoxTextChange);
    connect(m_groupBox, &QComboBox::currentTextChanged, this, &DeviceAddManuallyWidget::onGroupBoxTextChange);
    connect(m_addBtn, &QPushButton::clicked, this, &DeviceAddManuallyWidget::onAddBtnClicked);
    connect(m_fileBtn, &QPushButton::clicked, this, &DeviceAddManuallyWidget::onFileBtnClicked);
    connect(m_moduleBtn, &QPushButton::clicked, this, &DeviceAddManuallyWidget::onModuleClicked);
    connect(SdkManager::getInstance(), &SdkManager::sendDeviceLicenseAddResult, this,
            &DeviceAddManuallyWidget::onDeviceLicenseAddResult);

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

int DeviceAddManuallyWidget::getCurGroupId()
{
    return AddGroupChoice::groupId(m_groupBox);
}

void DeviceAddManuallyWidget::onGroupComboBoxClicked(int index)
{
    AddGroupChoice::onIndexChanged(m_groupBox, index);
    onGroupBoxTextChange(m_groupBox->currentText());
}

void DeviceAddManuallyWidget::onGroupBoxTextChange(const QString& text)
{
    m_addBtn->setEnabled(AddGroupChoice::isNameValid(text));
}

void DeviceAddManuallyWidget::onAddBtnClicked()
{
    const QString code = m_codeEdit->text();
    if (code.isEmpty()) {
        MsgTipToast::showMisTips(tr("placeholder_enter_license"), this);
        return;
    }
    SdkManager::getInstance()->addDeviceByLicense(code);
}

void DeviceAddManuallyWidget::onDeviceLicenseAddResult(int code, QString deviceId, QString msg)
{
    if (code == 0) {
        MsgTipToast::showMisTips(tr("toast_added_successfully").arg(deviceId), this);
        AddGroupChoice::fileAddedDevice(m_groupBox, deviceId, this);
    } else if ((code == -1 || code == -2) && !msg.isEmpty()) {
        MsgTipToast::showMisTips(refusalText(code, msg), this);
    } else {
        MsgTipToast::showMisTips(tr("toast_added_failed").arg(deviceId), this);
    }
}

QString DeviceAddManuallyWidget::refusalText(int code, const QString& msg) const
{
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
    if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    const bool copied = FileUtils::copy(QStringLiteral(":/File/File/license_list_template.xlsx"), path);
    MsgTipToast::showMisTips(copied ? tr("toast_template_download_complete") : tr("toast_template_download_failed"),
                             this);
}

void DeviceAddManuallyWidget::openExcelFile(const QString& path)
{
    Q_UNUSED(path)
}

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
