#pragma once

#include "LineEditFrame.h"

class MenuButton;

// The account field: a phone number (digits only) shows an area-code
// chooser at the right end, an e-mail address hides it. GUI thread only.
class AccountLineEditFrame : public LineEditFrame
{
    Q_OBJECT

public:
    explicit AccountLineEditFrame(QWidget* parent = nullptr);

    // The chosen code without its "+" and with a trailing dash ("86-")
    // while the chooser shows; empty otherwise. The account pages put it in
    // front of the account name.
    QString getAreaCode() const;
    // The chosen code as the chooser shows it ("+86"), shown or not.
    QString areaCodeChoice() const;
    // Chooses `code` ("+86", "86" or "86-") when the area-code list has it;
    // false, with the choice unchanged, for anything else.
    bool setAreaCodeChoice(const QString& code);
    MenuButton* areaCodeButton() const;

public slots:
    void onTextChanged(const QString& text);

private:
    MenuButton* m_areaCodeButton = nullptr;
};
