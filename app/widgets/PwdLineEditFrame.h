#pragma once

#include "LineEditFrame.h"

// The password field with a show/hide eye; the password starts hidden.
// GUI thread only.
class PwdLineEditFrame : public LineEditFrame
{
    Q_OBJECT

public:
    explicit PwdLineEditFrame(QWidget* parent = nullptr);

public slots:
    // Checked shows the password.
    void onIconClicked(bool checked);
};
