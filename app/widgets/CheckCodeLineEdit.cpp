#include "CheckCodeLineEdit.h"

#include "AppLook.h"
#include "BasicPushButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QLayout>
#include <QTimer>

CheckCodeLineEdit::CheckCodeLineEdit(QWidget* parent) : LineEditFrame(parent)
{
    m_codeButton = new BasicPushButton(this);
    m_codeButton->setText(tr("btn_text_get_code"), ColorNone, ColorNone);
    m_codeButton->setTextColor(Color3);
    m_codeButton->setFontSize(14);
    m_countLabel = new QLabel(this);
    m_countLabel->setStyleSheet(QStringLiteral("QLabel{color:#BBBBBB;font-size:14px}"));
    // The button and the count-down take the width of their text and no
    // more: the rest is the edit's, whose placeholder must show whole. The
    // count-down is as wide as its widest text, so the edit does not jump.
    m_codeButton->setMargin(4);
    const QFontMetrics codeFont(m_codeButton->font());
    m_codeButton->setFixedWidth(AppLook::textWidth(codeFont, m_codeButton->text()) + 8);
    m_countLabel->ensurePolished();
    m_countLabel->setFixedWidth(
        AppLook::textWidth(QFontMetrics(m_countLabel->font()), tr("btn_text_get_code_time").arg(m_countTotal)) + 4);
    m_countLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout()->addWidget(m_codeButton);
    layout()->addWidget(m_countLabel);
    connect(m_lineEdit, &QLineEdit::textChanged, this, &CheckCodeLineEdit::fitPlaceholder);
    m_countLabel->hide();
    m_timer = new QTimer(this);

    connect(m_codeButton, &QPushButton::clicked, this, &CheckCodeLineEdit::sendCodeBtnClicked);
    connect(m_timer, &QTimer::timeout, this, &CheckCodeLineEdit::onTimeOut);
}

void CheckCodeLineEdit::fitPlaceholder()
{
    // The edit's room beside the wider of the button and the count-down,
    // so the size does not change when the count-down starts.
    const QMargins margins = layout()->contentsMargins();
    const int spacing = layout()->spacing();
    int room = width() - margins.left() - margins.right() - qMax(m_codeButton->width(), m_countLabel->width()) - spacing
               - 5;
    if (!m_headIcon->isHidden())
        room -= m_headIcon->width() + spacing;
    // A placeholder too long for that room at the edit's 16 px (English
    // beside "Get Code(60)") is drawn at 14 px; a typed code is at 16 px.
    QFont font = m_lineEdit->font();
    font.setPixelSize(16);
    const QString placeholder = m_lineEdit->placeholderText();
    if (m_lineEdit->text().isEmpty() && AppLook::textWidth(QFontMetrics(font), placeholder) > room)
        font.setPixelSize(14);
    if (font != m_lineEdit->font())
        m_lineEdit->setFont(font);
}

void CheckCodeLineEdit::resizeEvent(QResizeEvent* event)
{
    LineEditFrame::resizeEvent(event);
    fitPlaceholder();
}

BasicPushButton* CheckCodeLineEdit::codeButton() const
{
    return m_codeButton;
}

QLabel* CheckCodeLineEdit::countLabel() const
{
    return m_countLabel;
}

bool CheckCodeLineEdit::isCounting() const
{
    return m_timer->isActive();
}

void CheckCodeLineEdit::startCountDown()
{
    m_codeButton->hide();
    m_countLabel->show();
    m_count = m_countTotal;
    onTimeOut();
    m_timer->start(1000);
}

void CheckCodeLineEdit::onTimeOut()
{
    m_countLabel->setText(tr("btn_text_get_code_time").arg(m_count));
    --m_count;
    if (m_count < 1)
        stopCountDown();
}

void CheckCodeLineEdit::stopCountDown()
{
    m_timer->stop();
    m_countLabel->hide();
    m_codeButton->show();
}
