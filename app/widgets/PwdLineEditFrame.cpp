#include "PwdLineEditFrame.h"

#include "IconButton.h"

#include <QLineEdit>

PwdLineEditFrame::PwdLineEditFrame(QWidget* parent) : LineEditFrame(parent)
{
    setIcon(QStringLiteral("pwd_hide"), QStringLiteral("pwd_show"));
    setIconCheckable(true);
    m_iconButton->setToolTip(tr("btn_text_tooltip_show_password"));
    // 42 is the asterisk.
    setStyleSheet(QStringLiteral("QLineEdit{lineedit-password-character: 42}"));
    connect(m_iconButton, &QPushButton::clicked, this, &PwdLineEditFrame::onIconClicked);
    // Checking and then clicking leaves the eye unchecked through the same
    // path a user's click takes.
    m_iconButton->setChecked(true);
    m_iconButton->click();
}

void PwdLineEditFrame::onIconClicked(bool checked)
{
    m_lineEdit->setEchoMode(checked ? QLineEdit::Normal : QLineEdit::Password);
    m_iconButton->setToolTip(checked ? tr("btn_text_tooltip_hide_password") : tr("btn_text_tooltip_show_password"));
}
