/*
 * Builds a three-field password form and checks it when OK is pressed. initView makes each row
 * through one lambda that stores the edit and hint pointers in the members, then connects the text
 * changes, so the rows must exist before the connections are made. onOkBtnClicked stops at the
 * first field that fails and writes the reason under it. The confirmation hint is shared by both
 * paths: the check sets it, and typing clears it once the passwords agree.
 */
#include "ChangePawDialog.h"

#include "LineEditFrame.h"
#include "LoginFormPage.h"
#include "UserManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

ChangePawDialog::ChangePawDialog(QWidget* parent) : BaseDialog(parent)
{
    initView();
}

void ChangePawDialog::initView()
{
    auto* layout = new QVBoxLayout();
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(2);
    layout->setAlignment(Qt::AlignCenter);
    layout->addStretch();
    const QStringList titles = {tr("form_item_label_old_password"), tr("form_item_label_new_password"),
                                tr("form_item_label_double_confirm")};
    // 100 px, or more where a translation would not fit in it.
    int labelWidth = 100;
    // The 4 px are slack beyond the text: a title 130 px wide makes the labels 134 px, while one
    // of 60 px leaves them at 100.
    for (const QString& title : titles)
        labelWidth = qMax(labelWidth, fontMetrics().horizontalAdvance(title) + 4);
    // edit and hint are references to the members, so each call fills in its own pair of pointers.
    const auto addRow = [this, layout, labelWidth](const QString& title, const QString& name, LineEditFrame*& edit,
                                                   QLabel*& hint) {
        auto* row = new QHBoxLayout();
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        auto* label = new QLabel(title, centralWidget);
        label->setFixedSize(labelWidth, 42);
        edit = new LineEditFrame(centralWidget);
        edit->setObjectName(name + QStringLiteral("Edit"));
        edit->setFixedSize(380, 42);
        edit->lineEdit()->setEchoMode(QLineEdit::Password);
        row->addWidget(label);
        row->addWidget(edit);
        layout->addLayout(row);

        auto* hintRow = new QHBoxLayout();
        hintRow->setContentsMargins(0, 0, 0, 0);
        hintRow->setSpacing(5);
        // An empty label as wide as the title puts the hint under the edit rather than under the
        // title.
        auto* blank = new QLabel(centralWidget);
        blank->setFixedWidth(labelWidth);
        hint = LoginFormPage::makeHintLabel(centralWidget);
        hint->setObjectName(name + QStringLiteral("Hint"));
        hintRow->addWidget(blank);
        hintRow->addWidget(hint);
        layout->addLayout(hintRow);
    };
    addRow(titles[0], QStringLiteral("oldPwd"), m_oldPwdEdit, m_oldPwdHint);
    addRow(titles[1], QStringLiteral("newPwd"), m_newPwdEdit, m_newPwdHint);
    addRow(titles[2], QStringLiteral("confirm"), m_confirmEdit, m_confirmHint);
    setCentralLayout(layout);
    // The mismatch hint goes as soon as the two passwords match.
    const auto followConfirmation = [this] {
        // The hint is recognised by its text, so this has to be the same translation key that
        // onOkBtnClicked sets.
        if (m_newPwdEdit->text() == m_confirmEdit->text()
            && m_confirmHint->text() == tr("validate_text_passwords_not_match"))
            m_confirmHint->clear();
    };
    connect(m_newPwdEdit, &LineEditFrame::sendTextChanged, this, followConfirmation);
    connect(m_confirmEdit, &LineEditFrame::sendTextChanged, this, followConfirmation);
}

void ChangePawDialog::onOkBtnClicked()
{
    // Cleared before the checks, so a fault corrected since the last press leaves no hint behind.
    LoginFormPage::clearHints({m_oldPwdHint, m_newPwdHint, m_confirmHint});
    if (m_oldPwdEdit->text().isEmpty()) {
        m_oldPwdHint->setText(tr("validate_text_enter_original_password"));
        return;
    }
    QString message;
    // 0 means the password meets the rule; otherwise the text that userPwdVerify put into message
    // is shown.
    if (UserManager::getInstance()->userPwdVerify(m_newPwdEdit->text(), message) != 0) {
        m_newPwdHint->setText(message);
        return;
    }
    if (m_newPwdEdit->text() != m_confirmEdit->text())
        m_confirmHint->setText(tr("validate_text_passwords_not_match"));
    // All checks passed: there is no request to send.
}
