/*
 * Pairs the account text with an area code. Each text change decides whether the chooser shows,
 * and getAreaCode() relies on that state to tell a phone number from other accounts. The choice
 * itself outlives hiding, so areaCodeChoice() and setAreaCodeChoice() work at any time.
 */
#include "AccountLineEditFrame.h"

#include "FileUtils.h"
#include "MenuButton.h"
#include "MenuWidget.h"
#include "ResUtils.h"

#include <QLayout>
#include <QRegularExpression>

#include <algorithm>

AccountLineEditFrame::AccountLineEditFrame(QWidget* parent) : LineEditFrame(parent)
{
    m_areaCodeButton = new MenuButton(this);
    m_areaCodeButton->setFixedSize(66, 36);
    m_areaCodeButton->setSpacing(6);
    layout()->addWidget(m_areaCodeButton);
    m_areaCodeButton->hide();
    connect(this, &LineEditFrame::sendTextChanged, this, &AccountLineEditFrame::onTextChanged);

    // A list of some 200 rows that most sign-ins never open: made when it
    // is first opened.
    m_areaCodeButton->setMenuMaker([](MenuButton* button) { return MenuWidget::getAreaCodeMenu(button); });
    switch (ResUtils::getSystemLanguage()) {
    case 1:
        m_areaCodeButton->setStrData(QStringLiteral("+86"));
        break;
    case 3:
        m_areaCodeButton->setStrData(QStringLiteral("+886"));
        break;
    default:
        m_areaCodeButton->setStrData(QStringLiteral("+44"));
        break;
    }
}

QString AccountLineEditFrame::getAreaCode() const
{
    // isHidden() is true only for a chooser hidden itself. isVisible() would also be false while
    // the page around it is not shown, and the code would be lost.
    if (m_areaCodeButton->isHidden())
        return QString();
    // "+86" becomes "86-".
    return m_areaCodeButton->getSelectData().toString().remove(QLatin1Char('+')) + QLatin1Char('-');
}

QString AccountLineEditFrame::areaCodeChoice() const
{
    return m_areaCodeButton->getSelectData().toString();
}

bool AccountLineEditFrame::setAreaCodeChoice(const QString& code)
{
    // "+86", "86" and "86-" all come down to "86" here.
    QString digits = code.trimmed();
    if (digits.startsWith(QLatin1Char('+')))
        digits.remove(0, 1);
    if (digits.endsWith(QLatin1Char('-')))
        digits.chop(1);
    // Refuses an empty code or one with other characters before the list is read.
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,6}$"));
    if (!number.match(digits).hasMatch())
        return false;
    const QString choice = QLatin1Char('+') + digits;
    // The list's lines are "<country>+<code>".
    const QStringList lines = FileUtils::getAreaCodeList();
    // The whole rest of the line from its "+" must match, so "+8" does not pass for "+86".
    const bool listed = std::any_of(lines.cbegin(), lines.cend(), [&choice](const QString& line) {
        const int plus = line.indexOf(QLatin1Char('+'));
        return plus >= 0 && line.mid(plus) == choice;
    });
    if (!listed)
        return false;
    m_areaCodeButton->setStrData(choice);
    return true;
}

MenuButton* AccountLineEditFrame::areaCodeButton() const
{
    return m_areaCodeButton;
}

void AccountLineEditFrame::onTextChanged(const QString& text)
{
    static const QRegularExpression notDigit(QStringLiteral("[^0-9]"));
    m_areaCodeButton->setVisible(!text.isEmpty() && !notDigit.match(text).hasMatch());
}
