/*
 * Lays out a feedback form by hand: a row of type boxes, two columns of labels and controls, a
 * text field, a picture area and a submit button. The constructor runs initView before
 * initConnect, and that order is needed because connect takes the button that initView creates.
 * The type group, text field and button are kept in members for the accessors; the other widgets
 * are reachable just through their Qt parent, which also deletes them.
 */
#include "FeedbackView.h"

#include "BasicPushButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Labels and controls sit in two separate columns, so rows line up because both sides use a height
// of 36 and a spacing of 20. Change these together.
QLabel* makeFormLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFixedHeight(36);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QComboBox* makeChoiceBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setFixedSize(250, 36);
    box->setView(new QListView(box));
    return box;
}

} // namespace

FeedbackView::FeedbackView(QWidget* parent) : QWidget(parent)
{
    initView();
    initConnect();
}

void FeedbackView::initView()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(20);

    auto* title = new QLabel(tr("反馈类型"), this);
    QFont titleFont = title->font();
    // 75 is QFont::Bold on the 0 to 99 weight scale of Qt 5.
    titleFont.setWeight(75);
    titleFont.setPixelSize(20);
    title->setFont(titleFont);
    layout->addWidget(title);

    auto* typeRow = new QHBoxLayout;
    typeRow->setSpacing(10);
    typeRow->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_typeGroup = new QButtonGroup(this);
    // Exclusive makes the check boxes behave like radio buttons: checking one clears the other. No
    // box starts checked, so checkedId() is -1 until the first click.
    m_typeGroup->setExclusive(true);
    // QT_TR_NOOP marks the texts for extraction and tr() translates them in the loop. The array
    // position becomes the button id, and the loop's bound of 3 must match the array's length.
    const char* types[] = {QT_TR_NOOP("问题反馈"), QT_TR_NOOP("意见反馈"), QT_TR_NOOP("投诉")};
    for (int id = 0; id < 3; ++id) {
        auto* box = new QCheckBox(tr(types[id]), this);
        m_typeGroup->addButton(box, id);
        typeRow->addWidget(box);
    }
    layout->addLayout(typeRow);

    auto* labels = new QVBoxLayout;
    labels->setSpacing(20);
    labels->addWidget(makeFormLabel(tr("请选择问题类型："), this));
    labels->addWidget(makeFormLabel(tr("故障设备选择："), this));
    labels->addWidget(makeFormLabel(tr("上报日志："), this));
    auto* controls = new QVBoxLayout;
    controls->setSpacing(20);
    controls->addWidget(makeChoiceBox(this));
    controls->addWidget(makeChoiceBox(this));
    auto* logNote = new QRadioButton(tr("（该日志仅用于分析问题原因，不做其它作用）"), this);
    logNote->setFixedHeight(36);
    logNote->setChecked(true);
    logNote->setEnabled(false);
    logNote->setStyleSheet(
        QStringLiteral("QRadioButton{color:#999999}QRadioButton::indicator:checked{width:16px;height:16px;image: "
                       "url(:/Icon/Icon/Disabled/btn_radio_checked.png);}"));
    controls->addWidget(logNote);
    auto* fields = new QHBoxLayout;
    fields->setSpacing(20);
    fields->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fields->addLayout(labels);
    fields->addLayout(controls);
    fields->addStretch();
    layout->addLayout(fields);

    m_textEdit = new QTextEdit(this);
    m_textEdit->setMaximumWidth(1060);
    m_textEdit->setContextMenuPolicy(Qt::NoContextMenu);
    m_textEdit->setStyleSheet(QStringLiteral(
        "QTextEdit{border-style:solid;border-width:1px;border-color:#DDDDDD;border-radius:10px;padding:10px}"));
    layout->addWidget(m_textEdit, 1);

    layout->addWidget(new QLabel(tr("上传图片或视频（最多上传3张）"), this));
    auto* pictures = new QWidget(this);
    pictures->setFixedSize(240, 180);
    layout->addWidget(pictures);

    m_submitBtn = new BasicPushButton(this);
    m_submitBtn->setFixedSize(90, 42);
    m_submitBtn->setAdaptiveSize(false);
    m_submitBtn->setBackgroundColor(Color21);
    m_submitBtn->setText(tr("提交"));
    // Keeps Enter in a surrounding dialog from pressing this button.
    m_submitBtn->setAutoDefault(false);
    layout->addWidget(m_submitBtn, 0, Qt::AlignRight);
}

void FeedbackView::initConnect()
{
    connect(m_submitBtn, &QPushButton::clicked, this, &FeedbackView::onSubmitBtnClicked);
}

void FeedbackView::onSubmitBtnClicked() {}
