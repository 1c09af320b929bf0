#include "AccountLineEditFrame.h"

#include "MenuButton.h"
#include "MenuWidget.h"
#include "ResUtils.h"

#include <QLayout>
#include <QRegularExpression>

AccountLineEditFrame::AccountLineEditFrame(QWidget* parent) : LineEditFrame(parent)
{
    m_areaCodeButton = new MenuButton(this);
    m_areaCodeButton->setFixedSize(66, 36);
    m_areaCodeButton->setSpacing(6);
    layout()->addWidget(m_areaCodeButton);
    m_areaCodeButton->hide();
    connect(this, &LineEditFrame::sendTextChanged, this, &AccountLineEditFrame::onTextChanged);

    m_areaCodeButton->setMenu(MenuWidget::getAreaCodeMenu(m_areaCodeButton));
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
    if (m_areaCodeButton->isHidden())
        return QString();
    return m_areaCodeButton->getSelectData().toString().remove(QLatin1Char('+')) + QLatin1Char('-');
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
