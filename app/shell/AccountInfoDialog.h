// Stand-in until the page is built.
#pragma once

#include "BaseDialog.h"

class AccountInfoDialog : public BaseDialog
{
    Q_OBJECT
public:
    explicit AccountInfoDialog(QWidget* parent = nullptr) : BaseDialog(parent) {}
};
