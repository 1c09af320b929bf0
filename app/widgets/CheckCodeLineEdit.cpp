#include "CheckCodeLineEdit.h"

#include "BasicPushButton.h"

#include <QLabel>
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
    layout()->addWidget(m_codeButton);
    layout()->addWidget(m_countLabel);
    m_countLabel->hide();
    m_timer = new QTimer(this);

    connect(m_codeButton, &QPushButton::clicked, this, &CheckCodeLineEdit::sendCodeBtnClicked);
    connect(m_timer, &QTimer::timeout, this, &CheckCodeLineEdit::onTimeOut);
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
